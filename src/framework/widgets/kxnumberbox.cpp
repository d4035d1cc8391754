/*
 * Typing, picking a preset and committing all end in accept, which stores the number and reports
 * it only when it differs from the stored one. Typed text counts early, through followTyping, as
 * long as it is in range. Return, Enter and the loss of focus go through commit, which either
 * takes the text or puts the stored number back. setValue is the silent way in, for values that do
 * not come from the user.
 */
#include "framework/widgets/kxnumberbox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

bool isReturnKey(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

KxNumberBox::KxNumberBox(QComboBox* box)
    : QObject(box)
    , m_box(box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr); // It would turn a typed 3 into the preset 32.
    box->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->installEventFilter(this);

    // The entry's data gives the number, so an entry without data would read as 0; addPresets sets
    // both.
    connect(box, &QComboBox::activated, this, [this](int index) { accept(m_box->itemData(index).toInt()); });
    connect(box->lineEdit(), &QLineEdit::textEdited, this, &KxNumberBox::followTyping);
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, &KxNumberBox::commit);
}

void KxNumberBox::addPresets(const QList<int>& values)
{
    for (const int value : values)
        m_box->addItem(QString::number(value), value);
}

void KxNumberBox::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void KxNumberBox::setMaxDigits(int digits)
{
    // The validator is made once and only its pattern changes later. With 3 digits it admits 0 to
    // 999, without a sign.
    if (!m_validator) {
        m_validator = new QRegularExpressionValidator(this);
        m_box->setValidator(m_validator);
    }
    m_validator->setRegularExpression(QRegularExpression(QString(R"(\d{1,%1})").arg(digits)));
}

void KxNumberBox::setValue(int value)
{
    m_value = value;
    // Blocking the box is enough: the line edit emits textEdited only for the user's own typing.
    const QSignalBlocker blocker(m_box);
    if (const int preset = m_box->findData(value); preset != -1)
        return m_box->setCurrentIndex(preset);

    bool isNumber = false;
    // A typed "07" stays as it is when the value is 7. An empty text also converts to 0, so
    // isNumber is needed to make a value of 0 appear.
    if (m_box->currentText().toInt(&isNumber) != value || !isNumber)
        m_box->setEditText(QString::number(value));
}

bool KxNumberBox::eventFilter(QObject* watched, QEvent* event)
{
    // The editor itself reports neither while its validator finds the text unfinished.
    if (event->type() == QEvent::FocusOut || isReturnKey(*event))
        commit();
    // The base class returns false, so the event still reaches its receiver after the commit.
    return QObject::eventFilter(watched, event);
}

void KxNumberBox::followTyping(const QString& text)
{
    bool isNumber = false;
    const int value = text.toInt(&isNumber);
    if (isNumber && isInRange(value))
        accept(value);
}

void KxNumberBox::commit()
{
    // One Return commits up to three times, and the message takes the focus, which commits again. The
    // stored value therefore always passes, even where the host has put it out of range.
    const int value = m_box->currentText().toInt();
    if (isInRange(value) || value == m_value) {
        m_box->setEditText(QString::number(value));
        return accept(value);
    }
    setValue(m_value);
    if (m_box->isVisible())
        emit refused(m_minimum, m_maximum);
}

void KxNumberBox::accept(int value)
{
    // The new value is stored before the signal goes out, so a slot that leads back here with the
    // same number ends at once.
    if (std::exchange(m_value, value) != value)
        emit valueChanged(value);
}
