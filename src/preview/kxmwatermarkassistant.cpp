/*
 * Selects, moves and resizes watermarks on the picture and opens the editor for their text.
 * hitTest names the part under the mouse, and the base passes its moves to slotPosChanged, which
 * writes them into the model for m_currentRow. The model's notices come back through
 * slotEffectDataChanged, which renews the cached source rectangles in m_itemRects and repaints.
 * Since rows are plain indexes, a change of row or model ends the text editing and refreshes what
 * depends on them.
 */
#include "preview/kxmwatermarkassistant.h"

#include "effectplayer/kxmmappingutils.h"
#include "framework/base/kxlog.h"
#include "framework/base/watermarkgeometry.h"

#include <QKeyEvent>

namespace {

namespace Hit {
constexpr char Inside[] = "wminside";
constexpr char VerticalGuide[] = "wmhhandle";   ///< Moves the watermark sideways.
constexpr char HorizontalGuide[] = "wmvhandle"; ///< Moves it up and down.
constexpr char Corner[] = "wmrb";
constexpr char RightEdge[] = "wmrm";
constexpr char BottomEdge[] = "wmbmid";
} // namespace Hit

constexpr char kLogSource[] = "kxmwatermarkassistant";
constexpr int kReach = 5;                  ///< In the surface's pixels.
constexpr QMargins kHitMargin(2, 2, 2, 2); ///< In source pixels.

bool isWithinReach(int a, int b)
{
    return std::abs(a - b) <= kReach;
}

// After these notices a row number may stand for another watermark, so the cache is rebuilt and
// the editing ends.
bool changesRows(const QString& key)
{
    return key == Notice::ItemAdd || key == Notice::ItemDelete || key == Notice::ItemMove
           || key == Notice::Reset;
}

bool changesRect(const QString& key)
{
    return key == WatermarkKey::HPosition || key == WatermarkKey::VPosition || key == WatermarkKey::Width
           || key == WatermarkKey::Height;
}

} // namespace

KxmWatermarkAssistant::KxmWatermarkAssistant(QWidget* widget, QObject* parent)
    : KxmEffectEditAssistant(widget, parent)
{
    connect(this, &KxmEffectEditAssistant::modelChanged, this, &KxmWatermarkAssistant::slotModelChanged);
    createEditor();
    getAcitveItemLineColor();
}

bool KxmWatermarkAssistant::AssistantCanuse()
{
    return isSwitchedOn(EffectType::Watermark);
}

const KxEffectItemData* KxmWatermarkAssistant::watermark(int row) const
{
    // Gives null for kTypeItem, which stands for the type and not for a watermark. The other
    // helpers use this null as their test for a valid row.
    return model() && row != kTypeItem ? model()->getDataItem(EffectType::Watermark, row) : nullptr;
}

QVariant KxmWatermarkAssistant::stored(const QString& key, int row) const
{
    // A missing row gives an invalid QVariant, which reads as false or 0.
    return watermark(row) ? watermark(row)->data(key) : QVariant();
}

void KxmWatermarkAssistant::store(const QString& key, const QVariant& value, int row)
{
    if (watermark(row))
        model()->setData(key, value, EffectType::Watermark, row);
}

bool KxmWatermarkAssistant::isDrawn(int row) const
{
    return isSwitchedOn(EffectType::Watermark) && stored(ItemKey::CheckState, row).toBool();
}

bool KxmWatermarkAssistant::IsTextWatermark(int row) const
{
    return stored(WatermarkKey::IsText, row).toBool();
}

void KxmWatermarkAssistant::getAllItemRect()
{
    m_itemRects.clear();
    if (model() && !model()->getDataItem(EffectType::Watermark, kTypeItem))
        return KX_LOG(kLogSource);
    // Rows that aren't drawn are cached too, so that an index in m_itemRects equals the row. The
    // loop ends at the first row for which the model has no item.
    for (int row = 0; watermark(row); ++row)
        m_itemRects << Watermark::rectOf(*watermark(row));
}

QRect KxmWatermarkAssistant::getItemRect(int row) const
{
    // value() gives a null rectangle for a row outside the cache, -1 included.
    return isDrawn(row) ? m_itemRects.value(row) : QRect();
}

int KxmWatermarkAssistant::onWhichWatermark(const QPoint& pos, bool withMargin) const
{
    // The cached rectangles are in source pixels, so the point is converted once rather than each
    // rectangle. Where watermarks overlap, the lowest drawn row wins.
    const QPoint point = toSource(pos);
    for (int row = 0; row < m_itemRects.size(); ++row) {
        if (isDrawn(row)
            && getItemRect(row).marginsAdded(withMargin ? kHitMargin : QMargins()).contains(point))
            return row;
    }
    return -1;
}

