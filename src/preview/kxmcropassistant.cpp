/*
 * Turns mouse, key and wheel input into crop areas and keeps them in the model. A gesture reads
 * the current area with cropRect, lets CropGestures compute a new one in source pixels, and writes
 * it with storeArea; drags of the handles pass setCropData first. drawHelpLine hands the current
 * geometry to the base class and sets m_handleRect, which hitTest reads, so a part can be hit only
 * after a draw. m_pressSnapshot holds the area from the start of a gesture, as the fixed reference
 * for ratio and centre.
 */
#include "preview/kxmcropassistant.h"

#include "framework/base/cropgeometry.h"
#include "framework/base/preferences.h"

#include <QMouseEvent>
#include <QPainter>

using namespace CropGeometry;
using namespace CropGestures;

namespace {

constexpr char kBandLineColorKey[] = "virtualline_color";
constexpr int kWidestPen = 4;

/// The size of an area whose sides are not set.
QSize fullArea(const QSize& frame, int rotation)
{
    return isSideways(rotation) ? sidewaysPicture(frame).size().transposed() : frame;
}

QPoint nearestInside(const QRect& rect, const QPoint& point)
{
    return {std::clamp(point.x(), rect.left(), rect.right()),
            std::clamp(point.y(), rect.top(), rect.bottom())};
}

} // namespace

KxmCropAssistant::KxmCropAssistant(QWidget* widget, QObject* parent)
    : KxmEffectEditAssistant(widget, parent)
{
    getVirtualCropLineColor();
}

void KxmCropAssistant::getVirtualCropLineColor()
{
    m_bandLineColor = skinColor(kBandLineColorKey, m_bandLineColor);
}

bool KxmCropAssistant::AssistantCanuse()
{
    return isSwitchedOn(EffectType::Crop);
}

void KxmCropAssistant::modelAttached()
{
    m_bandActive = false;
    m_bandRect = {};
    if (model())
        m_minimumSize = {stored(CropKey::MinWidth).toInt(), stored(CropKey::MinHeight).toInt()};
}

QVariant KxmCropAssistant::stored(const char* key) const
{
    // Without a model this is an invalid QVariant, which reads as 0 or false. store has no such
    // check, so its callers need a model.
    return model() ? model()->data(key, EffectType::Crop, kTypeItem) : QVariant();
}

void KxmCropAssistant::store(const char* key, int value)
{
    model()->setData(key, value, EffectType::Crop, kTypeItem);
}

bool KxmCropAssistant::hasPicture() const
{
    return model() && !m_sourceSize.isEmpty() && !m_frameRect.isEmpty();
}

int KxmCropAssistant::rotation() const
{
    return isComparingPreview() ? 0 : stored(CropKey::Rotation).toInt();
}

QRect KxmCropAssistant::cropRect(const QSize& size)
{
    const QSize full = fullArea(size, rotation());
    const int width = stored(CropKey::Width).toInt();
    const int height = stored(CropKey::Height).toInt();
    // A stored side of 0 means not set: 0 by 0 in an upright frame of 640 by 480 gives the whole
    // frame.
    QRect area(stored(CropKey::Left).toInt(), stored(CropKey::Top).toInt(), width != 0 ? width : full.width(),
               height != 0 ? height : full.height());

    // Reading also writes here. After a change of ratio the area is centred on the one before: if
    // that was 200 by 200 at (100, 100), its centre is at 199, and a new size of 100 by 50 gives
    // Left 150 and Top 175.
    const QRect beforeFit = stored(CropKey::AreaBeforeFit).toRect();
    if (stored(CropKey::RatioChange).toBool() && beforeFit.isValid()) {
        area.moveCenter(beforeFit.center());
        // Told of a new corner, the panel would limit a size that it has only half written.
        const QSignalBlocker silence(model());
        store(CropKey::Left, area.left());
        store(CropKey::Top, area.top());
    }
    return area;
}

void KxmCropAssistant::slotEffectDataChanged(const QString& type, const QString& key, const QVariant&, int)
{
    // cropRect is called for its side effect, the new corner after a change of ratio. It stores
    // with signals blocked, so this slot is not entered again from there.
    if (type == EffectType::Crop && (key == CropKey::Width || key == CropKey::Height))
        cropRect(m_sourceSize);
}

