/*
 * Decides whether a file can serve as a picture watermark by reading it, and returns either its
 * size in pixels or the reason for refusal. Contents of a well-known format get one attempt;
 * others are tried with each reader that Qt offers.
 */
#include "panels/picture/watermarkfile.h"

#include "media/picturefile.h"

#include <QImageReader>

namespace {

WatermarkFile refused(const PictureFile& file)
{
    using enum WatermarkFile::Refusal;
    // The first cause that holds is reported, so NoPicture remains for files with no other cause.
    return {{},
            {},
            file.kind() != FileKind::Regular ? NoRegularFile
            : file.wasTooLarge()             ? TooLarge
            : file.refersToOtherFiles()      ? RefersToOtherFiles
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
    if (const QImage image = file.read(); !image.isNull() && !file.endsTooEarly(recognized))
        return {image.size(), {}};
    // These cannot be mistaken, so the file is broken or too large, even if a more lenient reader would
    // take it.
    if (file.wasTooLarge() || file.refersToOtherFiles()
        || QByteArrayList{"bmp", "gif", "jpeg", "png", "tiff"}.contains(recognized))
        return refused(file);
    // The first reader that yields an image wins, and its name is returned with the size.
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        if (const QImage image = file.read(format); !image.isNull())
            return {image.size(), QString::fromLatin1(format)};
        if (file.wasTooLarge())
            break;
    }
    return refused(file);
}
