/*
 * Turns one audio stream into stereo 16-bit samples laid out by the stamps of its frames. read
 * hands out the pending silence, then the pending samples, and has decodeMore fetch a frame once
 * both are used up. place converts that frame and compares its stamp with m_decodedUpTo, which
 * counts samples from the file's start, to pad or trim it. A seek therefore has to reset the
 * decoder, the converter, the count and everything pending together.
 */
#include "media/soundreader.h"

#include "media/streamdecoder.h"

extern "C" {
#include <libswresample/swresample.h>
}

using namespace std::chrono_literals;

namespace {

using Samples = std::chrono::duration<qint64, std::ratio<1, SoundReader::kSampleRate>>;

/// Stamps are rounded in many formats; following each of them would crackle.
constexpr Samples kStampTolerance = 40ms;

// A result of -1 means no such stream, though the same value in wanted asks for the first one.
int audioStreamOf(const MediaInfo& info, int wanted)
{
    for (const StreamInfo& stream : info.streamsOf(StreamInfo::Kind::Audio)) {
        if (wanted == SoundSource::kFirstStream || wanted == stream.index)
            return stream.index;
    }
    return -1;
}

} // namespace

/// Brings frames of any format, which may change from one to the next, into the reader's.
class SoundConverter
{
public:
    QList<SoundReader::Sample> convert(const AVFrame& frame)
    {
        const Format format{frame.format, frame.sample_rate, frame.ch_layout.nb_channels};
        // The format is stored even if configure fails, so a format that can't be converted gives
        // no samples and isn't tried again for each frame.
        if (format != m_format) {
            m_format = format;
            configure(frame);
        }
        if (!m_context)
            return {};

        // An upper bound, cut to the real count below: 1024 samples at 44100 Hz make about 1115
        // here, and the resampler may hold some back for the next call.
        QList<SoundReader::Sample> samples(
            std::max(0, swr_get_out_samples(m_context.get(), frame.nb_samples)));
        auto* output = reinterpret_cast<uint8_t*>(samples.data());
        const int count = swr_convert(m_context.get(), &output, int(samples.size()),
                                      const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
        samples.resize(std::max(0, count));
        return samples;
    }

private:
    using Format = std::array<int, 3>;

    void configure(const AVFrame& frame)
    {
        AVChannelLayout stereo;
        av_channel_layout_default(&stereo, 2);
        SwrContext* context = nullptr;
        swr_alloc_set_opts2(&context, &stereo, AV_SAMPLE_FMT_S16, SoundReader::kSampleRate,
                            const_cast<AVChannelLayout*>(&frame.ch_layout), AVSampleFormat(frame.format),
                            frame.sample_rate, 0, nullptr);
        m_context.reset(context);
        if (context && swr_init(context) < 0)
            m_context.reset();
    }

    std::unique_ptr<SwrContext, Av::Releaser<swr_free>> m_context;
    Format m_format{};
};

SoundReader::SoundReader()
    : m_converter(std::make_unique<SoundConverter>())
{}

SoundReader::~SoundReader() = default;

std::unique_ptr<SoundReader> SoundReader::open(const SoundSource& source, const std::atomic_bool* cancelled)
{
    Av::Input input = Av::openInput(source.file, nullptr, cancelled);
    if (!input)
        return nullptr;
    const MediaInfo info = Av::describe(*input);
    const int stream = audioStreamOf(info, source.stream);
    if (stream < 0)
        return nullptr;

    std::unique_ptr<SoundReader> reader(new SoundReader);
    reader->m_decoder = StreamDecoder::open(std::move(input), source.file, stream, cancelled);
    reader->m_looped = source.looped;
    reader->m_start = source.start;
    reader->m_duration = info.streams[stream].duration;
    return reader->m_decoder ? std::move(reader) : nullptr;
}

void SoundReader::seek(std::chrono::milliseconds time)
{
    if (m_looped && m_duration > 0ms)
        time %= m_duration;
    // The new converter drops what the old resampler still held, which would otherwise sound at
    // the new place.
    const auto inFile = time + m_start;
    m_decoder->seek(inFile);
    *m_converter = {};
    m_decodedUpTo = std::chrono::round<Samples>(inFile).count();
    m_justSought = true;
    m_pendingSilence = 0;
    m_pending.clear();
}

QList<SoundReader::Sample> SoundReader::read(qsizetype count)
{
    QList<Sample> samples;
    samples.reserve(count);
    while (samples.size() < count && (m_pendingSilence > 0 || !m_pending.isEmpty() || decodeMore())) {
        const qsizetype silent = std::min<qint64>(m_pendingSilence, count - samples.size());
        samples.resize(samples.size() + silent);
        m_pendingSilence -= silent;

        const qsizetype heard = std::min(m_pending.size(), count - samples.size());
        samples += m_pending.first(heard);
        m_pending.remove(0, heard);
    }
    // At the end of the sound, this fills up with silent samples.
    samples.resize(count);
    return samples;
}

/// False at the end.
bool SoundReader::decodeMore()
{
    Av::Frame frame = m_decoder->next();
    // A pass that gave nothing would be repeated without end.
    if (!frame && m_looped && m_decodedUpTo > std::chrono::round<Samples>(m_start).count()) {
        // The count goes back with the decoder. Left at 480000 after a pass of 10 s, it would make
        // place trim each frame of the next pass away as long past.
        m_decoder->seek(m_start);
        m_decodedUpTo = std::chrono::round<Samples>(m_start).count();
        frame = m_decoder->next();
    }
    if (frame)
        place(*frame);
    return bool(frame);
}

void SoundReader::place(const AVFrame& frame)
{
    // Overwrites m_pending, so it may run only when read has used everything up.
    m_pending = m_converter->convert(frame);
    const Samples gap = std::chrono::round<Samples>(StreamDecoder::timeOf(frame)) - Samples(m_decodedUpTo);
    // The tolerance is 1920 samples. With 48000 decoded, a frame at 1.1 s gets 4800 silent samples
    // before it, one at 0.9 s loses its first 4800, and one at 1.01 s just follows on. After a
    // seek even a small gap counts, so that the sound starts exactly there.
    if (m_justSought || std::chrono::abs(gap) > kStampTolerance) {
        m_pendingSilence = std::max<qint64>(gap.count(), 0);
        m_pending.remove(0, std::clamp<qint64>(-gap.count(), 0, m_pending.size()));
    }
    // Frames that end before the place sought are trimmed to nothing, and the next one must be
    // placed as exactly.
    m_justSought = m_justSought && m_pending.isEmpty();
    m_decodedUpTo += m_pendingSilence + m_pending.size();
}