double KxmCropAssistant::getRatio() const
{
    const QString name = stored(CropKey::AspectRatio).toString();
    // Taken from the snapshot and not from the current area, so truncation in one step does not
    // shift the ratio for the next.
    if (name == CropRatio::Area)
        return ratioOf(m_pressSnapshot.size());
    const int angle = rotation();
    return turnedRatio(fixedRatio(name, fullArea(m_sourceSize, angle)).value_or(1), angle);
}

Limits KxmCropAssistant::limits() const
{
    const bool keep = stored(CropKey::KeepAspectRatio).toBool();
    return {m_sourceSize, smallestSize(m_minimumSize, m_sourceSize),
            keep ? std::optional(getRatio()) : std::nullopt};
}

void KxmCropAssistant::mousePressEvent(QMouseEvent* event)
{
    // Set before the base class sees the press, since the drag that follows takes its centre and
    // ratio from it.
    m_pressSnapshot = cropRect(m_sourceSize);
    if (!(event->buttons() & Qt::RightButton))
        return KxmEffectEditAssistant::mousePressEvent(event);
    m_bandActive = true;
    m_bandStart = m_bandEnd = event->pos();
    setCursor(Qt::CrossCursor);
}

void KxmCropAssistant::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::RightButton))
        return KxmEffectEditAssistant::mouseMoveEvent(event);
    m_bandEnd = event->pos();
    getVirtualCropArea(m_frameRect);
}

void KxmCropAssistant::mouseReleaseEvent(QMouseEvent* event)
{
    KxmEffectEditAssistant::mouseReleaseEvent(event);
    // The area was already stored while the band was dragged; releasing just removes the band and
    // brings the handles back.
    if (!std::exchange(m_bandActive, false))
        return;
    m_bandRect = {};
    setCursor(Qt::ArrowCursor);
    updateWidget();
}

void KxmCropAssistant::keyPressEvent(QKeyEvent* event)
{
    KxmEffectEditAssistant::keyPressEvent(event);
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)
        processCropAreaZoom(event->key() == Qt::Key_Plus);
}

void KxmCropAssistant::eventProcess(QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return;
    if (const int step = wheelStep(static_cast<QWheelEvent*>(event)->angleDelta()))
        processCropAreaZoom(step > 0);
}

QString KxmCropAssistant::hitTest(const QPoint& pos)
{
    const char* part = partAt(m_handleRect, pos);
    return part ? part : kHitNone;
}

void KxmCropAssistant::slotHitposChanged(const QString& hitPos)
{
    setCursor(cursorOf(hitPos));
}

void KxmCropAssistant::slotPosChanged(const QString& hitPos, int xOffset, int yOffset, QEvent* event)
{
    const QPoint offset = sourceOffset(xOffset, yOffset);
    if (!hasPicture() || offset.isNull())
        return;
    const QRect area = cropRect(m_sourceSize);
    const bool byKey = event && event->type() == QEvent::KeyPress;

    // The last branch is for corners, but a middle handle dragged along its own edge lands there
    // too; withCornerDragged then finds just one edge and returns the area as it is.
    if (byKey || hitPos == Hit::Center || hitPos == Hit::Inside)
        setCropData(processCropAreaMove(offset.x(), offset.y(), area));
    else if ((hitPos == Hit::Top || hitPos == Hit::Bottom) && offset.y() != 0)
        setCropData(processHeightChanged(offset.y(), area, hitPos == Hit::Top));
    else if ((hitPos == Hit::Left || hitPos == Hit::Right) && offset.x() != 0)
        setCropData(processWidthChanged(offset.x(), area, hitPos == Hit::Left));
    else
        setCropData(processWidthAndHeightChanged(offset.x(), offset.y(), area, hitPos));
}

QRect KxmCropAssistant::processCropAreaMove(int dx, int dy, const QRect& rect) const
{
    return moved(rect, {dx, dy}, m_sourceSize, isSideways(rotation()));
}

QRect KxmCropAssistant::processWidthChanged(int delta, const QRect& rect, bool leftEdge) const
{
    // The centre of the snapshot stays fixed for the whole drag, so rounding cannot make the area
    // wander.
    return withWidthDragged(rect, delta, leftEdge, m_pressSnapshot.center(), limits());
}

QRect KxmCropAssistant::processHeightChanged(int delta, const QRect& rect, bool topEdge) const
{
    return withHeightDragged(rect, delta, topEdge, m_pressSnapshot.center(), limits());
}

