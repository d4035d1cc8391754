#include "media/streamdecoder.h"

#include "media/videoframe.h"

#include <QThread>

#include <string_view>

using namespace std::chrono_literals;

namespace {

/// Most audio codecs need the packets before the first one that is heard.
constexpr auto kSoundPreroll = 200ms;
constexpr auto kFirstStepBack = 1s;
constexpr auto kUnknownFrameDuration = 40ms;
/// No film is as long; a stamp beyond it is damaged.
constexpr StreamDecoder::Time kLatestTime = 1000h;

/// Each one holds frames of its own, and adds a frame to the wait after a seek. Up to full HD a preview reads
/// several stretches of a script at once, each with a decoder of its own; beyond, one decoder reads, and 8
/// threads decoded 4K at two thirds of the rate of as many as the machine has.
int decoderThreads(const AVCodecParameters& video)
{
    constexpr int kMostThreads = 8;
    constexpr int kMostThreadsOfALargePicture = 16;
    const bool large = isBeyondFullHd({video.width, video.height});
    return std::min(QThread::idealThreadCount(), large ? kMostThreadsOfALargePicture : kMostThreads);
}

Av::Codec decoderOf(const AVStream& stream)
{
    const AVCodecParameters* parameters = stream.codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    Av::Codec context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!context || avcodec_parameters_to_context(context.get(), parameters) < 0)
        return nullptr;
    context->pkt_timebase = stream.time_base;
    if (codec->type == AVMEDIA_TYPE_VIDEO)
        context->thread_count = decoderThreads(*parameters);
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

/// Formats that are read as a stream of bytes, where a jump to a packet's byte lands on that packet.
bool jumpsByByte(std::string_view format)
{
    return format == "mpegts" || format == "mpeg" || format == "mpegvideo" || format == "h264"
           || format == "hevc" || format == "m4v";
}

/// A jump that misses its packet tries again this much earlier, and a few times at most.
constexpr std::chrono::milliseconds kStepBack = 10s;
constexpr int64_t kBytesBack = 8 * 1024 * 1024;
constexpr int kMostStepsBack = 3;
/// Video packets that a jump may meet before one that the index knows.
constexpr int kMostUnrecognised = 16;

} // namespace

std::unique_ptr<StreamDecoder> StreamDecoder::open(Av::Input input, const QString& path, int stream,
                                                   const std::atomic_bool* cancelled)
{
    std::unique_ptr<StreamDecoder> decoder(new StreamDecoder(std::move(input), path, stream, cancelled));
    decoder->m_codec = decoderOf(decoder->stream());
    return decoder->m_codec ? std::move(decoder) : nullptr;
}

StreamDecoder::StreamDecoder(Av::Input input, const QString& path, int stream,
                             const std::atomic_bool* cancelled)
    : m_input(std::move(input))
    , m_path(path)
    , m_stream(stream)
    , m_cancelled(cancelled)
    , m_fileStart(m_input->start_time == AV_NOPTS_VALUE ? 0 : m_input->start_time)
    , m_packet(av_packet_alloc())
{
    Av::readOnlyStream(*m_input, m_stream);
}

void StreamDecoder::seek(Time time)
{
    m_decodedAhead.clear();
    m_seekTarget = time;

    // Formats without an index land between key frames, and the first whole picture may then come too late.
    Av::Frame shown;
    Time margin = m_codec->codec_type == AVMEDIA_TYPE_AUDIO ? kSoundPreroll : 0ms;
    for (bool fromStart = false; !fromStart; margin = std::max<Time>(4 * margin, kFirstStepBack)) {
        fromStart = time - margin < 1ms || !jumpTo(time - margin);
        if (fromStart)
            rewind();
        m_bestCandidate.reset();
        shown = decode();
        if (shown && timeOf(*shown) <= time)
            break;
    }

    Av::Frame following;
    while (shown && (following = decode()) && timeOf(*following) <= time)
        shown = std::move(following);
    m_seekTarget.reset();

    for (Av::Frame* frame : {&shown, &following}) {
        if (*frame)
            m_decodedAhead.push_back(std::move(*frame));
    }
}

