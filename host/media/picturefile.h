#pragma once

#include "media/localfile.h"

#include <QImage>

/// A picture file, read through openLocalFile, so that a pipe or a device named like a picture is refused
/// at once instead of holding the reader up or filling the memory. A picture larger than Qt's readers
/// would hold is refused before any of it is decoded.
class KXMMEDIA_EXPORT PictureFile
{
public:
    explicit PictureFile(const QString& path);

    /// Regular when the file is open; else why not.
    FileKind kind() const { return m_kind; }
    /// Whether the last read refused the picture for its size.
    bool wasTooLarge() const { return m_tooLarge; }

    /// The format that the file's content shows; empty when none does.
    QByteArray contentFormat() const;
    /// The whole file, which, being a regular one, ends.
    QByteArray bytes() const;
    /// The picture in the format named, or else in the one that its content or the suffix of its name
    /// shows, as Qt reads a picture by its name. Null when it is no picture of that format, or is too large.
    QImage read(const QByteArray& format = {});
    /// The picture scaled down to fit within the size, read so where the format allows it.
    QImage readFitting(const QSize& size, const QByteArray& format = {});

private:
    QImage readScaled(const QByteArray& format, const QSize& within);

    FileKind m_kind = FileKind::Regular; ///< Before the file, which sets it.
    std::unique_ptr<QFile> m_file;       ///< Opened without its name, so the suffix is kept apart.
    QByteArray m_suffix;
    bool m_tooLarge = false;
};
