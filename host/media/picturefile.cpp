#include "media/picturefile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zlib.h>

namespace {

/// What a pixel takes when the reader does not say what it decodes to.
constexpr int kUsualBytesPerPixel = 4;
/// The most that is read of an SVG's text, unpacked: far more than a drawn logo needs.
constexpr qint64 kLongestSvg = 16 << 20;
/// An SVG within an SVG may hold another; real ones hold a photograph or two, and no SVG at all.
constexpr int kDeepestSvg = 4;
constexpr QByteArrayView kPackedStart = "\x1f\x8b";

constexpr int kGifReadAhead = 4096;
constexpr int kFillerSize = 2 * kGifReadAhead;
constexpr char kFiller = '\xff'; ///< Ends the picture in none of the formats.

qint64 allocationLimit()
{
    return qint64(QImageReader::allocationLimit()) << 20;
}

bool isTooLarge(const QImageReader& reader)
{
    // Some readers asked for the size of a file that is not theirs warn, where reading it would not.
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    const qint64 limit = allocationLimit();
    const QImage::Format format = reader.imageFormat();
    // Some readers answer with no format of the list when the file is broken.
    const bool known = format > QImage::Format_Invalid && format < QImage::NImageFormats;
    // Readers decode pictures of fewer bits to a byte a pixel.
    const qint64 bytesPerPixel =
        known ? std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8) : kUsualBytesPerPixel;
    return limit > 0 && size.isValid() && qint64(size.width()) * size.height() * bytesPerPixel > limit;
}

bool isSvgFormat(const QByteArray& format)
{
    return format == "svg" || format == "svgz";
}

QByteArray contentFormatOf(QIODevice& device)
{
    return device.seek(0) ? QImageReader::imageFormat(&device) : QByteArray();
}

/// The plain text of an SVG that may be packed, as far as it is no longer than the bound; nothing when it
/// is longer, or packed and broken.
std::optional<QByteArray> plainSvg(const QByteArray& svg)
{
    if (!svg.startsWith(kPackedStart))
        return svg.size() <= kLongestSvg ? std::optional(svg) : std::nullopt;
    z_stream stream = {};
    constexpr int kGzipWindow = 16 + MAX_WBITS; // The window bits that ask zlib for a gzip header.
    if (inflateInit2(&stream, kGzipWindow) != Z_OK)
        return std::nullopt;
    QByteArray plain(kLongestSvg + 1, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(svg.constData()));
    stream.avail_in = uInt(svg.size());
    stream.next_out = reinterpret_cast<Bytef*>(plain.data());
    stream.avail_out = uInt(plain.size());
    const int result = inflate(&stream, Z_FINISH);
    const qint64 length = qint64(stream.total_out);
    inflateEnd(&stream);
    if (result != Z_STREAM_END || length > kLongestSvg)
        return std::nullopt;
    plain.truncate(length);
    return plain;
}

enum class SvgContent { Own, RefersToOthers, Broken };

SvgContent judgeSvg(const QByteArray& svg, int depth);

/// Whether a style sheet, or a value that may hold one, refers to nothing but parts of its own picture.
bool isOwnStyle(QStringView style)
{
    if (style.contains(u"@import", Qt::CaseInsensitive))
        return false;
    static const QRegularExpression kUrl(R"(url\s*\(\s*['"]?\s*(.))",
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpressionMatch& url : kUrl.globalMatch(style)) {
        if (url.captured(1) != "#")
            return false;
    }
    return true;
}

/// Whether a reference names a part of its own picture, or holds its picture in itself. Qt's reader takes
/// a picture held in itself only as base64, and reads it by its content, which may be an SVG again.
bool isOwnReference(QStringView reference, int depth)
{
    reference = reference.trimmed();
    if (reference.startsWith(u'#'))
        return true;
    if (!reference.startsWith(u"data:", Qt::CaseInsensitive))
        return false;
    const qsizetype base64 = reference.lastIndexOf(u"base64,");
    if (base64 < 0)
        return true;
    QByteArray held = QByteArray::fromBase64(reference.sliced(base64 + 7).toLatin1());
    QBuffer buffer(&held);
    buffer.open(QIODevice::ReadOnly);
    return !isSvgFormat(contentFormatOf(buffer)) || judgeSvg(held, depth + 1) == SvgContent::Own;
}

