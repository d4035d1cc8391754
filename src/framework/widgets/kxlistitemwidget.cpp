/*
 * Shows one list row and swaps its text label for a line edit while the text is being edited.
 * m_text holds the real text and is empty while the placeholder stands in for it; whether the
 * editor is hidden is the only record of the editing state. editItem opens the editor,
 * slotTextchanged keeps m_text in step with the typing, and slotEditfinished closes it, prompted
 * by the editor's own signal or by the event filter when the focus leaves.
 */
#include "framework/widgets/kxlistitemwidget.h"

#include "framework/base/kxlog.h"
#include "framework/base/kxsignalsblocker.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr char kLogSource[] = "kxlistitemwidget";
constexpr int kCheckBoxWidth = 20;
constexpr int kPictureWidth = 16;
constexpr int kMinimumTextWidth = 110;

} // namespace

KxListItemWidget::KxListItemWidget(bool checkable, bool editable, const QString& placeholder,
                                   const QString& text, const char* objName, QWidget* parent)
    : KxWidget(parent)
    , m_editable(editable)
    , m_placeholder(placeholder)
    , m_text(text)
{
    // createUI has to come first, because setText writes to the label that it creates.
    createUI(checkable, objName);
    setText();
}

KxListItemWidget::KxListItemWidget(bool checkable, const char*, const char* objName, QWidget* parent)
    : KxListItemWidget(checkable, false, {}, {}, objName, parent)
{}

void KxListItemWidget::createUI(bool checkable, const char* objName)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(0);

    if (checkable) {
        m_checkBox = new QCheckBox;
        m_checkBox->setObjectName("effectListItemCheckbox");
        m_checkBox->setFixedWidth(kCheckBoxWidth);
        layout->addWidget(m_checkBox);
        connect(m_checkBox, &QCheckBox::stateChanged, this, &KxListItemWidget::slotItemCheckChanged);
    }
    layout->addSpacing(4);

    if (objName && *objName) {
        m_picture = new QLabel;
        m_picture->setObjectName(objName);
        m_picture->setMinimumWidth(kPictureWidth);
        m_picture->installEventFilter(this);
        layout->addWidget(m_picture);
        layout->addSpacing(2);
    }

    m_textLabel = new QLabel;
    m_textLabel->setTextFormat(Qt::PlainText); // File names and typed text may look like markup.
    m_textLabel->setMinimumWidth(kMinimumTextWidth);
    layout->addWidget(m_textLabel, 1);

    if (m_editable) {
        m_editor = new QLineEdit;
        m_editor->setMinimumWidth(kMinimumTextWidth);
        QFont font = m_editor->font();
        font.setWeight(QFont::Bold);
        m_editor->setFont(font);
        // Without an explicit hide, showing the row would show the editor too, and isEditing would
        // report an edit that nobody began.
        m_editor->hide();
        m_editor->installEventFilter(this);
        layout->addWidget(m_editor, 1);
        connect(m_editor, &QLineEdit::editingFinished, this, &KxListItemWidget::slotEditfinished);
        // textEdited stays silent when code sets the text, so the setText call in slotTextchanged
        // does not lead back into that slot.
        connect(m_editor, &QLineEdit::textEdited, this, &KxListItemWidget::slotTextchanged);
    }
}

void KxListItemWidget::setDispalyText(const QString& text)
{
    m_text = text;
    setText();
}

void KxListItemWidget::setText()
{
    m_textLabel->setText(m_text);
}

void KxListItemWidget::setPlaceholder(const QString& placeholder)
{
    // Left in an open editor, the old one would pass for typed text.
    if (isEditing() && m_text.isEmpty() && m_editor->text() == m_placeholder) {
        m_editor->setText(placeholder);
        m_editor->setCursorPosition(0);
    }
    // Replaced only now, because the check above needs the old placeholder to recognise an
    // untouched editor.
    m_placeholder = placeholder;
}

