#include "subtitle/cuedecoder.h"

#include <span>

using namespace std::chrono;

namespace {

constexpr char kLogSource[] = "cuedecoder";

/// Some forty lines of a hundred characters, more than a screen holds. The time that libass takes to lay a
/// cue out grows with its length, for its words and its drawings alike, and it does so at every frame.
constexpr qsizetype kLongestCue = 4096;

bool isSubtitleFile(const AVFormatContext& input)
{
    const std::string_view format = input.iformat->name;
    return format == "srt" || format == "ass"; // The second stands for SSA too.
}

milliseconds timeOf(int64_t stamp, AVRational timeBase = {1, AV_TIME_BASE})
{
    return milliseconds(stamp == AV_NOPTS_VALUE ? 0 : av_rescale_q(stamp, timeBase, {1, std::milli::den}));
}

Av::Codec openTextCodec(const AVStream& stream)
{
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(stream.codecpar->codec_id);
    const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!decoder || !descriptor || !(descriptor->props & AV_CODEC_PROP_TEXT_SUB))
        return nullptr;

    Av::Codec codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0)
        return nullptr;
    codec->pkt_timebase = stream.time_base;
    codec->sub_charenc_mode = FF_SUB_CHARENC_MODE_IGNORE; // Or it drops every cue that is not UTF-8.
    return avcodec_open2(codec.get(), decoder, nullptr) < 0 ? nullptr : std::move(codec);
}

/// Older files come in a code page that they do not name; the western one is the best guess.
QByteArray asUtf8(const QByteArray& text)
{
    return text.isValidUtf8() ? text : QString::fromLatin1(text).toUtf8();
}

/// The cue as far as it can be drawn within a frame, cut where a character begins.
QByteArray drawable(QByteArray event, std::chrono::milliseconds start, BoundsLog& log)
{
    if (event.size() <= kLongestCue)
        return event;
    qsizetype end = kLongestCue;
    while (end > 0 && (event[end] & 0xc0) == 0x80)
        --end;
    log.add(QString("the cue at %1 ms holds %2 bytes; it is cut to its first %3")
                .arg(start.count())
                .arg(event.size())
                .arg(end));
    event.truncate(end);
    return event;
}

} // namespace

std::optional<CueDecoder> CueDecoder::open(const SubtitleSource& source, const std::atomic_bool* cancelled)
{
    CueDecoder decoder;
    decoder.m_cutCues = std::make_unique<BoundsLog>(kLogSource, "cues are longer than a frame can draw");
    decoder.m_input = Av::openInput(source.file, nullptr, cancelled);
    decoder.m_stream = source.stream.value_or(0);
    const AVFormatContext* input = decoder.m_input.get();
    if (!input || unsigned(decoder.m_stream) >= input->nb_streams
        || !(source.stream || isSubtitleFile(*input)))
        return std::nullopt;

    decoder.m_codec = openTextCodec(*input->streams[decoder.m_stream]);
    if (!decoder.m_codec)
        return std::nullopt;

    for (AVStream* stream : std::span(input->streams, input->nb_streams))
        stream->discard = stream->index == decoder.m_stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    // A subtitle file has no picture: it starts with its first cue, but counts from 0.
    if (const int index = Av::videoStreamOf(*input); index != -1) {
        const AVStream& video = *input->streams[index];
        decoder.m_origin = timeOf(input->start_time);
        decoder.m_firstFrame = timeOf(video.start_time, video.time_base) - decoder.m_origin;
    }
    return decoder;
}

QByteArray CueDecoder::header() const
{
    return asUtf8({reinterpret_cast<const char*>(m_codec->subtitle_header), m_codec->subtitle_header_size});
}

std::optional<SubtitleCue> CueDecoder::next()
{
    while (m_decoded.isEmpty()) {
        const Av::Packet packet(av_packet_alloc());
        if (av_read_frame(m_input.get(), packet.get()) < 0) {
            m_cutCues->write();
            return std::nullopt;
        }
        if (packet->stream_index == m_stream && packet->pts != AV_NOPTS_VALUE)
            decode(*packet);
    }
    return m_decoded.takeFirst();
}

void CueDecoder::decode(AVPacket& packet)
{
    AVSubtitle subtitle{};
    int decoded = 0;
    if (avcodec_decode_subtitle2(m_codec.get(), &subtitle, &decoded, &packet) < 0 || !decoded)
        return;

    const milliseconds time = timeOf(subtitle.pts) - m_origin;
    const milliseconds end = time + milliseconds(subtitle.end_display_time);
    milliseconds start = time + milliseconds(subtitle.start_display_time);
    // The first frame is on show from position 0, even where the sound begins before it.
    if (start <= m_firstFrame)
        start = 0ms;
    for (const AVSubtitleRect* rect : std::span(subtitle.rects, subtitle.num_rects)) {
        if (rect->ass)
            m_decoded.append({start, end - start, drawable(asUtf8(rect->ass), start, *m_cutCues)});
    }
    avsubtitle_free(&subtitle);
}