/// Judged as XML by the parser that Qt's reader uses, so that an entity spells here what it spells there;
/// the parser reads no file for an entity.
SvgContent judgeSvg(const QByteArray& svg, int depth)
{
    const std::optional<QByteArray> plain = plainSvg(svg);
    if (!plain)
        return SvgContent::Broken;
    if (depth > kDeepestSvg)
        return SvgContent::RefersToOthers;
    QXmlStreamReader xml(*plain);
    int inStyleSheet = 0;
    bool isSvg = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::ProcessingInstruction:
            if (xml.processingInstructionTarget() == u"xml-stylesheet")
                return SvgContent::RefersToOthers;
            break;
        case QXmlStreamReader::StartElement:
            isSvg = isSvg || xml.name() == u"svg";
            inStyleSheet += xml.name() == u"style";
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (!isOwnStyle(attribute.value())
                    || (attribute.name() == u"href" && !isOwnReference(attribute.value(), depth)))
                    return SvgContent::RefersToOthers;
            }
            break;
        case QXmlStreamReader::EndElement:
            inStyleSheet -= xml.name() == u"style";
            break;
        case QXmlStreamReader::Characters:
            if (inStyleSheet > 0 && !isOwnStyle(xml.text()))
                return SvgContent::RefersToOthers;
            break;
        default:
            break;
        }
    }
    return xml.hasError() || !isSvg ? SvgContent::Broken : SvgContent::Own;
}

/// The file, with filler behind its own bytes, for a reader to give itself away by reading on into it.
class PaddedFile : public QIODevice
{
public:
    explicit PaddedFile(QFile& file)
        : m_file(file)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size() + kFillerSize; }
    bool seek(qint64 position) override { return position <= size() && QIODevice::seek(position); }

protected:
    qint64 readData(char* data, qint64 length) override
    {
        const qint64 position = pos();
        const qint64 own = m_file.size();
        qint64 count = 0;
        if (position < own) {
            if (!m_file.seek(position))
                return -1;
            count = m_file.read(data, std::min(length, own - position));
            if (count < 0)
                return -1;
        }
        const qint64 at = position + count;
        if (const qint64 filler = std::min(length - count, size() - at); at >= own && filler > 0) {
            std::fill_n(data + count, filler, kFiller);
            count += filler;
        }
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile& m_file;
};

} // namespace

PictureFile::PictureFile(const QString& path)
    : m_file(openLocalFile(path, &m_kind))
    , m_suffix(QFileInfo(path).suffix().toLower().toLatin1())
{}

QByteArray PictureFile::contentFormat() const
{
    return m_file ? contentFormatOf(*m_file) : QByteArray();
}

QImage PictureFile::read(const QByteArray& format)
{
    return readScaled(format, {});
}

QImage PictureFile::readFitting(const QSize& size, const QByteArray& format)
{
    return readScaled(format, size);
}

bool PictureFile::endsTooEarly(const QByteArray& format) const
{
    if (!m_file || (format != "jpeg" && format != "bmp" && format != "gif"))
        return false;
    PaddedFile padded(*m_file);
    const int readAhead = format == "gif" ? kGifReadAhead : 0;
    return QImageReader(&padded, format).read().isNull() || padded.pos() > m_file->size() + readAhead;
}

QImage PictureFile::readScaled(const QByteArray& format, const QSize& within)
{
    m_tooLarge = false;
    m_refersToOthers = false;
    if (!m_file || !m_file->seek(0))
        return {};
    // A file beyond what any picture within the limit takes holds something else, which no reader is to
    // read to its end.
    if (const qint64 limit = allocationLimit(); limit > 0 && m_file->size() > limit) {
        m_tooLarge = true;
        return {};
    }
    // Qt reads a picture by its name in the format that its suffix names, unless its content shows another.
    const QByteArray named = format.isEmpty() ? m_suffix : format;
    if (isSvgFormat(named) || isSvgFormat(contentFormat()))
        return readSvg(within);
    if (!m_file->seek(0))
        return {};
    QImageReader reader(m_file.get(), named);
    return readWith(reader, within);
}

QImage PictureFile::readSvg(const QSize& within)
{
    // The reader is given the very text that was judged, which the file can no longer change.
    const QByteArray svg = m_file->seek(0) ? m_file->read(kLongestSvg + 1) : QByteArray();
    if (svg.size() > kLongestSvg) {
        m_tooLarge = true;
        return {};
    }
    // Packed, it may be broken, or unpack past the bound.
    std::optional<QByteArray> plain = plainSvg(svg);
    if (!plain)
        return {};
    switch (judgeSvg(*plain, 0)) {
    case SvgContent::Own:
        break;
    case SvgContent::RefersToOthers:
        m_refersToOthers = true;
        return {};
    case SvgContent::Broken:
        return {};
    }
    QBuffer buffer(&*plain);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    return readWith(reader, within);
}

QImage PictureFile::readWith(QImageReader& reader, const QSize& within)
{
    // The reader's own check of the size would warn, and says only that reading failed.
    if (isTooLarge(reader)) {
        m_tooLarge = true;
        return {};
    }
    if (!within.isValid())
        return reader.read();
    if (const QSize size = reader.canRead() ? reader.size() : QSize();
        size.isValid() && size.boundedTo(within) != size)
        reader.setScaledSize(size.scaled(within, Qt::KeepAspectRatio).expandedTo({1, 1}));
    return reader.read();
}
