#pragma once

#include "media/localfile.h"

#include <QImage>

class QImageReader;

/// A picture file, read through openLocalFile, so that a pipe or a device named like a picture is refused
/// at once instead of holding the reader up or filling the memory. A picture larger than Qt's readers
/// would hold, or a file larger than any such picture, is refused before any of it is decoded. A picture
/// shows only what it holds: an SVG that refers to any other file is refused, since Qt's reader would open
/// that file by its name, past our opening, and draw it into the picture.
class KXMMEDIA_EXPORT PictureFile
{
public:
    explicit PictureFile(const QString& path);

    /// Regular when the file is open; else why not.
    FileKind kind() const { return m_kind; }
    /// Whether the last read refused the picture for its size.
    bool wasTooLarge() const { return m_tooLarge; }
    /// Whether the last read refused the picture for referring to other files.
    bool refersToOtherFiles() const { return m_refersToOthers; }

    /// The format that the file's content shows; empty when none does.
    QByteArray contentFormat() const;
    /// The picture in the format named, or else in the one that its content or the suffix of its name
    /// shows, as Qt reads a picture by its name. Null when it is no picture of that format, or is refused.
    QImage read(const QByteArray& format = {});
    /// The picture scaled down to fit within the size, read so where the format allows it.
    QImage readFitting(const QSize& size, const QByteArray& format = {});
    /// Whether the reader of the format takes the picture for whole only by making up what the file lacks,
    /// as the readers of JPEG, BMP and GIF do.
    bool endsTooEarly(const QByteArray& format) const;

private:
    QImage readScaled(const QByteArray& format, const QSize& within);
    QImage readSvg(const QSize& within);
    QImage readWith(QImageReader& reader, const QSize& within);

    FileKind m_kind = FileKind::Regular; ///< Before the file, which sets it.
    std::unique_ptr<QFile> m_file;       ///< Opened without its name, so the suffix is kept apart.
    QByteArray m_suffix;
    bool m_tooLarge = false;
    bool m_refersToOthers = false;
};