Av::Frame StreamDecoder::next()
{
    if (m_decodedAhead.empty())
        return decode();
    Av::Frame frame = std::move(m_decodedAhead.front());
    m_decodedAhead.pop_front();
    return frame;
}

StreamDecoder::Time StreamDecoder::fromStamp(int64_t stamp) const
{
    const double sinceStart = double(stamp) * av_q2d(stream().time_base) * AV_TIME_BASE - m_fileStart.count();
    return Time(std::llround(std::clamp<double>(sinceStart, -kLatestTime.count(), kLatestTime.count())));
}

bool StreamDecoder::jumpTo(Time time)
{
    const int64_t stamp =
        av_rescale_q_rnd((time + m_fileStart).count(), {1, AV_TIME_BASE}, stream().time_base, AV_ROUND_DOWN);
    m_atStart = false;
    if (av_seek_frame(m_input.get(), m_stream, stamp, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(m_codec.get());
    m_expectedTime = time;
    return true;
}

void StreamDecoder::rewind()
{
    if (m_atStart)
        return;
    // Opening the file again is the one way to its very first packet that every format has.
    Av::Input input = Av::openInput(m_path, nullptr, m_cancelled);
    if (!input || int(input->nb_streams) <= m_stream) {
        jumpTo({});
        return;
    }
    m_input = std::move(input);
    Av::readOnlyStream(*m_input, m_stream);
    avcodec_flush_buffers(m_codec.get());
    m_expectedTime = {};
    m_atStart = true;
}

Av::Frame StreamDecoder::decode()
{
    m_atStart = false;
    Av::Frame frame(av_frame_alloc());
    while (!m_cancelled || !*m_cancelled) {
        const int result = avcodec_receive_frame(m_codec.get(), frame.get());
        if (result >= 0) {
            stamp(*frame);
            return frame;
        }
        if (result == AVERROR_EOF || !sendPacket())
            break;
    }
    return nullptr;
}

/// False when there is nothing more to send, not even the end.
bool StreamDecoder::sendPacket()
{
    if (av_read_frame(m_input.get(), m_packet.get()) < 0)
        return avcodec_send_packet(m_codec.get(), nullptr) != AVERROR_EOF;
    if (m_packet->stream_index == m_stream && m_packet->size > 0) {
        m_codec->skip_frame = isOvertaken(*m_packet) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        avcodec_send_packet(m_codec.get(), m_packet.get());
    }
    av_packet_unref(m_packet.get());
    return true;
}

/// Whether a seek has met a frame that is closer to its target, so that this one is needed only if others
/// are built on it.
bool StreamDecoder::isOvertaken(const AVPacket& packet)
{
    if (!m_seekTarget || packet.pts == AV_NOPTS_VALUE)
        return false;
    const Time time = fromStamp(packet.pts);
    if (time <= *m_seekTarget && time > m_bestCandidate)
        m_bestCandidate = time;
    return time < m_bestCandidate;
}

void StreamDecoder::stamp(AVFrame& frame)
{
    const int64_t stamp = frame.best_effort_timestamp;
    const Time time = stamp == AV_NOPTS_VALUE ? m_expectedTime : fromStamp(stamp);
    const Time duration(av_rescale_q(frame.pkt_duration, stream().time_base, {1, AV_TIME_BASE}));
    frame.pts = time.count();
    m_expectedTime = time + (duration > 0us && duration < kLatestTime ? duration : kUnknownFrameDuration);
}

std::unique_ptr<IndexedDecoder> IndexedDecoder::open(Av::Input input, const QString& path,
                                                     std::shared_ptr<const SourceIndex> index,
                                                     const std::atomic_bool* cancelled)
{
    if (!input || !index || index->stream() < 0 || index->stream() >= int(input->nb_streams))
        return nullptr;
    std::unique_ptr<IndexedDecoder> decoder(
        new IndexedDecoder(std::move(input), path, std::move(index), cancelled));
    decoder->m_codec = decoderOf(*decoder->m_input->streams[decoder->m_stream]);
    return decoder->m_codec ? std::move(decoder) : nullptr;
}

IndexedDecoder::IndexedDecoder(Av::Input input, const QString& path, std::shared_ptr<const SourceIndex> index,
                               const std::atomic_bool* cancelled)
    : m_input(std::move(input))
    , m_path(path)
    , m_index(std::move(index))
    , m_stream(m_index->stream())
    , m_cancelled(cancelled)
    , m_packet(av_packet_alloc())
{
    Av::readOnlyStream(*m_input, m_stream);
}

void IndexedDecoder::start(const SourceIndex::Way& way)
{
    m_way = way;
    m_flushed = false;
    avcodec_flush_buffers(m_codec.get());
    jump(0);
}

void IndexedDecoder::jump(int stepsBack)
{
    m_stepsBack = stepsBack;
    m_unrecognised = 0;
    if (m_way.firstPacket == 0 || stepsBack > kMostStepsBack) {
        rewind();
        return;
    }
    // The jump lands at or before the packet, which is then recognised by where it lies in the file. One
    // that misses it steps further back each time.
    const AVStream& stream = *m_input->streams[m_stream];
    const bool byByte = jumpsByByte(m_input->iformat->name) && m_way.firstPosition >= 0;
    const int64_t back = av_rescale_q(stepsBack * kStepBack.count(), {1, 1000}, stream.time_base);
    const int jumped =
        byByte ? av_seek_frame(m_input.get(), -1,
                               std::max<int64_t>(m_way.firstPosition - stepsBack * kBytesBack, 0),
                               AVSEEK_FLAG_BYTE)
               : av_seek_frame(m_input.get(), m_stream, m_way.firstStamp - back, AVSEEK_FLAG_BACKWARD);
    if (jumped < 0) {
        rewind();
        return;
    }
    avcodec_flush_buffers(m_codec.get());
    m_nextNumber.reset();
}

void IndexedDecoder::rewind()
{
    if (m_nextNumber == 0)
        return;
    // Opening the file again is the one way to its very first packet that every format has.
    if (Av::Input input = Av::openInput(m_path, nullptr, m_cancelled);
        input && int(input->nb_streams) > m_stream) {
        m_input = std::move(input);
        Av::readOnlyStream(*m_input, m_stream);
    } else {
        av_seek_frame(m_input.get(), m_stream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
    }
    avcodec_flush_buffers(m_codec.get());
    m_nextNumber = 0;
}

Av::Frame IndexedDecoder::next()
{
    Av::Frame frame(av_frame_alloc());
    while (!isCancelled()) {
        const int result = avcodec_receive_frame(m_codec.get(), frame.get());
        if (result >= 0) {
            if (frame->pts != AV_NOPTS_VALUE && frame->pts >= m_way.countedFrom)
                return frame;
            av_frame_unref(frame.get());
            continue;
        }
        if (result == AVERROR_EOF || !sendPacket())
            break;
    }
    return nullptr;
}

/// False when there is nothing more to send, not even the end.
bool IndexedDecoder::sendPacket()
{
    if (av_read_frame(m_input.get(), m_packet.get()) < 0) {
        if (m_flushed)
            return false;
        m_flushed = true;
        return avcodec_send_packet(m_codec.get(), nullptr) != AVERROR_EOF;
    }
    if (m_packet->stream_index == m_stream) {
        if (!m_nextNumber) {
            const std::optional<qint64> number = m_index->packetAt(m_packet->pos);
            // A stream read from the middle may start with a part of a packet.
            if (!number && ++m_unrecognised <= kMostUnrecognised) {
                av_packet_unref(m_packet.get());
                return true;
            }
            if (!number || *number > m_way.firstPacket) {
                av_packet_unref(m_packet.get());
                jump(m_stepsBack + 1);
                return true;
            }
            m_nextNumber = number;
        }
        const qint64 number = (*m_nextNumber)++;
        if (number >= m_way.firstPacket && m_packet->size > 0) {
            // The decoder carries the packet's stamps to its picture, which is thus told by its number.
            m_packet->pts = number;
            m_packet->dts = number;
            avcodec_send_packet(m_codec.get(), m_packet.get());
        }
    }
    av_packet_unref(m_packet.get());
    return true;
}
