#include "effectplayer/watermarkoverlay.h"

#include "effectplayer/watermarktext.h"

#include <QFileInfo>
#include <QPainter>

namespace {

constexpr double kInvisible = 100; ///< The transparency is a percentage.

void drawText(QPainter& painter, const KxEffectItemData& row)
{
    const WatermarkText layout(row);
    painter.setFont(layout.font);
    painter.setPen(row.data(WatermarkKey::FontColor).value<QColor>());
    painter.drawText(-layout.bounds.topLeft(), layout.text);
}

int halvedDownTo(int length, double least)
{
    while (length / 2 >= std::max(least, 1.0))
        length /= 2;
    return length;
}

} // namespace

void WatermarkOverlay::draw(QPainter& painter, const KxEffectModel& model, const QSize& sourceSize,
                            const QRect& frameRect)
{
    std::erase_if(m_pictures, [&](const auto& entry) {
        return !model.haveSameItem(EffectType::Watermark, WatermarkKey::ImageUrl, entry.first);
    });
    if (!model.isChecked(EffectType::Watermark, kTypeItem) || sourceSize.isEmpty())
        return;

    for (int index = model.childCount(EffectType::Watermark) - 1; index >= 0; --index) {
        const KxEffectItemData& row = *model.getDataItem(EffectType::Watermark, index);
        if (!row.isChecked() || row.data(WatermarkKey::Ignore).toBool())
            continue;

        painter.save();
        painter.setClipRect(frameRect, Qt::IntersectClip);
        painter.translate(frameRect.topLeft());
        painter.scale(double(frameRect.width()) / sourceSize.width(),
                      double(frameRect.height()) / sourceSize.height());
        painter.translate(row.data(WatermarkKey::HPosition).toInt(), row.data(WatermarkKey::VPosition).toInt());
        painter.setOpacity(1 - row.data(WatermarkKey::Transparency).toInt() / kInvisible);
        if (row.data(WatermarkKey::IsText).toBool())
            drawText(painter, row);
        else
            drawPicture(painter, row);
        painter.restore();
    }
}

void WatermarkOverlay::drawPicture(QPainter& painter, const KxEffectItemData& row)
{
    const QRectF target(0, 0, row.data(WatermarkKey::Width).toInt(), row.data(WatermarkKey::Height).toInt());
    Picture& picture = pictureOf(row);
    if (picture.image.isNull() || target.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture.reducedFor(painter.deviceTransform().mapRect(target).size()));
}

WatermarkOverlay::Picture& WatermarkOverlay::pictureOf(const KxEffectItemData& row)
{
    const QString path = row.data(WatermarkKey::ImageUrl).toString();
    const QFileInfo file(path);
    const QDateTime modified = file.isFile() ? file.lastModified() : QDateTime();

    Picture& picture = m_pictures[path];
    if (picture.modified != modified) {
        const QByteArray format = row.data(WatermarkKey::ImageFormat).toByteArray();
        picture = {modified, {}, {}};
        if (file.isFile() && picture.image.load(path, format.isEmpty() ? nullptr : format.constData()))
            picture.image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return picture;
}

/// A painter shrinks an image quickly, but well only down to half its size. Scaling a photograph to the
/// exact size instead would stall every step of a drag that resizes it.
const QImage& WatermarkOverlay::Picture::reducedFor(const QSizeF& drawnSize)
{
    const QSize size(halvedDownTo(image.width(), drawnSize.width()),
                     halvedDownTo(image.height(), drawnSize.height()));
    QImage& reduced = reductions[{size.width(), size.height()}];
    if (reduced.isNull())
        reduced = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return reduced;
}
