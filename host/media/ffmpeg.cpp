#include "media/ffmpeg.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

int isCancelled(void* flag)
{
    return flag && static_cast<const std::atomic_bool*>(flag)->load();
}

/// FFmpeg would play any ".txt" or ".idf" as a scrolling terminal.
bool isTextArt(AVCodecID codec)
{
    return codec == AV_CODEC_ID_ANSI || codec == AV_CODEC_ID_BINTEXT || codec == AV_CODEC_ID_XBIN
           || codec == AV_CODEC_ID_IDF;
}

Av::Input failure(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return nullptr;
}

} // namespace

Av::Input Av::openInput(const QString& path, QString* error, const std::atomic_bool* cancelled)
{
    // A damaged file would fill standard error; callers say what went wrong in their own words.
    [[maybe_unused]] static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);

    // A pipe or a device is refused too: reading one could wait for ever.
    const QFileInfo file(path);
    if (!file.isFile())
        return failure(error, QCoreApplication::translate("Media", "The file cannot be found."));

    AVFormatContext* context = avformat_alloc_context();
    context->interrupt_callback = {isCancelled, const_cast<std::atomic_bool*>(cancelled)};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + file.absoluteFilePath().toUtf8();
    avformat_open_input(&context, url.constData(), nullptr, &options);
    av_dict_free(&options);

    Input input(context);
    if (!input || avformat_find_stream_info(context, nullptr) < 0)
        return failure(error, QCoreApplication::translate("Media", "The file cannot be read."));
    return input;
}

int Av::videoStreamOf(const AVFormatContext& input)
{
    for (unsigned index = 0; index < input.nb_streams; ++index) {
        const AVStream& stream = *input.streams[index];
        const AVCodecParameters& codec = *stream.codecpar;
        if (isTextArt(codec.codec_id))
            continue;
        if (codec.codec_type == AVMEDIA_TYPE_VIDEO && codec.width > 0 && codec.height > 0
            && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
            return int(index);
    }
    return -1;
}
