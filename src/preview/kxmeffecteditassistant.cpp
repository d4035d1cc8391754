/*
 * Turns the mouse and key input of one surface into posChanged and hitposChanged, and the
 * constructor connects both to virtual slots, so a derived class reacts by overriding them. A
 * press fixes the grabbed part in m_hitPos, moves with the left button held report steps for that
 * part, and a release or a hover looks for the part anew. The conversions between surface and
 * source pixels use the frame and source size last given to updateMappingInfo, so their results
 * are only as fresh as the last drawing. setModel drops that state when one model replaces
 * another.
 */
#include "preview/kxmeffecteditassistant.h"

#include "effectplayer/kxmmappingutils.h"
#include "foundation/kxapplication.h"

#include <QKeyEvent>

namespace {

constexpr char kHelpLineColorKey[] = "helpline_color";
constexpr int kPageStep = 5;
constexpr double kLengthPerPenPixel = 600;

// A null offset means that the key moves nothing, and keyPressEvent then sends no signal.
QPoint offsetOfKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return {-1, 0};
    case Qt::Key_Right:
        return {1, 0};
    case Qt::Key_Up:
        return {0, -1};
    case Qt::Key_Down:
        return {0, 1};
    case Qt::Key_PageUp:
        return {0, -kPageStep};
    case Qt::Key_PageDown:
        return {0, kPageStep};
    default:
        return {};
    }
}

// Where the picture is shown enlarged, a small step can map to 0 source pixels and the part would
// seem stuck. The sign of the surface offset then decides: a source offset of 0 with a display
// offset of -3 gives -1, while a display offset of 0 stays 0.
int atLeastOne(int sourceOffset, int displayOffset)
{
    return sourceOffset != 0 ? sourceOffset : std::clamp(displayOffset, -1, 1);
}

} // namespace

KxmEffectEditAssistant::KxmEffectEditAssistant(QWidget* widget, QObject* parent)
    : QObject(parent)
    , m_widget(widget)
{
    if (m_widget)
        m_widget->setMouseTracking(true);
    getColorFromIni();
    connect(this, &KxmEffectEditAssistant::posChanged, this, &KxmEffectEditAssistant::slotPosChanged);
    connect(this, &KxmEffectEditAssistant::hitposChanged, this, &KxmEffectEditAssistant::slotHitposChanged);
}

void KxmEffectEditAssistant::setModel(KxEffectModel* model)
{
    KxEffectModel* const oldModel = m_model;
    // This cuts all connections from the old model to this object, also those a derived class made
    // in its modelChanged slot. Setting the same model again therefore doesn't connect the slots
    // twice.
    if (oldModel)
        oldModel->disconnect(this);
    m_model = model;
    if (oldModel && oldModel != model) {
        // Both were the last item's, whose picture may have had another size.
        m_hitPos = kHitNone;
        updateMappingInfo({}, {});
    }
    if (model)
        connect(model, &KxEffectModel::effectDataChanged, this,
                &KxmEffectEditAssistant::slotEffectDataChanged);
    // m_model is already the new one here, so modelAttached and the slots of modelChanged can read
    // it through model().
    modelAttached();
    updateWidget();
    emit modelChanged(oldModel, model);
}

void KxmEffectEditAssistant::updateMappingInfo(const QRect& frameRect, const QSize& sourceSize)
{
    m_frameRect = frameRect;
    m_sourceSize = sourceSize;
}

void KxmEffectEditAssistant::getColorFromIni()
{
    // The present colour is the fallback, so a skin without a valid entry leaves it as it was.
    m_helpLineColor = skinColor(kHelpLineColorKey, m_helpLineColor);
}

QColor KxmEffectEditAssistant::QColorFromString(const QString& text)
{
    const QStringList parts = text.split(',', Qt::SkipEmptyParts);
    // "255,128,0" passes, while "256,0,0" fails here and yields an invalid colour, which skinColor
    // replaces with its fallback.
    const auto isChannel = [](const QString& part) { return part.toInt() >= 0 && part.toInt() <= 255; };
    if (parts.size() != 3 || !std::ranges::all_of(parts, isChannel))
        return {};
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
}

void KxmEffectEditAssistant::mousePressEvent(QMouseEvent* event)
{
    // Without the focus the surface would not get the key events that move a part.
    if (m_widget && !m_widget->hasFocus())
        m_widget->setFocus(Qt::OtherFocusReason);
    if (event->buttons() & Qt::LeftButton) {
        m_hitPos = hitTest(event->pos());
        m_lastPos = event->pos();
        // sourceOffset measures from the start of the drag, so the way of an earlier drag must not
        // remain.
        m_dragged = {};
    }
}

