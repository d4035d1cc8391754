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
    connect(moveUpBtn, &QAbstractButton::pressed, this, [this] { startHold(Up); });
    connect(moveUpBtn, &QAbstractButton::released, this, [this] { release(Up); });
    connect(moveDownBtn, &QAbstractButton::pressed, this, [this] { startHold(Down); });
    connect(moveDownBtn, &QAbstractButton::released, this, [this] { release(Down); });
    connect(&m_moveTimer, &QTimer::timeout, this, &KxMoveButtons::on_time);
}

void KxMoveButtons::updateUI()
{
    if (m_moveTimer.isActive())
        return;
    m_moveUpBtn->setEnabled(canMove(Up));
    m_moveDownBtn->setEnabled(canMove(Down));
}

void KxMoveButtons::startHold(Direction direction)
{
    m_heldDirection = direction;
    m_moveTimer.start(kMoveRepeatInterval);
}

void KxMoveButtons::endHold()
{
    if (!m_moveTimer.isActive())
        return;
    m_moveTimer.stop();
    emit holdEnded();
}

void KxMoveButtons::release(Direction direction)
{
    endHold();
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
        endHold();
}

bool KxMoveButtons::canMove(Direction direction) const
{
    const int row = m_list->currentRow();
    return m_list->isEnabled() && row != -1 && m_list->item(row + direction);
}
