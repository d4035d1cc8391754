#include "media/ffmpeg.h"

#include "media/localfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

#include <sys/stat.h>

extern "C" {
#include <libavutil/aes.h>
}

namespace {

constexpr int kBufferSize = 32 * 1024;

/// How many files one file may name, and those files name in turn, before its streams are known. A
/// playlist's variants, the first of its parts and its keys come to a few dozen; lists that name lists
/// without end would otherwise fill the memory.
constexpr int kMostNamedFiles = 256;
/// How far into a playlist its variants are looked for; one that is longer is taken to name some.
constexpr qint64 kLongestScannedList = 16 << 20;
constexpr QByteArrayView kPlaylistStart = "#EXTM3U";
constexpr QByteArrayView kUtf8Mark = "\xef\xbb\xbf";
/// The lines by which a playlist names other playlists rather than parts.
constexpr std::array<QByteArrayView, 2> kListLines = {"#EXT-X-STREAM-INF", "#EXT-X-MEDIA:"};

constexpr QByteArrayView kFileScheme = "file:";
/// How FFmpeg names the parts of a playlist that it decrypts, "crypto:" or "crypto+" before the part.
constexpr QByteArrayView kCryptoScheme = "crypto";

/// The formats of what a converter is given: videos, a local playlist of video parts, sounds and the
/// subtitle files that we read; and still pictures, so that a host can tell the user what the file is.
constexpr char kReadFormats[] = "mov,matroska,avi,asf,flv,mpegts,mpeg,mpegvideo,m4v,h264,hevc,mxf,ogg,rm,"
                                "nut,dv,wtv,ivf,yuv4mpegpipe,hls,"
                                "image2,png_pipe,jpeg_pipe,bmp_pipe,gif,tiff_pipe,webp_pipe,"
                                "mp3,aac,ac3,eac3,flac,wav,w64,aiff,amr,ape,dts,dtshd,truehd,mlp,wv,tta,caf,"
                                "au,mpc,mpc8,tak,loas,"
                                "srt,ass";

/// Formats that are lists of other files, which FFmpeg would open past our reading.
bool isListFormat(std::string_view name)
{
    return name == "concat" || name == "dash";
}

/// Undoes AES-128 in CBC mode, as a playlist's "METHOD=AES-128" asks, with the padding taken off the end.
class Decryption
{
public:
    static constexpr int kBlock = 16;

    static std::unique_ptr<Decryption> from(AVDictionary* options)
    {
        const AVDictionaryEntry* key = av_dict_get(options, "key", nullptr, 0);
        const AVDictionaryEntry* iv = av_dict_get(options, "iv", nullptr, 0);
        if (!key || !iv)
            return nullptr;
        const QByteArray keyBytes = QByteArray::fromHex(key->value);
        const QByteArray ivBytes = QByteArray::fromHex(iv->value);
        if (keyBytes.size() != kBlock || ivBytes.size() != kBlock)
            return nullptr;
        auto decryption = std::unique_ptr<Decryption>(new Decryption);
        if (!decryption->m_aes
            || av_aes_init(decryption->m_aes.get(), reinterpret_cast<const uint8_t*>(keyBytes.constData()),
                           8 * kBlock, 1)
                   < 0)
            return nullptr;
        std::memcpy(decryption->m_iv, ivBytes.constData(), kBlock);
        return decryption;
    }

    int read(QIODevice& file, uint8_t* buffer, int size)
    {
        while (m_plain.size() == m_plainRead && !m_ended) {
            if (!refill(file))
                return AVERROR(EIO);
        }
        const int count = int(std::min<qsizetype>(size, m_plain.size() - m_plainRead));
        if (count == 0)
            return AVERROR_EOF;
        std::memcpy(buffer, m_plain.constData() + m_plainRead, count);
        m_plainRead += count;
        return count;
    }

private:
    Decryption() = default;

