#include "panels/picture/kxwatermarksettingwidget.h"

namespace {

constexpr QSize kLargestThumbnail(300, 300);

QSize thumbnailSize(const QSize& picture)
{
    if (picture.height() == 0 || picture.boundedTo(kLargestThumbnail) == picture)
        return picture;
    return picture.scaled(kLargestThumbnail, Qt::KeepAspectRatio).expandedTo({1, 1});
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
    const QString escapedUrl = url.toHtmlEscaped();
    return QString(R"(<p align="center"><img src="%1" width=%2 height=%3></p><hr>)"
                   "%4: <b>%5</b><br><nobr>%6: <b>%7</b></nobr><br>%8: <b>%9 x %10")
        .arg(escapedUrl, QString::number(thumbnail.width()), QString::number(thumbnail.height()), tr("Type"),
             tr("Picture Watermark"), QString("URL"), escapedUrl, tr("Original Size"), QString::number(w),
             QString::number(h));
}
