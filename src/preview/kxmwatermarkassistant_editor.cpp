/*
 * Lays a line edit over a text watermark while it is being typed in, and draws the guide lines and
 * the current watermark's dashed frame. m_editedItem links the two: it is set when the editor
 * opens and cleared when it closes, and without it typed text is not stored and the editor is not
 * laid out. When painting finds that the frame has changed during an edit, a timer has the editor
 * laid out anew.
 */
#include "preview/kxmwatermarkassistant.h"

#include "effectplayer/watermarktext.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>

using namespace std::chrono_literals;

namespace {

constexpr char kActiveItemColorKey[] = "activeitem_color";
constexpr QSize kSmallestEditor(100, 36);
constexpr int kEditorFrame = 4; ///< Top and bottom together.
constexpr auto kLayoutDelay = 5ms;
constexpr int kSmallestFramedSide = 5;
constexpr int kFallbackGuidePosition = 30;

// The factor is a share of the source's length, cut down to whole pixels: 0.25 of 1366 gives 341.
// A default that is not a number gives 30.
int defaultGuidePosition(const char* factorKey, int sourceLength)
{
    bool isNumber = false;
    const double factor = KxEffectModel::defaultValue(factorKey, EffectType::Watermark).toDouble(&isNumber);
    return isNumber ? int(sourceLength * factor) : kFallbackGuidePosition;
}

QString editorStyleSheet(const QColor& text)
{
    const QColor background = text.rgb() == qRgb(0, 0, 0) ? Qt::white : Qt::black;
    return QString::asprintf("color: rgb(%d, %d, %d); border-image:url(); background-color: rgb(%d, %d, %d);",
                             text.red(), text.green(), text.blue(), background.red(), background.green(),
                             background.blue());
}

/// The video is mostly shown smaller than it is, and an editor in the full font size would then show only a
/// strip out of the middle of the letters.
QFont shrunkToFit(QFont font, const QWidget& editor)
{
    const int room = editor.height() - kEditorFrame;
    if (const double lineHeight = QFontMetricsF(font, &editor).height(); lineHeight > room)
        font.setPointSizeF(font.pointSizeF() * room / lineHeight);
    return font;
}

} // namespace

void KxmWatermarkAssistant::createEditor()
{
    if (!m_widget)
        return;
    m_editor = new QLineEdit(m_widget);
    m_editor->setObjectName("textWatermarkEditor");
    m_editor->setMinimumSize(kSmallestEditor);
    m_editor->hide();
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::textChanged, this, &KxmWatermarkAssistant::textWatermarkContentChanged);
    connect(m_editor, &QLineEdit::editingFinished, this, &KxmWatermarkAssistant::textEditFinished);

    m_layoutTimer.setSingleShot(true);
    m_layoutTimer.setInterval(kLayoutDelay);
    connect(&m_layoutTimer, &QTimer::timeout, this, &KxmWatermarkAssistant::slotLayoutEditor);
}

bool KxmWatermarkAssistant::eventFilter(QObject* watched, QEvent* event)
{
    // A line edit reports the loss of focus only when something was typed. Its own context menu takes the
    // focus too, and ends nothing.
    if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        textEditFinished();
    return KxmEffectEditAssistant::eventFilter(watched, event);
}

// The layout and the storing of typed text go by m_currentRow, so the row opened here has to be
// the current one already.
void KxmWatermarkAssistant::showTextWaterEditor(int row)
{
    if (!m_editor || isEditing() || !IsTextWatermark(row) || !isDrawn(row))
        return;

    store(WatermarkKey::Ignore, true, row);
    // Set before m_editedItem, so that textWatermarkContentChanged finds no edit under way and
    // does not write the text back.
    m_editor->setText(stored(WatermarkKey::Text, row).toString());
    m_editedItem = watermark(row);
    m_editedModel = model();
    slotLayoutEditor();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    updateWidget();
}

QFont KxmWatermarkAssistant::getFont(int row) const
{
    if (!IsTextWatermark(row))
        return {};
    QFont font = watermarkFont(*watermark(row));
    // QFont takes no point size below 1, and a missing or unreadable size converts to 0.
    font.setPointSize(std::max(stored(WatermarkKey::FontSize, row).toInt(), 1));
    return font;
}