QString KxmWatermarkAssistant::hitTest(const QPoint& pos)
{
    if (!isDrawn(m_currentRow))
        return kHitNone;

    // The guides run through the top left corner of the current watermark. Just one coordinate is
    // compared for each, so they can be grabbed anywhere along their length, and they take
    // precedence over the watermarks they cross.
    const QPoint anchor = toDisplay(getItemRect(m_currentRow).topLeft());
    if (isWithinReach(anchor.x(), pos.x()))
        return Hit::VerticalGuide;
    if (isWithinReach(anchor.y(), pos.y()))
        return Hit::HorizontalGuide;

    const int row = onWhichWatermark(pos, true);
    if (row == -1)
        return kHitNone;
    // A text watermark offers no edges or corner, so dragging can move it but not resize it.
    if (IsTextWatermark(row))
        return Hit::Inside;

    const QPoint corner = toDisplay(getItemRect(row).bottomRight());
    // The corner is tested before the edges, since a point near it is within reach of both. An
    // offset of 3 and 4 has the square 25 and is the corner; one of 4 and 4 has 32 and falls
    // through to the bottom edge.
    if (KxmMappingUtils::squareOfDistance(pos, corner) <= kReach * kReach)
        return Hit::Corner;
    if (isWithinReach(corner.y(), pos.y()))
        return Hit::BottomEdge;
    return isWithinReach(corner.x(), pos.x()) ? Hit::RightEdge : Hit::Inside;
}

void KxmWatermarkAssistant::slotHitposChanged(const QString& hitPos)
{
    static const QHash<QString, Qt::CursorShape> cursors{
        {Hit::Inside, Qt::PointingHandCursor},     {Hit::VerticalGuide, Qt::SizeHorCursor},
        {Hit::HorizontalGuide, Qt::SizeVerCursor}, {Hit::Corner, Qt::SizeFDiagCursor},
        {Hit::RightEdge, Qt::SizeHorCursor},       {Hit::BottomEdge, Qt::SizeVerCursor}};
    // A hit position that isn't in the table, such as kHitNone, gets the arrow.
    setCursor(cursors.value(hitPos, Qt::ArrowCursor));
}

void KxmWatermarkAssistant::swithToWatermark(int row, bool notify)
{
    // This also ends the round trip through the model: when setCurrentSubItem below is answered by
    // currentSubItemChanged, the row is already the current one and the second call stops here.
    if (row == m_currentRow)
        return;
    // The editing ends while m_currentRow still names the row being left.
    textEditFinished();
    m_currentRow = row;
    if (notify && model())
        model()->setCurrentSubItem(EffectType::Watermark, row);
    updateWidget();
}

void KxmWatermarkAssistant::mousePressEvent(QMouseEvent* event)
{
    KxmEffectEditAssistant::mousePressEvent(event);
    textEditFinished();

    // Without the margin, so that a press selects only a watermark it really lies on. A press
    // beside them all keeps m_currentRow, which lets a guide be dragged from far away, but clears
    // m_frameShown.
    const int row = onWhichWatermark(event->pos(), false);
    if (row != -1)
        swithToWatermark(row, true);
    m_frameShown = row != -1;
    updateWidget();
}

void KxmWatermarkAssistant::keyPressEvent(QKeyEvent* event)
{
    // The base handles the arrow and page keys, which reach slotPosChanged through posChanged.
    KxmEffectEditAssistant::keyPressEvent(event);
    if (event->key() == Qt::Key_Backspace && watermark(m_currentRow)) {
        model()->delDataItem(EffectType::Watermark, m_currentRow);
        // The deleted row must not stay current, as its number may now belong to the next
        // watermark. The model isn't told to select -1.
        swithToWatermark(-1, false);
    } else if (event->key() == Qt::Key_F2) {
        showTextWaterEditor(m_currentRow);
    }
}

void KxmWatermarkAssistant::eventProcess(QEvent* event)
{
    if (event->type() == QEvent::Resize && isEditing()) {
        // At this moment m_frameRect is still the one from the last drawing, so the editor isn't
        // laid out at once. Starting a running timer begins its wait again.
        m_layoutTimer.start();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (const int row = onWhichWatermark(static_cast<QMouseEvent*>(event)->pos(), false); row != -1) {
            swithToWatermark(row, true);
            showTextWaterEditor(row);
        }
    }
}

void KxmWatermarkAssistant::slotEffectDataChanged(const QString& type, const QString& key,
                                                  const QVariant& val, int pos)
{
    if (type != EffectType::Watermark)
        return;

    // The cache is renewed first, because the steps below and the repaint may need the new
    // rectangles.
    if (changesRows(key) || changesRect(key))
        getAllItemRect();
    const bool switchedOff = key == ItemKey::CheckState && !val.toBool();
    // Switching off the whole type ends the editing but keeps the current row. Switching off just
    // the current watermark deselects it, which ends the editing as well. Other changes to the row
    // being edited are passed on to the editor.
    if (changesRows(key) || (switchedOff && pos == kTypeItem))
        textEditFinished();
    else if (switchedOff && pos == m_currentRow)
        swithToWatermark(-1, false);
    else if (isEditing() && pos == m_currentRow)
        followInEditor(key, val);
    updateWidget();
}

void KxmWatermarkAssistant::slotWatermarkItemChanged(const QString& type, int pos)
{
    if (type == EffectType::Watermark)
        swithToWatermark(pos, true);
}