QRect KxmCropAssistant::processWidthAndHeightChanged(int dx, int dy, const QRect& rect,
                                                     const QString& hitPos) const
{
    return withCornerDragged(rect, {dx, dy}, edgesOf(hitPos), limits());
}

void KxmCropAssistant::processCropAreaZoom(bool zoomIn)
{
    if (!hasPicture())
        return;
    const QRect area = cropRect(m_sourceSize);
    // A run of steps shares one snapshot, taken when the area is not the one the last step left.
    // Otherwise each step would take its ratio from a truncated size.
    if (area != m_zoomedArea)
        m_pressSnapshot = area;
    storeArea(zoomed(area, zoomIn, limits()));
    m_zoomedArea = cropRect(m_sourceSize);
}

void KxmCropAssistant::setCropData(const QRect& rect)
{
    // An area over a limit is dropped as a whole, not trimmed, so the last allowed one stays.
    if (limits().allow(rect))
        storeArea(rect);
}

void KxmCropAssistant::storeArea(const QRect& area)
{
    // The panel answers each write by limiting the size, so the stored area is read again every time.
    const auto storePart = [this](const char* key, const QRect& wanted, int (QRect::*part)() const) {
        if ((wanted.*part)() != (cropRect(m_sourceSize).*part)())
            store(key, (wanted.*part)());
    };
    // The corner goes before the size. From Left 400 and Width 200 to 100 and 500 in a frame of
    // 640, a width written first would be limited at the old corner, where 240 fit.
    storePart(CropKey::Top, area, &QRect::top);
    storePart(CropKey::Left, area, &QRect::left);
    storePart(CropKey::Width, area, &QRect::width);
    storePart(CropKey::Height, area, &QRect::height);

    // It also raises a small area to the minimum size, which may take it over the frame's edge.
    const QRect inside = pushedInside(cropRect(m_sourceSize), m_sourceSize);
    storePart(CropKey::Top, inside, &QRect::top);
    storePart(CropKey::Left, inside, &QRect::left);
}

void KxmCropAssistant::getVirtualCropArea(const QRect& frameRect)
{
    if (!m_bandActive || !hasPicture())
        return;
    // The press may lie beside the picture, so both points are moved to its nearest pixel. A band
    // that is just a line changes nothing, and the last one stays.
    m_bandStart = nearestInside(frameRect, m_bandStart);
    if (const auto band = bandBetween(m_bandStart, nearestInside(frameRect, m_bandEnd), limits().ratio)) {
        m_bandRect = *band;
        applayVirtualCrop();
        updateWidget();
    }
}

void KxmCropAssistant::applayVirtualCrop()
{
    storeArea({toSource(m_bandRect.topLeft()), toSource(m_bandRect.bottomRight())});
}

void KxmCropAssistant::drawHelpLine(QPainter* painter, const QSize& sourceSize, const QRect& frameRect)
{
    // This comes first because toDisplay below and the next mouse events need the mapping of this
    // frame.
    updateMappingInfo(frameRect, sourceSize);
    painter->save();
    if (m_bandActive) {
        drawVirtualCropLine(painter, sourceSize, frameRect);
    } else if (sourceSize.isEmpty()) {
        // An invalid rectangle makes partAt find nothing, so no handle can be grabbed without a
        // picture.
        m_handleRect = {};
    } else {
        m_handleRect = handleRectAround(toDisplay(cropRect(sourceSize)));
        const int side = std::min(m_handleRect.width(), m_handleRect.height());
        painter->setPen(QPen(m_helpLineColor, std::min(helpLineWidth(side), kWidestPen)));
        // The handles lie just outside the area, for which a picture that fills the surface leaves no room.
        for (const QLine& line : handleLines(m_handleRect & painter->window()))
            painter->drawLine(line);
    }
    painter->restore();
}

void KxmCropAssistant::drawVirtualCropLine(QPainter* painter, const QSize& /*sourceSize*/,
                                           const QRect& /*frameRect*/) const
{
    if (!m_bandRect.isValid())
        return;
    painter->setPen(QPen(m_bandLineColor, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    // drawRect paints its right and bottom lines one pixel past the size, hence the -1: a band
    // from 10 to 110 gets its right line on 110. A left edge at 0 moves one pixel in.
    painter->drawRect(m_bandRect.adjusted(m_bandRect.left() == 0 ? 1 : 0, 0, -1, -1));
}
