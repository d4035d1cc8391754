#pragma once

#include <QTimer>

class QAbstractButton;
class QListWidget;

/// The two buttons that move a list's current row. A click moves it once, on release; holding a button
/// moves it again and again until the release or the end of the list.
class KxMoveButtons : public QObject
{
    Q_OBJECT

public:
    /// The object becomes a child of the list.
    KxMoveButtons(QAbstractButton* moveUpBtn, QAbstractButton* moveDownBtn, QListWidget* list);

    /// Enables each button when the current row can move that way. A held button keeps its state, since
    /// disabling it would end the hold.
    void updateUI();

signals:
    /// The panel moves the row in the model, and makes it current in its new place.
    void moveItem(int from, int to);
    void holdEnded();

private:
    enum Direction { Up = -1, Down = 1 };

    void on_moveUpBtn_pressed() { startTimer(Up); }
    void on_moveDownBtn_pressed() { startTimer(Down); }
    void on_moveUpBtn_released() { release(Up); }
    void on_moveDownBtn_released() { release(Down); }

    void startTimer(Direction direction);
    void killTimer();
    void release(Direction direction);
    void on_time();
    void step(Direction direction);
    bool canMove(Direction direction) const;

    QAbstractButton* m_moveUpBtn;
    QAbstractButton* m_moveDownBtn;
    QListWidget* m_list;
    QTimer m_moveTimer; ///< Runs while a button is held.
    Direction m_heldDirection = Down;
    bool m_moveRepeated = false; ///< The hold has moved the row, so the release does not.
};