void KxmWatermarkAssistant::slotModelChanged(KxEffectModel* /*oldModel*/, KxEffectModel* newModel)
{
    textEditFinished();
    if (newModel) {
        // setModel cuts these connections when the model is replaced, so they need no
        // disconnecting here.
        connect(newModel, &KxEffectModel::currentSubItemChanged, this,
                &KxmWatermarkAssistant::slotWatermarkItemChanged);
        connect(newModel, &KxEffectModel::currentItemChanged, this, &KxmWatermarkAssistant::textEditFinished);
    }
    getAllItemRect();
    // A row of the previous model means nothing in the new one.
    m_currentRow = -1;
    m_frameShown = true;
}

void KxmWatermarkAssistant::slotPosChanged(const QString& hitPos, int xOffset, int yOffset, QEvent* event)
{
    const int row = m_currentRow;
    if (!watermark(row))
        return;

    const bool isKey = event && event->type() == QEvent::KeyPress;
    // The writes of one step are bracketed as one change. A return added between here and
    // endChanged would leave the change open.
    model()->beginChange(EffectType::Watermark);
    if (hitPos == Hit::HorizontalGuide)
        processWatermarkItemMoved(row, 0, yOffset);
    else if (hitPos == Hit::VerticalGuide)
        processWatermarkItemMoved(row, xOffset, 0);
    else if (hitPos == Hit::Inside || isKey)
        processWatermarkItemMoved(row, xOffset, yOffset);
    else if (hitPos == Hit::RightEdge)
        processWatermarkItemWidthChanged(row, xOffset);
    else if (hitPos == Hit::BottomEdge)
        processWatermarkItemHeightChanged(row, yOffset);
    else if (hitPos == Hit::Corner)
        dragCorner(row, xOffset, yOffset);
    model()->endChanged(EffectType::Watermark);
}

void KxmWatermarkAssistant::dragCorner(int row, int dx, int dy)
{
    // With the ratio kept, one side sets the other, so only the larger movement counts.
    const bool keepRatio = stored(WatermarkKey::KeepRatio, row).toBool();
    // With the ratio kept, a drag of 6 and -2 changes the width alone and one of 2 and -5 the
    // height alone; equal movements count as width. Without the ratio both sides change.
    const bool mostlyVertical = std::abs(dx) < std::abs(dy);
    if (!keepRatio || !mostlyVertical)
        processWatermarkItemWidthChanged(row, dx);
    if (!keepRatio || mostlyVertical)
        processWatermarkItemHeightChanged(row, dy);
}

void KxmWatermarkAssistant::processWatermarkItemMoved(int row, int dx, int dy)
{
    // Read from the model, not from the cache, and not limited to the frame.
    const QPoint position = Watermark::rectOf(*watermark(row)).topLeft() + sourceOffset(dx, dy);
    store(WatermarkKey::HPosition, position.x(), row);
    store(WatermarkKey::VPosition, position.y(), row);
}

bool KxmWatermarkAssistant::getImageWMSizeLimit(int row, QSize& minSize, QSize& maxSize) const
{
    if (!watermark(row))
        return false;
    const auto limits = Watermark::sizeLimits(Watermark::originalSizeOf(*watermark(row)),
                                              stored(WatermarkKey::KeepRatio, row).toBool());
    // The two sizes are set only when the result is true, so callers must test it before using
    // them.
    if (limits) {
        minSize = limits->minimum;
        maxSize = limits->maximum;
    }
    return limits.has_value();
}

void KxmWatermarkAssistant::processWatermarkItemWidthChanged(int row, int dx)
{
    QSize minimum;
    QSize maximum;
    if (!getImageWMSizeLimit(row, minimum, maximum))
        return;

    const int oldWidth = stored(WatermarkKey::Width, row).toInt();
    // The limits apply to the sum: with limits of 20 and 120, a width of 100 dragged by 30 ends at
    // 120.
    const int width = std::clamp(oldWidth + sourceOffset(dx, 0).x(), minimum.width(), maximum.width());
    // The height is worked out from the original size and not from the present one, so rounding
    // doesn't build up over the steps of a drag. A width that stays at its limit leaves the height
    // alone.
    if (width != oldWidth && stored(WatermarkKey::KeepRatio, row).toBool())
        store(WatermarkKey::Height,
              Watermark::heightForWidth(width, Watermark::originalSizeOf(*watermark(row))), row);
    store(WatermarkKey::Width, width, row);
}

void KxmWatermarkAssistant::processWatermarkItemHeightChanged(int row, int dy)
{
    QSize minimum;
    QSize maximum;
    if (!getImageWMSizeLimit(row, minimum, maximum))
        return;

    const int oldHeight = stored(WatermarkKey::Height, row).toInt();
    const int height = std::clamp(oldHeight + sourceOffset(0, dy).y(), minimum.height(), maximum.height());
    // Here the height leads and the width follows: for an original of 200 by 100, a height of 50
    // gives a width of 100.
    if (stored(WatermarkKey::KeepRatio, row).toBool())
        store(WatermarkKey::Width,
              Watermark::widthForHeight(height, Watermark::originalSizeOf(*watermark(row))), row);
    store(WatermarkKey::Height, height, row);
}