void KxmWatermarkAssistant::setEditorFont(int row)
{
    m_editor->setStyleSheet(editorStyleSheet(stored(WatermarkKey::FontColor, row).value<QColor>()));
    m_editor->setFont(shrunkToFit(getFont(row), *m_editor));
}

void KxmWatermarkAssistant::replacedEditor(int row)
{
    m_editor->setGeometry(toDisplay(getItemRect(row)));
}

void KxmWatermarkAssistant::slotLayoutEditor()
{
    if (!m_editor || !isEditing())
        return;
    // The geometry goes first, because shrunkToFit measures the editor's height.
    replacedEditor(m_currentRow);
    setEditorFont(m_currentRow);
}

void KxmWatermarkAssistant::followInEditor(const QString& key, const QVariant& value)
{
    // Typed text may come back here through the model. Setting it again would throw the cursor to
    // the end and clear the undo history, so equal text is left alone.
    if (key == WatermarkKey::Text && m_editor && m_editor->text() != value.toString())
        m_editor->setText(value.toString());
    slotLayoutEditor();
}

void KxmWatermarkAssistant::textWatermarkContentChanged(const QString& text)
{
    // textChanged also reports text set by code, and outside an edit that must not reach the
    // current row.
    if (isEditing())
        store(WatermarkKey::Text, text, m_currentRow);
}

void KxmWatermarkAssistant::textEditFinished()
{
    // Cleared first, because moving the focus and hiding the editor can lead back here through
    // FocusOut or editingFinished. Such a nested call finds null and returns.
    const KxEffectItemData* const edited = std::exchange(m_editedItem, nullptr);
    if (!edited)
        return;

    if (m_editor) {
        // Left to itself, the focus would go to whichever control comes next.
        if (m_editor->hasFocus())
            m_widget->setFocus(Qt::OtherFocusReason);
        m_editor->hide();
    }
    // Searches the model that the edit began with, which may no longer be the bound one. If the
    // item is gone, no row matches; if the model is gone, the loop does not run.
    for (int row = 0; m_editedModel && row < m_editedModel->childCount(EffectType::Watermark); ++row) {
        if (m_editedModel->getDataItem(EffectType::Watermark, row) == edited)
            m_editedModel->setData(WatermarkKey::Ignore, false, EffectType::Watermark, row);
    }
    updateWidget();
}

void KxmWatermarkAssistant::getAcitveItemLineColor()
{
    m_activeItemColor = skinColor(kActiveItemColorKey, m_activeItemColor);
}

std::optional<QPoint> KxmWatermarkAssistant::guidePosition() const
{
    if (m_currentRow == -1 && m_itemRects.isEmpty()) {
        return QPoint(defaultGuidePosition(WatermarkKey::HPosFactor, m_sourceSize.width()),
                      defaultGuidePosition(WatermarkKey::VPosFactor, m_sourceSize.height()));
    }
    if (!isDrawn(m_currentRow))
        return std::nullopt;
    const QPoint position = getItemRect(m_currentRow).topLeft();
    return QPoint(position.x() == 0 ? 1 : position.x(), position.y());
}

void KxmWatermarkAssistant::drawHelpLine(QPainter* painter, const QSize& sourceSize, const QRect& frameRect)
{
    // On a busy machine the first frame after a resize comes later than the timer that the resize started.
    if (isEditing() && (frameRect != m_frameRect || sourceSize != m_sourceSize))
        m_layoutTimer.start();
    // Comes after the comparison, which needs the old values, and before any return, so that the
    // mapping follows the frame even when no guide is drawn. The timer fires only after painting,
    // with the new mapping in place.
    updateMappingInfo(frameRect, sourceSize);

    const std::optional<QPoint> guide = guidePosition();
    if (!model() || !m_widget || !guide)
        return;

    painter->save();
    const QPoint anchor = toDisplay(*guide);
    painter->setPen(QPen(m_helpLineColor, helpLineWidth(frameRect.width())));
    painter->drawLine(anchor.x(), 0, anchor.x(), m_widget->height());
    painter->drawLine(0, anchor.y(), m_widget->width(), anchor.y());

    const QRect frame = toDisplay(getItemRect(m_currentRow));
    if (m_frameShown && !isEditing() && std::min(frame.width(), frame.height()) >= kSmallestFramedSide) {
        painter->setPen(QPen(m_activeItemColor, 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(frame.adjusted(0, 0, -1, -1)); // The pen adds a pixel.
    }
    painter->restore();
}
