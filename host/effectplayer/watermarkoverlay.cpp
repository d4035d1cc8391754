/*
 * Draws the checked watermarks into one layer of the screen's size and repeats that only when
 * something it depends on has changed. render collects the rows' values and the two sizes, and
 * refreshPicture looks at each file's time; if all are as before, the old layer is returned.
 * refreshPicture has to run before drawLayer, because drawPicture fetches the picture with at,
 * which throws for a missing key.
 */
#include "effectplayer/watermarkoverlay.h"

#include "media/picturefile.h"

#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kInvisible = 100; ///< The transparency is a percentage.

bool isText(const KxEffectItemData& row)
{
    return row.data(WatermarkKey::IsText).toBool();
}

void drawText(QPainter& painter, const KxEffectItemData& row)
{
    const WatermarkText layout(row);
    painter.setFont(layout.font);
    painter.setPen(row.data(WatermarkKey::FontColor).value<QColor>());
    // drawText takes the start of the baseline. The shift puts the upper left corner of the bounds
    // at the watermark's position instead.
    painter.drawText(-layout.bounds.topLeft(), layout.text);
}

int halvedDownTo(int length, double least)
{
    // A length of 4000 for at least 900 gives 2000, then 1000, and stops, as 1000 is below 1800.
    // The bound of 1 ends the loop when least is 0.
    while (length >= 2 * std::max(std::ceil(least), 1.0))
        length /= 2;
    return length;
}

} // namespace

void WatermarkOverlay::setItem(KxEffectModel* model, const QVariantMap& /*sourceInfo*/)
{
    m_textSizer.setModel(model);
}

QPixmap WatermarkOverlay::render(const OverlayRequest& request)
{
    std::erase_if(m_pictures, [&](const auto& entry) {
        return !request.model.haveSameItem(EffectType::Watermark, WatermarkKey::ImageUrl, entry.first);
    });

    QList<const KxEffectItemData*> bottomToTop;
    // The position is left out, so playing on does not cause another drawing.
    QVariantList inputs{request.sourceSize, request.pixelSize};
    bool filesChanged = false;
    for (int index = 0; index < request.model.childCount(EffectType::Watermark); ++index) {
        const KxEffectItemData* row = request.model.getDataItem(EffectType::Watermark, index);
        if (!row->isChecked() || row->data(WatermarkKey::Ignore).toBool())
            continue;
        bottomToTop.prepend(row);
        inputs << row->values();
        // Unlike a short-circuiting ||, this calls refreshPicture for the remaining rows even once
        // a change is known.
        if (!isText(*row))
            filesChanged |= refreshPicture(*row);
    }

    if (filesChanged || inputs != m_layerInputs) {
        m_layer = drawLayer(bottomToTop, request);
        m_layerInputs = inputs;
    }
    return m_layer;
}

bool WatermarkOverlay::refreshPicture(const KxEffectItemData& row)
{
    const QFileInfo file(row.data(WatermarkKey::ImageUrl).toString());
    const QDateTime modified = file.isFile() ? file.lastModified() : QDateTime();
    // A new entry has a null time, which equals that of a missing file: such a file is not read,
    // and its image stays null.
    Picture& picture = m_pictures[row.data(WatermarkKey::ImageUrl).toString()];
    if (picture.modified == modified)
        return false;

    // The stored name may have come to name a pipe or a device since the picture was chosen.
    picture = {
        modified, PictureFile(file.filePath()).read(row.data(WatermarkKey::ImageFormat).toByteArray()), {}};
    if (!picture.image.isNull())
        picture.image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return true;
}

QPixmap WatermarkOverlay::drawLayer(const QList<const KxEffectItemData*>& rows, const OverlayRequest& request)
{
    if (rows.isEmpty() || request.sourceSize.isEmpty() || request.pixelSize.isEmpty())
        return {};

    QPixmap layer(request.pixelSize);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Lets the rows be drawn in source pixels: with a source of 1920x1080 on a layer of 960x540, a
    // position of 100 lands at 50.
    painter.setWindow({QPoint(), request.sourceSize});
    for (const KxEffectItemData* row : rows) {
        painter.setTransform(QTransform::fromTranslate(row->data(WatermarkKey::HPosition).toInt(),
                                                       row->data(WatermarkKey::VPosition).toInt()));
        painter.setOpacity(1 - row->data(WatermarkKey::Transparency).toInt() / kInvisible);
        if (isText(*row))
            drawText(painter, *row);
        else
            drawPicture(painter, *row);
    }
    return layer;
}

void WatermarkOverlay::drawPicture(QPainter& painter, const KxEffectItemData& row)
{
    const QRectF target(0, 0, row.data(WatermarkKey::Width).toInt(), row.data(WatermarkKey::Height).toInt());
    Picture& picture = m_pictures.at(row.data(WatermarkKey::ImageUrl).toString());
    // combinedTransform includes the window, so the size is in the layer's pixels.
    if (!picture.image.isNull() && !target.isEmpty())
        painter.drawImage(target, picture.reducedFor(painter.combinedTransform().mapRect(target).size()));
}

/// A painter shrinks an image quickly, but well only down to half its size. Scaling a photograph to the
/// exact size instead would stall every step of a drag that resizes it.
const QImage& WatermarkOverlay::Picture::reducedFor(const QSizeF& drawnSize)
{
    // Each side is halved on its own, and drawImage stretches the result to the target. While a
    // drag keeps the drawn width above 500 and up to 1000, a width of 4000 is reduced to 1000 each
    // time, so the kept reduction can serve again.
    const QSize size(halvedDownTo(image.width(), drawnSize.width()),
                     halvedDownTo(image.height(), drawnSize.height()));
    QImage& reduced = reductions[{size.width(), size.height()}];
    if (reduced.isNull())
        reduced = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return reduced;
}
