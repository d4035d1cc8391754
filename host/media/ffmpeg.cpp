#include "media/ffmpeg.h"

#include "media/localfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace {

using OpenCallback = decltype(AVFormatContext::io_open);

/// Why this thread's last opening refused a file that the opened one refers to; empty when none was.
thread_local QString t_refusal;

/// FFmpeg's own way of opening, which every new context starts with.
OpenCallback standardOpen()
{
    static const OpenCallback open = [] {
        AVFormatContext* context = avformat_alloc_context();
        const OpenCallback standard = context->io_open;
        avformat_free_context(context);
        return standard;
    }();
    return open;
}

/// The local path that FFmpeg would open for the location, or nothing when it would take it for another
/// protocol.
std::optional<QString> localPathOf(const QByteArray& location)
{
    if (location.startsWith("file:"))
        return QFile::decodeName(location.mid(5));
    const auto isSchemeCharacter = [](char c) {
        return std::isalnum(uchar(c)) || c == '+' || c == '-' || c == '.';
    };
    const qsizetype schemeEnd = std::ranges::find_if_not(location, isSchemeCharacter) - location.begin();
    if ((schemeEnd < location.size() && location[schemeEnd] == ':') || location.startsWith("subfile,"))
        return std::nullopt;
    return QFile::decodeName(location);
}

QString refusalOf(const std::optional<QString>& path)
{
    if (!path)
        return QCoreApplication::translate("Media", "The file refers to another that is not a local file.");
    switch (localFileKind(*path)) {
    case LocalFile::Regular:
    case LocalFile::Missing:
        break;
    case LocalFile::UnreadableName:
        return QCoreApplication::translate("Media", "The file refers to another whose name cannot be read.");
    case LocalFile::Folder:
        return QCoreApplication::translate("Media", "The file refers to a folder.");
    case LocalFile::Special:
        return QCoreApplication::translate(
            "Media", "The file refers to a pipe, a device or a socket, not to a regular file.");
    }
    return {};
}

/// Every file that a format opens on its own, such as the parts that a playlist names, is held to what the
/// file that names it is held to; a playlist naming a pipe would otherwise wait for ever in open().
int openLocalFileOnly(AVFormatContext* context, AVIOContext** stream, const char* location, int flags,
                      AVDictionary** options)
{
    if (const QString refusal = refusalOf(localPathOf(location)); !refusal.isEmpty()) {
        t_refusal = refusal;
        return AVERROR(EPERM);
    }
    return standardOpen()(context, stream, location, flags, options);
}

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

/// FFmpeg's list of other files opens them past the callback, so that none of them could be checked.
constexpr std::string_view kUncheckedFormat = "concat";

/// Every format but that one, for the format whitelist, which the contexts that formats open inherit.
const char* checkedFormats()
{
    static const QByteArray names = [] {
        QByteArrayList names;
        void* iteration = nullptr;
        while (const AVInputFormat* format = av_demuxer_iterate(&iteration))
            if (format->name != kUncheckedFormat)
                names << format->name;
        return names.join(',');
    }();
    return names.constData();
}

/// Whether the whitelist is what refused the file; FFmpeg says so only in its log.
bool isUncheckedFormat(const QString& path)
{
    constexpr qint64 kProbeBytes = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = file.read(kProbeBytes);
    const int size = int(head.size());
    head.append(AVPROBE_PADDING_SIZE, '\0');
    const AVProbeData probe{"", reinterpret_cast<unsigned char*>(head.data()), size, nullptr};
    const AVInputFormat* format = av_probe_input_format(&probe, 1);
    return format && format->name == kUncheckedFormat;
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

    if (const QString problem = localFileProblem(path); !problem.isEmpty())
        return failure(error, problem);

    AVFormatContext* context = avformat_alloc_context();
    context->interrupt_callback = {isCancelled, const_cast<std::atomic_bool*>(cancelled)};
    context->io_open = openLocalFileOnly;
    t_refusal.clear();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", checkedFormats(), 0);
    const QByteArray url = "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath());
    avformat_open_input(&context, url.constData(), nullptr, &options);
    av_dict_free(&options);

    Input input(context);
    const bool opened = input && avformat_find_stream_info(context, nullptr) >= 0;
    // What a playlist holds once one of its parts was refused is no longer what it says.
    if (!t_refusal.isEmpty())
        return failure(error, std::exchange(t_refusal, {}));
    if (!opened && isUncheckedFormat(path))
        return failure(error, QCoreApplication::translate(
                                  "Media", "The file is a list of other files, which is not supported."));
    if (!opened)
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
