#include "media/picturefile.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

/// What a pixel takes when the reader does not say what it decodes to.
constexpr int kUsualBytesPerPixel = 4;

bool isTooLarge(const QImageReader& reader)
{
    // Some readers asked for the size of a file that is not theirs warn, where reading it would not.
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    const QImage::Format format = reader.imageFormat();
    // Some readers answer with no format of the list when the file is broken.
    const bool known = format > QImage::Format_Invalid && format < QImage::NImageFormats;
    // Readers decode pictures of fewer bits to a byte a pixel.
    const qint64 bytesPerPixel =
        known ? std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8) : kUsualBytesPerPixel;
    return limit > 0 && size.isValid() && qint64(size.width()) * size.height() * bytesPerPixel > limit;
}

} // namespace

PictureFile::PictureFile(const QString& path)
    : m_file(openLocalFile(path, &m_kind))
    , m_suffix(QFileInfo(path).suffix().toLower().toLatin1())
{}

QByteArray PictureFile::contentFormat() const
{
    return m_file && m_file->seek(0) ? QImageReader::imageFormat(m_file.get()) : QByteArray();
}

QByteArray PictureFile::bytes() const
{
    return m_file && m_file->seek(0) ? m_file->readAll() : QByteArray();
}

QImage PictureFile::read(const QByteArray& format)
{
    return readScaled(format, {});
}

QImage PictureFile::readFitting(const QSize& size, const QByteArray& format)
{
    return readScaled(format, size);
}

QImage PictureFile::readScaled(const QByteArray& format, const QSize& within)
{
    m_tooLarge = false;
    if (!m_file || !m_file->seek(0))
        return {};
    // Qt reads a picture by its name in the format that its suffix names, unless its content shows another.
    QImageReader reader(m_file.get(), format.isEmpty() ? m_suffix : format);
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
