/*
 * Keeps a horizontal line at the height of one subtitle track and writes its moves back into the
 * model. Notices from the model choose the track in m_trackRow and refresh m_customStyle, which
 * decides whether the line is drawn. Drawing records the mapping with which hitTest and
 * slotPosChanged later convert between surface and source pixels.
 */
#include "preview/kxmsubtitleassistant.h"

#include <QEvent>
#include <QPainter>

using EffectType::Subtitle;

namespace {

constexpr int kGrabDistance = 5;

} // namespace

KxmSubtitleAssistant::KxmSubtitleAssistant(QWidget* widget, QObject* parent)
    : KxmEffectEditAssistant(widget, parent)
{
    connect(this, &KxmEffectEditAssistant::modelChanged, this, &KxmSubtitleAssistant::slotModelChanged);
}

bool KxmSubtitleAssistant::AssistantCanuse()
{
    return isSwitchedOn(Subtitle);
}

int KxmSubtitleAssistant::getValidSubtitle() const
{
    return model() ? model()->getItemIndexByKeyValue(Subtitle, ItemKey::SelectState, true) : -1;
}

bool KxmSubtitleAssistant::getCustomStyleSubtitle() const
{
    const int row = getValidSubtitle();
    return row != -1 && model()->data(SubtitleKey::UseCustomStyle, Subtitle, row).toBool();
}

bool KxmSubtitleAssistant::hasTrack() const
{
    // m_trackRow is a mere number and can outlast its row, so the model is asked as well.
    // position() and the writes in slotPosChanged rely on this check.
    return m_trackRow != -1 && model() && model()->getDataItem(Subtitle, m_trackRow);
}

QPoint KxmSubtitleAssistant::position() const
{
    return {model()->data(SubtitleKey::HPosition, Subtitle, m_trackRow).toInt(),
            model()->data(SubtitleKey::VPosition, Subtitle, m_trackRow).toInt()};
}

void KxmSubtitleAssistant::slotModelChanged(KxEffectModel* /*oldModel*/, KxEffectModel* /*newModel*/)
{
    m_trackRow = getValidSubtitle();
    m_customStyle = getCustomStyleSubtitle();
}

void KxmSubtitleAssistant::slotEffectDataChanged(const QString& type, const QString& key, const QVariant& val,
                                                 int pos)
{
    if (type != Subtitle)
        return;
    // A newly selected row becomes the tracked one, even if an earlier row is selected too. A
    // notice for the whole type names no row, so the first selected one is taken.
    if (key == ItemKey::SelectState && val.toBool())
        m_trackRow = pos != kTypeItem ? pos : getValidSubtitle();
    else if (key == Notice::ItemDelete || (key == ItemKey::SelectState && pos == m_trackRow))
        m_trackRow = getValidSubtitle();
    m_customStyle = getCustomStyleSubtitle();
}

void KxmSubtitleAssistant::mousePressEvent(QMouseEvent* event)
{
    KxmEffectEditAssistant::mousePressEvent(event);
    m_customStyle = getCustomStyleSubtitle();
    updateWidget();
}

void KxmSubtitleAssistant::drawHelpLine(QPainter* painter, const QSize& sourceSize, const QRect& frameRect)
{
    // Comes before the early return, because hitTest needs the mapping even while no line is
    // drawn.
    updateMappingInfo(frameRect, sourceSize);
    if (!m_customStyle || !hasTrack() || !m_widget)
        return;
    const int y = toDisplay(position()).y();
    painter->save();
    painter->setPen(QPen(m_helpLineColor, helpLineWidth(frameRect.width())));
    painter->drawLine(0, y, m_widget->width(), y);
    painter->restore();
}

QString KxmSubtitleAssistant::hitTest(const QPoint& pos)
{
    // Only the height counts, so the line can be grabbed along its whole length.
    return hasTrack() && std::abs(toDisplay(position()).y() - pos.y()) <= kGrabDistance ? kHitLine : kHitNone;
}

void KxmSubtitleAssistant::slotHitposChanged(const QString& hitPos)
{
    setCursor(hitPos == kHitLine ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void KxmSubtitleAssistant::slotPosChanged(const QString& hitPos, int /*xOffset*/, int yOffset, QEvent* event)
{
    const bool byKey = event && event->type() == QEvent::KeyPress;
    // Before the first frame there is no height to keep the subtitle within.
    if (!hasTrack() || m_sourceSize.isEmpty() || (!byKey && hitPos == kHitNone))
        return;
    const QPoint old = position();
    // The source height itself is allowed: at 1070 in a picture of 1080, a step of 20 ends at
    // 1080. Left and Right arrive with a yOffset of 0 and so add nothing.
    const int y = std::clamp(old.y() + sourceOffset(0, yOffset).y(), 0, m_sourceSize.height());
    model()->setData(SubtitleKey::HPosition, old.x(), Subtitle, m_trackRow);
    model()->setData(SubtitleKey::VPosition, y, Subtitle, m_trackRow);
}
