#include "subtitle/subtitlestream.h"

#include "foundation/kxlog.h"
#include "media/localfile.h"
#include "subtitle/textencoding.h"

using namespace std::chrono;

namespace {

constexpr char kLogSource[] = "subtitlestream";

/// Of a subtitle file, which is read whole: many times what the longest film with the busiest signs holds.
constexpr qint64 kLargestFile = 64 << 20;

bool isSubtitleFile(const AVFormatContext& input)
{
    const std::string_view format = input.iformat->name;
    return format == "srt" || format == "ass"; // The second stands for SSA too.
}

milliseconds timeOf(int64_t stamp, AVRational timeBase = {1, AV_TIME_BASE})
{
    return milliseconds(stamp == AV_NOPTS_VALUE ? 0 : av_rescale_q(stamp, timeBase, {1, std::milli::den}));
}

Av::Codec openCodec(const AVStream& stream, SubtitleStream::Kind kind)
{
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(stream.codecpar->codec_id);
    const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    const int property =
        kind == SubtitleStream::Kind::Text ? AV_CODEC_PROP_TEXT_SUB : AV_CODEC_PROP_BITMAP_SUB;
    if (!decoder || !descriptor || !(descriptor->props & property))
        return nullptr;

    Av::Codec codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0)
        return nullptr;
    codec->pkt_timebase = stream.time_base;
    codec->sub_charenc_mode = FF_SUB_CHARENC_MODE_IGNORE; // Or it drops every cue that is not UTF-8.
    return avcodec_open2(codec.get(), decoder, nullptr) < 0 ? nullptr : std::move(codec);
}

/// FFmpeg reads a subtitle file's text as UTF-8, and even a byte order mark of UTF-16 only in part, so it is
/// given the text in UTF-8.
Av::Input subtitleFile(const QString& path, const std::atomic_bool* cancelled)
{
    const std::unique_ptr<QFile> file = openLocalFile(path);
    if (!file)
        return nullptr;
    if (file->size() > kLargestFile) {
        KX_LOG(kLogSource, QString("The subtitle file holds %1 bytes, more than the %2 that are read")
                               .arg(file->size())
                               .arg(kLargestFile));
        return nullptr;
    }
    return Av::openContent(path, utf8TextOf(file->read(kLargestFile)), nullptr, cancelled);
}

} // namespace

void SubtitleStream::Freed::operator()(AVSubtitle* subtitle) const
{
    avsubtitle_free(subtitle);
    delete subtitle;
}

std::optional<SubtitleStream> SubtitleStream::open(const SubtitleSource& source, Kind kind,
                                                   const std::atomic_bool* cancelled)
{
    SubtitleStream stream;
    // A file is read as text alone; a picture track is always a video's stream.
    if (!source.stream && kind != Kind::Text)
        return std::nullopt;
    stream.m_input =
        source.stream ? Av::openInput(source.file, nullptr, cancelled) : subtitleFile(source.file, cancelled);
    stream.m_stream = source.stream.value_or(0);
    const AVFormatContext* input = stream.m_input.get();
    if (!input || unsigned(stream.m_stream) >= input->nb_streams
        || !(source.stream || (kind == Kind::Text && isSubtitleFile(*input))))
        return std::nullopt;

    stream.m_codec = openCodec(*input->streams[stream.m_stream], kind);
    if (!stream.m_codec)
        return std::nullopt;

    Av::readOnlyStream(*stream.m_input, stream.m_stream);
    // A subtitle file has no picture: it starts with its first cue, but counts from 0.
    if (const int index = Av::videoStreamOf(*input); index != -1) {
        const AVStream& video = *input->streams[index];
        stream.m_video = {video.codecpar->width, video.codecpar->height};
        stream.m_origin = timeOf(input->start_time);
        stream.m_firstFrame = timeOf(video.start_time, video.time_base) - stream.m_origin;
    }
    return stream;
}

std::optional<SubtitleStream::Decoded> SubtitleStream::next()
{
    const Av::Packet packet(av_packet_alloc());
    while (av_read_frame(m_input.get(), packet.get()) >= 0) {
        if (packet->stream_index != m_stream || packet->pts == AV_NOPTS_VALUE) {
            av_packet_unref(packet.get());
            continue;
        }
        Decoded decoded;
        decoded.subtitle.reset(new AVSubtitle{});
        int done = 0;
        const int failed =
            avcodec_decode_subtitle2(m_codec.get(), decoded.subtitle.get(), &done, packet.get());
        if (failed < 0 || !done) {
            av_packet_unref(packet.get());
            continue;
        }
        const AVRational timeBase = m_input->streams[m_stream]->time_base;
        decoded.time = timeOf(decoded.subtitle->pts) - m_origin;
        decoded.start = decoded.time + milliseconds(decoded.subtitle->start_display_time);
        decoded.duration = packet->duration > 0 ? timeOf(packet->duration, timeBase) : 0ms;
        // The first frame is on show from position 0, even where the sound begins before it.
        if (decoded.start <= m_firstFrame)
            decoded.start = 0ms;
        return decoded;
    }
    return std::nullopt;
}

QSize SubtitleStream::canvas() const
{
    const QSize own(m_codec->width, m_codec->height);
    return own.isEmpty() ? m_video : own;
}
