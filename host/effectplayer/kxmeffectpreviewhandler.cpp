/*
 * Turns the effect model into what the preview shows. needResize and frameResize offer the filters
 * that the model calls for, and postDraw paints over the frame, first the dimming and then the
 * overlays in the order in which the constructor added them. setItem has to supply a model first;
 * without one, or once it has been destroyed, there are no filters and nothing is painted.
 */
#include "effectplayer/kxmeffectpreviewhandler.h"

#include "effectplayer/kxmmappingutils.h"
#include "effectplayer/pictureeffects.h"
#include "effectplayer/subtitleoverlay.h"
#include "effectplayer/watermarkoverlay.h"

#include <QPainter>

namespace {

constexpr QColor kCroppedShade(0, 0, 0, 160);

void dimOutside(const QRect& area, QPainter& painter, const QRect& frameRect, const QSize& sourceSize)
{
    const auto toDisplay = [&](const QPoint& point) {
        return KxmMappingUtils::mapFromSrcToDispaly(sourceSize, frameRect, point);
    };
    const QPoint one(1, 1);
    // QRect's bottom right is the last pixel inside, so the point one beyond it is mapped and one
    // taken off again. At double size, 99 would map to 198 and lose a column; 100 maps to 200,
    // which gives 199.
    const QRect kept(toDisplay(area.topLeft()), toDisplay(area.bottomRight() + one) - one);
    // The rectangles of a region do not overlap, so the translucent shade falls on each pixel
    // once.
    for (const QRect& part : QRegion(frameRect) - kept)
        painter.fillRect(part, kCroppedShade);
}

} // namespace

KxmEffectPreviewHandler::KxmEffectPreviewHandler()
{
    m_overlays.push_back({EffectType::Watermark, std::make_unique<WatermarkOverlay>()});
    m_overlays.push_back({EffectType::Subtitle, std::make_unique<SubtitleOverlay>()});
}

KxmEffectPreviewHandler::~KxmEffectPreviewHandler() = default;

bool KxmEffectPreviewHandler::needResize(const QSize& /*sourceSize*/)
{
    return m_model;
}

QStringList KxmEffectPreviewHandler::frameResize(const QSize& pixelSize)
{
    return m_model ? effectFilters(*m_model, pixelSize) : QStringList();
}

void KxmEffectPreviewHandler::postDraw(QPainter* painter, const QRect& frameRect, const QSize& sourceSize)
{
    if (!m_model)
        return;
    dimOutside(keptArea(*m_model, sourceSize), *painter, frameRect, sourceSize);
    for (const Overlay& overlay : m_overlays)
        drawOverlay(overlay.type, painter, frameRect, sourceSize);
}

void KxmEffectPreviewHandler::drawOverlay(const QString& type, QPainter* painter, const QRect& frameRect,
                                          const QSize& sourceSize)
{
    const auto overlay = std::ranges::find(m_overlays, type, &Overlay::type);
    if (overlay == m_overlays.end() || !m_model || !m_model->isChecked(type, kTypeItem))
        return;
    // The renderer is asked for device pixels: at a ratio of 2, a frame 400 wide gets a picture
    // 800 wide, which is then drawn into the logical rectangle.
    const QSize pixelSize = frameRect.size() * painter->device()->devicePixelRatioF();
    const QPixmap picture = overlay->renderer->render({*m_model, sourceSize, pixelSize, overlayPosition()});
    if (!picture.isNull())
        painter->drawPixmap(frameRect, picture);
}

void KxmEffectPreviewHandler::setItem(KxEffectModel* model, const QVariantMap& sourceInfo)
{
    m_model = model;
    for (const Overlay& overlay : m_overlays)
        overlay.renderer->setItem(model, sourceInfo);
}
