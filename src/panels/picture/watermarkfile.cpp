#include "panels/picture/watermarkfile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace {

constexpr int kGifReadAhead = 4096;
constexpr int kFillerSize = 2 * kGifReadAhead;
constexpr char kFiller = '\xff'; ///< Ends the picture in none of the formats.

/// The readers of three formats make up what a file lacks, and report success. With filler behind the
/// file's own bytes, they give themselves away by reading on into it.
bool endsTooEarly(const QString& path, const QByteArray& format)
{
    if (format != "jpeg" && format != "bmp" && format != "gif")
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QBuffer padded;
    padded.setData(file.readAll().append(kFillerSize, kFiller));
    const int readAhead = format == "gif" ? kGifReadAhead : 0;
    return QImageReader(&padded, format).read().isNull() || padded.pos() > file.size() + readAhead;
}

} // namespace

std::optional<WatermarkFile> WatermarkFile::examine(const QString& path)
{
    const QByteArray recognized = QImageReader::imageFormat(path);
    QImage image;
    if (image.load(path) && !endsTooEarly(path, recognized))
        return WatermarkFile{image.size(), {}};

    // These cannot be mistaken, so the file is broken, even if a more lenient reader would take it.
    if (QByteArrayList{"bmp", "gif", "jpeg", "png", "tiff"}.contains(recognized))
        return std::nullopt;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        if (image.load(path, format.constData()))
            return WatermarkFile{image.size(), QString::fromLatin1(format)};
    }
    return std::nullopt;
}