void KxListItemWidget::setType(const char* type)
{
    if (!type)
        return KX_LOG(kLogSource);
    m_type = type;
}

void KxListItemWidget::setCheckState(bool checked)
{
    if (!m_checkBox)
        return KX_LOG(kLogSource);
    const KxSignalsBlocker blocker({m_checkBox});
    m_checkBox->setChecked(checked);
}

void KxListItemWidget::editItem()
{
    // A row without a check box cannot be edited either, even if it was created as editable.
    if (!m_editor || !m_checkBox || !m_checkBox->isChecked())
        return KX_LOG(kLogSource);
    m_editor->show();
    m_textLabel->hide();
    m_editor->setText(m_text.isEmpty() ? m_placeholder : m_text);
    // Typed text "abc" puts the cursor at 3, its end; with no text the position is 0, in front of
    // the placeholder.
    m_editor->setCursorPosition(int(m_text.size()));
    m_editor->setFocus(Qt::OtherFocusReason);
}

bool KxListItemWidget::isEditing() const
{
    // isHidden rather than isVisible, which would also be false while a parent is hidden and so
    // lose track of an open editor.
    return m_editor && !m_editor->isHidden();
}

bool KxListItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor)
        filterEditorEvent(*event);
    else if (watched == m_picture && m_checkBox && isEnabled() && event->type() == QEvent::MouseButtonPress)
        m_checkBox->toggle();
    return KxWidget::eventFilter(watched, event);
}

void KxListItemWidget::filterEditorEvent(const QEvent& event)
{
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::KeyPress) {
        // Runs before the editor sees the event, so the first typed character lands in an empty
        // line instead of next to the placeholder.
        if (m_editor->text() == m_placeholder)
            m_editor->setText({});
    } else if (event.type() == QEvent::FocusOut) {
        // A line edit reports the loss of focus only when something was typed. Its own context menu
        // takes the focus too, and ends nothing.
        if (static_cast<const QFocusEvent&>(event).reason() != Qt::PopupFocusReason)
            slotEditfinished();
    }
}

void KxListItemWidget::slotItemCheckChanged(int state)
{
    emit itemCheckChanged(m_type, state == Qt::Checked);
}

void KxListItemWidget::slotTextchanged(const QString& text)
{
    if (!isEditing())
        return;
    m_text = text;
    if (text == m_placeholder) {
        m_text.clear();
    } else if (!m_placeholder.isEmpty() && text.endsWith(m_placeholder)) {
        // Input methods can insert text without a key press that clears the placeholder. With the
        // placeholder "Name" and the cursor at 0, an inserted "x" gives "xName"; chopping 4
        // characters leaves "x".
        m_text.chop(m_placeholder.size());
        m_editor->setText(m_text);
    }
    // Passes a copy, because a receiver may call setDispalyText, which changes m_text while the
    // signal is still being delivered.
    emit itemTextChanged(QString(m_text));
}

void KxListItemWidget::slotEditfinished()
{
    if (!m_editable)
        return KX_LOG(kLogSource);
    // One edit can arrive here several times, through Return and again through the loss of focus.
    // The first pass that hides the editor ends it, so itemEditFinished is emitted once per edit.
    if (!isEditing())
        return;
    // Hidden with the focus, the editor would pass it on as by Tab, which selects the list's next row. Losing
    // the focus brings it back here.
    if (m_editor->hasFocus() && parentWidget())
        return parentWidget()->setFocus(Qt::OtherFocusReason);
    m_editor->hide();
    setDispalyText(m_text == m_placeholder ? QString() : m_text);
    m_textLabel->show();
    // Comes last, so that receivers find the editor closed and the label up to date.
    emit itemEditFinished();
}

void KxListItemWidget::slotDelayChangeCheckState()
{
    // Ignored during an edit, so the row cannot become unchecked this way while its editor is
    // open.
    if (m_checkBox && !isEditing())
        m_checkBox->toggle();
}