    /// The last block is held back until the file ends, since only it carries the padding.
    bool refill(QIODevice& file)
    {
        const QByteArray read = file.read(kBufferSize);
        if (read.isEmpty() && !file.atEnd())
            return false;
        m_cipher += read;
        m_ended = read.isEmpty();
        qsizetype usable = m_cipher.size() / kBlock * kBlock;
        if (!m_ended)
            usable -= kBlock;
        m_plain = QByteArray(std::max<qsizetype>(usable, 0), Qt::Uninitialized);
        m_plainRead = 0;
        if (usable > 0) {
            av_aes_crypt(m_aes.get(), reinterpret_cast<uint8_t*>(m_plain.data()),
                         reinterpret_cast<const uint8_t*>(m_cipher.constData()), int(usable / kBlock), m_iv,
                         1);
            m_cipher.remove(0, usable);
        }
        if (m_ended && !m_plain.isEmpty()) {
            const int padding = uchar(m_plain.back());
            if (padding >= 1 && padding <= kBlock && padding <= m_plain.size())
                m_plain.chop(padding);
        }
        return true;
    }

    std::unique_ptr<AVAES, decltype([](AVAES* aes) { av_free(aes); })> m_aes{av_aes_alloc()};
    uint8_t m_iv[kBlock] = {};
    QByteArray m_cipher;
    QByteArray m_plain;
    qsizetype m_plainRead = 0;
    bool m_ended = false;
};

/// A file as the system knows it, whatever name it was reached by.
using FileIdentity = std::pair<dev_t, ino_t>;

/// None for what is no file of its own, such as text read into memory.
std::optional<FileIdentity> identityOf(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFile*>(&device);
    struct stat status = {};
    if (!file || ::fstat(file->handle(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

/// Whether the file is a playlist that names other playlists, the only kind of file that can name itself
/// through others. The file is read again from its start afterwards.
bool namesLists(QIODevice& file)
{
    if (!file.seek(0))
        return false;
    QByteArray head = file.read(kUtf8Mark.size() + kPlaylistStart.size());
    if (head.startsWith(kUtf8Mark))
        head.remove(0, kUtf8Mark.size());
    bool names = false;
    if (head.startsWith(kPlaylistStart)) {
        // A line cut by a chunk's end is found whole in the next, which starts a little before it.
        constexpr qsizetype kOverlap = 32;
        QByteArray text = head;
        for (qint64 scanned = 0; !names; scanned += kBufferSize) {
            if (scanned > kLongestScannedList) {
                names = true;
                break;
            }
            names =
                std::ranges::any_of(kListLines, [&text](QByteArrayView line) { return text.contains(line); });
            const QByteArray next = file.read(kBufferSize);
            if (next.isEmpty())
                break;
            text = text.right(kOverlap) + next;
        }
    }
    file.seek(0);
    return names;
}

/// What one opening keeps for every file that the opened one names, for as long as the input lives.
struct Opening
{
    const std::atomic_bool* cancelled = nullptr;
    /// The streams are to be known by then; the file is played for as long as the user likes.
    QDeadlineTimer deadline;
    bool streamsKnown = false;
    int namedFiles = 0;
    /// The playlists that name playlists, each of which is read once; the opened file is among them.
    std::set<FileIdentity> lists;
    /// Why a file that the opened one names was refused; empty when none was.
    QString refusal;

    bool gaveUp() const
    {
        return (cancelled && cancelled->load()) || (!streamsKnown && deadline.hasExpired());
    }

    /// False when the file is a playlist of playlists that was read before within this opening.
    bool admit(QIODevice& file)
    {
        if (!namesLists(file))
            return true;
        const std::optional<FileIdentity> identity = identityOf(file);
        return !identity || lists.insert(*identity).second;
    }
};

int hasGivenUp(void* opening)
{
    return static_cast<const Opening*>(opening)->gaveUp();
}

/// What an AVIOContext of ours reads from: a file, or what was read of one.
struct Source
{
    std::unique_ptr<QIODevice> file;
    std::unique_ptr<Decryption> decryption;
    AVIOInterruptCB interrupt = {}; ///< FFmpeg's own file reading gives up as this says, and so do we.
    /// Kept by the opened file's own reading, which lives as long as its input.
    std::unique_ptr<Opening> opening;
};

int readSource(void* opaque, uint8_t* buffer, int size)
{
    Source& source = *static_cast<Source*>(opaque);
    if (source.interrupt.callback && source.interrupt.callback(source.interrupt.opaque))
        return AVERROR_EXIT;
    if (source.decryption)
        return source.decryption->read(*source.file, buffer, size);
    const qint64 count = source.file->read(reinterpret_cast<char*>(buffer), size);
    return count > 0 ? int(count) : count == 0 ? AVERROR_EOF : AVERROR(EIO);
}

int64_t seekSource(void* opaque, int64_t offset, int whence)
{
    QIODevice& file = *static_cast<Source*>(opaque)->file;
    if (whence == AVSEEK_SIZE)
        return file.size();
    const int64_t origin = (whence & ~AVSEEK_FORCE) == SEEK_CUR   ? file.pos()
                           : (whence & ~AVSEEK_FORCE) == SEEK_END ? file.size()
                                                                  : 0;
    return file.seek(origin + offset) ? origin + offset : AVERROR(EINVAL);
}

AVIOContext* contextOver(std::unique_ptr<Source> source)
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer)
        return nullptr;
    // Decrypted bytes can be read only from the start.
    const bool seekable = !source->decryption;
    AVIOContext* context = avio_alloc_context(buffer, kBufferSize, 0, source.get(), readSource, nullptr,
                                              seekable ? seekSource : nullptr);
    if (!context) {
        av_free(buffer);
        return nullptr;
    }
    source.release();
    return context;
}

void closeContext(AVIOContext* context)
{
    if (!context)
        return;
    delete static_cast<Source*>(context->opaque);
    av_freep(&context->buffer);
    avio_context_free(&context);
}

/// The local path that a location names, with whether FFmpeg asks to decrypt it; nothing when the
/// location is no local file. FFmpeg names the parts of a local playlist as "file:" locations.
std::optional<std::pair<QString, bool>> localPathOf(QByteArrayView location)
{
    bool encrypted = false;
    if (location.startsWith(kCryptoScheme) && location.size() > kCryptoScheme.size()
        && (location[kCryptoScheme.size()] == ':' || location[kCryptoScheme.size()] == '+')) {
        location = location.sliced(kCryptoScheme.size() + 1);
        encrypted = true;
    }
    if (!location.startsWith(kFileScheme))
        return std::nullopt;
    return std::pair{QFile::decodeName(location.sliced(kFileScheme.size()).toByteArray()), encrypted};
}

/// Every file that a format opens on its own, such as the parts and the key that a playlist names, is
/// read as the file that names it is; a playlist naming a pipe would otherwise wait for ever.
int openNamedFile(AVFormatContext* context, AVIOContext** stream, const char* location, int flags,
                  AVDictionary** options)
{
    Opening& opening = *static_cast<Opening*>(context->opaque);
    const auto refuse = [&opening](const QString& reason) {
        opening.refusal = reason;
        return AVERROR(EPERM);
    };
    if (flags & AVIO_FLAG_WRITE)
        return AVERROR(EPERM);
    if (!opening.streamsKnown && ++opening.namedFiles > kMostNamedFiles)
        return refuse(QCoreApplication::translate("Media", "The file refers to too many other files."));
    const std::optional<std::pair<QString, bool>> path = localPathOf(location);
    if (!path)
        return refuse(
            QCoreApplication::translate("Media", "The file refers to another that is not a local file."));

    auto source = std::make_unique<Source>();
    source->interrupt = context->interrupt_callback;
    FileKind kind = FileKind::Regular;
    source->file = openLocalFile(path->first, &kind);
    // What is missing or not allowed to be read is left to the format, which may well go on without it.
    if (kind == FileKind::Missing)
        return AVERROR(ENOENT);
    if (kind == FileKind::Unreadable)
        return AVERROR(EACCES);
    if (!source->file)
        return refuse(fileKindProblem(kind, FileRole::Named));
    if (!opening.admit(*source->file))
        return refuse(QCoreApplication::translate("Media", "The file is a list that names itself."));
    if (path->second) {
        source->decryption = Decryption::from(options ? *options : nullptr);
        if (!source->decryption)
            return AVERROR(EINVAL);
    }
    *stream = contextOver(std::move(source));
    return *stream ? 0 : AVERROR(ENOMEM);
}

int closeNamedFile(AVFormatContext*, AVIOContext* stream)
{
    closeContext(stream);
    return 0;
}

/// FFmpeg would play any ".txt" or ".idf" as a scrolling terminal.
bool isTextArt(AVCodecID codec)
{
    return codec == AV_CODEC_ID_ANSI || codec == AV_CODEC_ID_BINTEXT || codec == AV_CODEC_ID_XBIN
           || codec == AV_CODEC_ID_IDF;
}

/// The format that FFmpeg takes the file's start for, whether it may read it or not; FFmpeg says why it
/// refused a format only in its log.
std::string_view probedFormat(QIODevice& file)
{
    constexpr qint64 kProbeBytes = 4096;
    if (!file.seek(0))
        return {};
    QByteArray head = file.read(kProbeBytes);
    const int size = int(head.size());
    head.append(AVPROBE_PADDING_SIZE, '\0');
    const AVProbeData probe{"", reinterpret_cast<unsigned char*>(head.data()), size, nullptr};
    const AVInputFormat* format = av_probe_input_format(&probe, 1);
    return format ? format->name : std::string_view();
}

Av::Input failure(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return nullptr;
}

} // namespace

void Av::InputCloser::operator()(AVFormatContext* input) const
{
    // With a reading of our own, FFmpeg leaves it to us to close.
    AVIOContext* own = input && (input->flags & AVFMT_FLAG_CUSTOM_IO) ? input->pb : nullptr;
    avformat_close_input(&input);
    closeContext(own);
}

namespace {

/// Opens the content as the file at path.
Av::Input openFrom(const QString& path, std::unique_ptr<QIODevice> content, QString* error,
                   const std::atomic_bool* cancelled, std::chrono::milliseconds probeTime)
{
    // A damaged file would fill standard error; callers say what went wrong in their own words.
    [[maybe_unused]] static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);

    auto source = std::make_unique<Source>();
    source->opening = std::make_unique<Opening>();
    Opening& opening = *source->opening;
    opening.cancelled = cancelled;
    opening.deadline.setRemainingTime(probeTime);
    const AVIOInterruptCB interrupt = {hasGivenUp, &opening};
    source->interrupt = interrupt;
    source->file = std::move(content);
    QIODevice& file = *source->file;
    opening.admit(file);
    std::unique_ptr<AVIOContext, decltype(&closeContext)> reading(contextOver(std::move(source)),
                                                                  closeContext);
    if (!reading)
        return failure(error, QCoreApplication::translate("Media", "The file cannot be read."));

    AVFormatContext* context = avformat_alloc_context();
    context->pb = reading.get();
    context->interrupt_callback = interrupt;
    context->io_open = openNamedFile;
    context->io_close2 = closeNamedFile;
    context->opaque = &opening;
    AVDictionary* options = nullptr;
    // No protocol at all: every file comes through the callback, so that none is opened past it.
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    av_dict_set(&options, "format_whitelist", kReadFormats, 0);
    // A playlist's key may have any name, such as "key.bin"; what it is, is judged once it is open.
    av_dict_set(&options, "allowed_extensions", "ALL", 0);
    // The location is only what a playlist's parts are found from.
    const QByteArray url = kFileScheme.toByteArray() + QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const bool opened = avformat_open_input(&context, url.constData(), nullptr, &options) >= 0;
    av_dict_free(&options);
    // An opened input closes the reading with itself; a failed one leaves it to us.
    Av::Input input(opened ? context : nullptr);
    if (opened)
        reading.release();

    const bool read = input && avformat_find_stream_info(context, nullptr) >= 0;
    opening.streamsKnown = true;
    // What a playlist holds once one of its parts was refused is no longer what it says.
    if (!opening.refusal.isEmpty())
        return failure(error, opening.refusal);
    if (!opened && isListFormat(probedFormat(file)))
        return failure(error, QCoreApplication::translate(
                                  "Media", "The file is a list of other files, which is not supported."));
    if (!read)
        return failure(error, QCoreApplication::translate("Media", "The file cannot be read."));
    return input;
}

} // namespace

Av::Input Av::openInput(const QString& path, QString* error, const std::atomic_bool* cancelled,
                        std::chrono::milliseconds probeTime)
{
    FileKind kind = FileKind::Regular;
    std::unique_ptr<QFile> file = openLocalFile(path, &kind);
    if (!file)
        return failure(error, fileKindProblem(kind));
    return openFrom(path, std::move(file), error, cancelled, probeTime);
}

Av::Input Av::openContent(const QString& path, const QByteArray& content, QString* error,
                          const std::atomic_bool* cancelled)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(content);
    buffer->open(QIODevice::ReadOnly);
    return openFrom(path, std::move(buffer), error, cancelled, kProbeTime);
}

void Av::readOnlyStream(AVFormatContext& input, int stream)
{
    for (unsigned index = 0; index < input.nb_streams; ++index)
        input.streams[index]->discard = int(index) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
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
