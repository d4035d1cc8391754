/*
 * Turns two buttons into requests to move the list's current row, singly or repeated by a timer.
 * It does not reorder anything itself: it emits moveItem and reads the current row afresh for each
 * step, so the receiver has to keep the moved row current for a repeat to carry on.
 */
#include "framework/widgets/kxmovebuttons.h"

#include <QAbstractButton>
#include <QListWidget>

using namespace std::chrono_literals;

namespace {

constexpr auto kMoveRepeatInterval = 330ms;

} // namespace

KxMoveButtons::KxMoveButtons(QAbstractButton* moveUpBtn, QAbstractButton* moveDownBtn, QListWidget* list)
    : QObject(list)
    , m_moveUpBtn(moveUpBtn)
    , m_moveDownBtn(moveDownBtn)
    , m_list(list)
{
    connect(moveUpBtn, &QAbstractButton::pressed, this, &KxMoveButtons::on_moveUpBtn_pressed);
    connect(moveUpBtn, &QAbstractButton::released, this, &KxMoveButtons::on_moveUpBtn_released);
    connect(moveDownBtn, &QAbstractButton::pressed, this, &KxMoveButtons::on_moveDownBtn_pressed);
    connect(moveDownBtn, &QAbstractButton::released, this, &KxMoveButtons::on_moveDownBtn_released);
    connect(&m_moveTimer, &QTimer::timeout, this, &KxMoveButtons::on_time);
}

void KxMoveButtons::updateUI()
{
    // While the timer runs, the buttons keep their state, so an update after a step cannot disable
    // the one being held.
    if (m_moveTimer.isActive())
        return;
    m_moveUpBtn->setEnabled(canMove(Up));
    m_moveDownBtn->setEnabled(canMove(Down));
}

void KxMoveButtons::startTimer(Direction direction)
{
    m_heldDirection = direction;
    m_moveTimer.start(kMoveRepeatInterval);
}

void KxMoveButtons::killTimer()
{
    // Keeps holdEnded to one per hold: if a step at the end of the list stopped the timer, the
    // later release finds it inactive.
    if (!m_moveTimer.isActive())
        return;
    m_moveTimer.stop();
    emit holdEnded();
}

void KxMoveButtons::release(Direction direction)
{
    killTimer();
    // Reads and resets the flag at once. Released before the first 330 ms are up, the button moves
    // one step here; after 700 ms the timer has already made two, and none is added.
    if (!std::exchange(m_moveRepeated, false))
        step(direction);
}

void KxMoveButtons::on_time()
{
    m_moveRepeated = true;
    step(m_heldDirection);
}

void KxMoveButtons::step(Direction direction)
{
    if (canMove(direction))
        emit moveItem(m_list->currentRow(), m_list->currentRow() + direction);
    else
        killTimer();
}

bool KxMoveButtons::canMove(Direction direction) const
{
    const int row = m_list->currentRow();
    // item returns null beyond either end. Without the test for -1, an offset of 1 would reach row
    // 0 although no row is current.
    return m_list->isEnabled() && row != -1 && m_list->item(row + direction);
}