void KxmEffectEditAssistant::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragged = {};
    // m_hitPos was held during the drag, so what lies under the mouse now has to be found again.
    changeHitPos(hitTest(event->pos()));
}

void KxmEffectEditAssistant::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    if (!(event->buttons() & Qt::LeftButton)) {
        changeHitPos(m_frameRect.contains(pos) ? hitTest(pos) : kHitNone);
    } else if (m_hitPos != kHitNone) {
        // The exchange returns the previous position and stores the new one, so each offset covers
        // just the way since the last event.
        const QPoint offset = pos - std::exchange(m_lastPos, pos);
        emit posChanged(m_hitPos, offset.x(), offset.y(), event);
        // Added only after the signal, because the slots call sourceOffset, which takes m_dragged
        // as the way before this step.
        m_dragged += offset;
    }
}

void KxmEffectEditAssistant::keyPressEvent(QKeyEvent* event)
{
    const QPoint offset = offsetOfKey(event->key());
    if (offset.isNull())
        return;
    // Sent even when m_hitPos is kHitNone: a key may move a part that the mouse isn't on. The
    // slots recognise this case by the type of the event.
    emit posChanged(m_hitPos, offset.x(), offset.y(), event);
    setCursor(Qt::ArrowCursor);
}

bool KxmEffectEditAssistant::isSwitchedOn(const QString& type) const
{
    return m_model && m_model->isChecked(type, kTypeItem);
}

QPoint KxmEffectEditAssistant::toDisplay(const QPoint& sourcePoint) const
{
    return KxmMappingUtils::mapFromSrcToDispaly(m_sourceSize, m_frameRect, sourcePoint);
}

QRect KxmEffectEditAssistant::toDisplay(const QRect& sourceRect) const
{
    return {toDisplay(sourceRect.topLeft()), toDisplay(sourceRect.bottomRight())};
}

QPoint KxmEffectEditAssistant::toSource(const QPoint& displayPoint) const
{
    return KxmMappingUtils::mapFromDisplayToSrc(m_sourceSize, m_frameRect, displayPoint);
}

QPoint KxmEffectEditAssistant::sourceOffset(int xOffset, int yOffset) const
{
    const auto mapped = [this](const QPoint& offset) {
        return QPoint(KxmMappingUtils::mapWidthFromDisplayToSrc(m_sourceSize, m_frameRect, offset.x()),
                      KxmMappingUtils::mapHeightFromDiplayToSrc(m_sourceSize, m_frameRect, offset.y()));
    };
    // Rounded one by one, the steps of a slow drag would add up to far more or less than the mouse's way.
    const QPoint step = mapped(m_dragged + QPoint(xOffset, yOffset)) - mapped(m_dragged);
    return {atLeastOne(step.x(), xOffset), atLeastOne(step.y(), yOffset)};
}

int KxmEffectEditAssistant::helpLineWidth(int length)
{
    // A length of 1200 gives 2 and one of 300 rounds up to 1, while anything shorter gives 0.
    return qRound(length / kLengthPerPenPixel);
}

QColor KxmEffectEditAssistant::skinColor(const QString& key, const QColor& fallback)
{
    const QColor color = QColorFromString(KxApplication::skinProperty(key));
    return color.isValid() ? color : fallback;
}

void KxmEffectEditAssistant::setCursor(Qt::CursorShape shape)
{
    if (m_widget)
        m_widget->setCursor(shape);
}

void KxmEffectEditAssistant::updateWidget()
{
    if (m_widget)
        m_widget->update();
}

void KxmEffectEditAssistant::slotHitposChanged(const QString& /*hitPos*/)
{
    setCursor(Qt::ArrowCursor);
}

void KxmEffectEditAssistant::slotPosChanged(const QString& /*hitPos*/, int /*xOffset*/, int /*yOffset*/,
                                            QEvent* /*event*/)
{}

void KxmEffectEditAssistant::slotEffectDataChanged(const QString& /*type*/, const QString& /*key*/,
                                                   const QVariant& /*val*/, int /*pos*/)
{}

void KxmEffectEditAssistant::changeHitPos(const QString& hitPos)
{
    if (hitPos == m_hitPos)
        return;
    // Stored before the signal, so that slots reading m_hitPos see the new part.
    m_hitPos = hitPos;
    emit hitposChanged(hitPos);
}
