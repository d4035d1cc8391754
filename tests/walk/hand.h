#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>

/// The user's hand on a widget. Its events go to the widget's window, as the window system's do, so that Qt
/// finds the widget under the mouse, moves the focus and opens context menus. Points are the widget's, where
/// it lay at first. The widget and its window may go at any time.
class Hand
{
public:
    explicit Hand(const QWidget& widget);

    void press(const QPoint& point, Qt::MouseButton button = Qt::LeftButton) const;
    void move(const QPoint& point) const;
    void release(const QPoint& point, Qt::MouseButton button = Qt::LeftButton) const;
    void click(const QPoint& point, Qt::MouseButton button = Qt::LeftButton) const;
    void doubleClick(const QPoint& point) const;
    void turnWheel(const QPoint& point, int notches) const;

    /// Keys go to whichever widget has the focus.
    void hit(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    void type(const QString& text) const;

private:
    bool isOnScreen() const;
    QPoint inWindow(const QPoint& point) const;

    QPointer<QWindow> m_window;
    QPoint m_origin;
};
