/*
 * Turns an opened FFmpeg input into plain Qt values. probeMedia opens the file and hands it to
 * Av::describe, which fills in one StreamInfo for each stream and then the picture's properties
 * from the stream that videoStreamOf chooses. isStillPicture opens its own input and counts
 * packets instead.
 */
#include "media/mediaprobe.h"

#include "media/ffmpeg.h"

using std::chrono::milliseconds;

namespace {

// FFmpeg marks an unknown duration with a negative number, which becomes 0 here as zero does.
// 180000 ticks of 1/90000 second give 2000 ms.
milliseconds toMilliseconds(int64_t duration, AVRational timeBase)
{
    return milliseconds(duration > 0 ? av_rescale_q(duration, timeBase, {1, 1000}) : 0);
}

QString tag(const AVStream& stream, const char* name)
{
    const AVDictionaryEntry* entry = av_dict_get(stream.metadata, name, nullptr, 0);
    return entry ? QString::fromUtf8(entry->value) : QString();
}

StreamInfo::Kind kindOf(AVMediaType type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO:
        return StreamInfo::Kind::Video;
    case AVMEDIA_TYPE_AUDIO:
        return StreamInfo::Kind::Audio;
    case AVMEDIA_TYPE_SUBTITLE:
        return StreamInfo::Kind::Subtitle;
    default:
        return StreamInfo::Kind::Other;
    }
}

// The file's bit rate stands in only when there is a single stream, since with several it covers
// them all; a stream without one then keeps 0. The file's duration stands in however many streams
// there are.
StreamInfo describe(const AVFormatContext& input, const AVStream& stream)
{
    const AVCodecParameters& codec = *stream.codecpar;
    // Many formats state these only for the whole file.
    const bool hasBitRate = codec.bit_rate > 0 || input.nb_streams > 1;
    const bool hasDuration = stream.duration > 0;
    return {.index = stream.index,
            .kind = kindOf(codec.codec_type),
            .codecName = QString::fromUtf8(avcodec_get_name(codec.codec_id)),
            .channels = codec.ch_layout.nb_channels,
            .sampleRate = codec.sample_rate,
            .bitRate = hasBitRate ? codec.bit_rate : input.bit_rate,
            .duration = hasDuration ? toMilliseconds(stream.duration, stream.time_base)
                                    : toMilliseconds(input.duration, {1, AV_TIME_BASE}),
            .language = tag(stream, "language"),
            .title = tag(stream, "title")};
}

} // namespace

MediaInfo Av::describe(AVFormatContext& input)
{
    MediaInfo info;
    info.duration = toMilliseconds(input.duration, {1, AV_TIME_BASE});
    // The leading :: is needed: inside Av::describe the plain name would find only that function
    // itself, not the helper for one stream above.
    for (unsigned index = 0; index < input.nb_streams; ++index)
        info.streams.append(::describe(input, *input.streams[index]));

    if (const int index = videoStreamOf(input); index >= 0) {
        AVStream* video = input.streams[index];
        const AVRational pixel = av_guess_sample_aspect_ratio(&input, video, nullptr);
        const AVRational rate = av_guess_frame_rate(&input, video, nullptr);
        info.videoSize = {video->codecpar->width, video->codecpar->height};
        // A pixel ratio of 0 means unknown and counts as square. 720x576 with pixels of 16:15
        // gives 1.0667 * 720 / 576, about 1.333, which is 4:3. The first factor is a double, so no
        // step divides integers.
        info.displayAspectRatio =
            (pixel.num > 0 ? av_q2d(pixel) : 1) * info.videoSize.width() / info.videoSize.height();
        info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
        // Left empty when the file names no matrix, so that callers can tell this from a stated
        // one.
        if (video->codecpar->color_space != AVCOL_SPC_UNSPECIFIED)
            info.colourMatrix = video->codecpar->color_space;
    }
    return info;
}

QList<StreamInfo> MediaInfo::streamsOf(StreamInfo::Kind kind) const
{
    QList<StreamInfo> found = streams;
    found.removeIf([kind](const StreamInfo& stream) { return stream.kind != kind; });
    return found;
}

std::optional<MediaInfo> probeMedia(const QString& path, QString* error)
{
    const Av::Input input = Av::openInput(path, error);
    return input ? std::optional(Av::describe(*input)) : std::nullopt;
}

// Decodes nothing: the file counts as a still when its only stream is a video from which one
// packet can be read and a second cannot.
bool isStillPicture(const QString& path)
{
    const Av::Input input = Av::openInput(path, nullptr);
    if (!input || input->nb_streams != 1 || Av::videoStreamOf(*input) < 0)
        return false;
    const auto readPacket = [&input] {
        const Av::Packet packet(av_packet_alloc());
        return av_read_frame(input.get(), packet.get()) >= 0;
    };
    // The order matters, as each call moves the input on by one packet. The first must succeed, so
    // a file without packets is no picture.
    return readPacket() && !readPacket();
}
