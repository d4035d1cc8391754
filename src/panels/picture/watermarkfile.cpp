#include "panels/picture/watermarkfile.h"

#include "media/picturefile.h"

#include <QBuffer>
#include <QImageReader>

namespace {

constexpr int kGifReadAhead = 4096;
constexpr int kFillerSize = 2 * kGifReadAhead;
constexpr char kFiller = '\xff'; ///< Ends the picture in none of the formats.

/// The readers of three formats make up what a file lacks, and report success. With filler behind the
/// file's own bytes, they give themselves away by reading on into it.
bool endsTooEarly(const PictureFile& file, const QByteArray& format)
{
    if (format != "jpeg" && format != "bmp" && format != "gif")
        return false;

    const QByteArray bytes = file.bytes();
    QBuffer padded;
    padded.setData(QByteArray(bytes).append(kFillerSize, kFiller));
    const int readAhead = format == "gif" ? kGifReadAhead : 0;
    return QImageReader(&padded, format).read().isNull() || padded.pos() > bytes.size() + readAhead;
}

WatermarkFile refused(const PictureFile& file)
{
    using enum WatermarkFile::Refusal;
    return {{},
            {},
            file.kind() != FileKind::Regular ? NoRegularFile
            : file.wasTooLarge()             ? TooLarge
                                             : NoPicture,
            file.kind()};
}

} // namespace

WatermarkFile WatermarkFile::examine(const QString& path)
{
    PictureFile file(path);
    if (file.kind() != FileKind::Regular)
        return refused(file);

    const QByteArray recognized = file.contentFormat();
    if (const QImage image = file.read(); !image.isNull() && !endsTooEarly(file, recognized))
        return {image.size(), {}};
    // These cannot be mistaken, so the file is broken or too large, even if a more lenient reader would
    // take it.
    if (file.wasTooLarge() || QByteArrayList{"bmp", "gif", "jpeg", "png", "tiff"}.contains(recognized))
        return refused(file);
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        if (const QImage image = file.read(format); !image.isNull())
            return {image.size(), QString::fromLatin1(format)};
        if (file.wasTooLarge())
            break;
    }
    return refused(file);
}
