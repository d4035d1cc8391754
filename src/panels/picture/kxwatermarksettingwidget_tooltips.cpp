#include "panels/picture/kxwatermarksettingwidget.h"

#include "media/picturefile.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>

#include <map>

namespace {

constexpr QSize kLargestThumbnail(300, 300);
constexpr std::size_t kKeptThumbnails = 32;

QSize thumbnailSize(const QSize& picture)
{
    if (picture.height() == 0 || picture.boundedTo(kLargestThumbnail) == picture)
        return picture;
    return picture.scaled(kLargestThumbnail, Qt::KeepAspectRatio).expandedTo({1, 1});
}

/// The picture as a location that holds it, for the tool tip. Naming the file there instead would have the
/// tool tip read it by its name, which may have come to name a pipe or a device; empty when it cannot be
/// read.
QString thumbnailLocation(const QString& path)
{
    struct Thumbnail
    {
        QDateTime modified;
        QString location;
    };
    // The list is built again on many notices, and would read each picture every time.
    static std::map<QString, Thumbnail> made;
    const QDateTime modified = QFileInfo(path).lastModified();
    if (const auto known = made.find(path); known != made.end() && known->second.modified == modified)
        return known->second.location;

    QByteArray encoded;
    QBuffer buffer(&encoded);
    const QImage picture = PictureFile(path).readFitting(kLargestThumbnail);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        encoded.clear();
    const QString location =
        encoded.isEmpty() ? QString() : "data:image/png;base64," + QString::fromLatin1(encoded.toBase64());
    if (made.size() >= kKeptThumbnails)
        made.clear();
    made[path] = {modified, location};
    return location;
}

} // namespace

QString KxWatermarkSettingWidget::makeTextWatermarktooltop(const QString& text)
{
    return QString("%1:  <b>%2</b><br>%3:  <b>%4</b>")
        .arg(tr("Type"), tr("Text Watermark"), tr("Content"), text.toHtmlEscaped());
}

QString KxWatermarkSettingWidget::makeImageWatermarktooltip(const QString& url, int w, int h)
{
    const QSize thumbnail = thumbnailSize({w, h});
    const QString location = thumbnailLocation(url);
    const QString picture =
        location.isEmpty()
            ? QString()
            : QString(R"(<p align="center"><img src="%1" width=%2 height=%3></p><hr>)")
                  .arg(location, QString::number(thumbnail.width()), QString::number(thumbnail.height()));
    return picture
           + QString("%1: <b>%2</b><br><nobr>%3: <b>%4</b></nobr><br>%5: <b>%6 x %7")
                 .arg(tr("Type"), tr("Picture Watermark"), QString("URL"), url.toHtmlEscaped(),
                      tr("Original Size"), QString::number(w), QString::number(h));
}
