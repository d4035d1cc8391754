/*
 * Sends mouse and key events to a widget's window through Qt Test, and wheel events straight
 * through the application. Press, double click and wheel move the mouse to the point first. The
 * window is looked at again before each event, since the one before may have closed or deleted it.
 */
#include "walk/hand.h"

#include <QTest>
#include <QWheelEvent>

Hand::Hand(const QWidget& widget)
    : m_window(widget.window()->windowHandle())
    , m_origin(widget.mapTo(widget.window(), QPoint()))
{}

bool Hand::isOnScreen() const
{
    return m_window && m_window->isVisible();
}

// Adds the widget's first place in the window, then clamps: with the widget at (10, 20), the point
// (-30, 5) becomes (-20, 25) and so (1, 25). The window must still exist.
QPoint Hand::inWindow(const QPoint& point) const
{
    // Qt Test warns of points outside the window, and takes its very corner for its centre.
    return {std::clamp(m_origin.x() + point.x(), 1, m_window->width() - 1),
            std::clamp(m_origin.y() + point.y(), 0, m_window->height() - 1)};
}

void Hand::press(const QPoint& point, Qt::MouseButton button) const
{
    move(point);
    if (isOnScreen())
        QTest::mousePress(m_window, button, {}, inWindow(point));
}

void Hand::move(const QPoint& point) const
{
    if (isOnScreen())
        QTest::mouseMove(m_window, inWindow(point));
}

void Hand::release(const QPoint& point, Qt::MouseButton button) const
{
    // Even to a window that the press has closed, or Qt would take the button to be held still.
    if (m_window)
        QTest::mouseRelease(m_window, button, {}, inWindow(point));
}

void Hand::click(const QPoint& point, Qt::MouseButton button) const
{
    press(point, button);
    release(point, button);
}

void Hand::doubleClick(const QPoint& point) const
{
    move(point);
    if (isOnScreen())
        QTest::mouseDClick(m_window, Qt::LeftButton, {}, inWindow(point));
}

void Hand::turnWheel(const QPoint& point, int notches) const
{
    move(point);
    // -2 notches make two events of -120, and 0 makes none, though the mouse has moved.
    for (int notch = 0; notch < std::abs(notches) && isOnScreen(); ++notch) {
        const QPoint angle(0, (notches < 0 ? -1 : 1) * QWheelEvent::DefaultDeltasPerStep);
        QWheelEvent event(inWindow(point), m_window->mapToGlobal(inWindow(point)), {}, angle, {}, {},
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(m_window, &event);
    }
}

void Hand::hit(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    if (isOnScreen())
        QTest::keyClick(m_window, key, modifiers);
}

void Hand::type(const QString& text) const
{
    for (const QChar letter : text) {
        // toLatin1() gives 0 for a letter outside Latin-1, so the text must keep to that set.
        if (isOnScreen())
            QTest::keyClick(m_window, letter.toLatin1());
    }
}
