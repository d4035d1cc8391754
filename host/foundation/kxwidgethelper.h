#pragma once

#include "foundation/export.h"

#include <QMargins>
#include <QObject>
#include <QRect>

/// Looks after the frame of a window: its title, and its place on the screen from one run to the next.
/// A window that has no place to take over opens in the middle of its screen's available area, as large as
/// it was made but with its whole frame on the screen. One that takes over its last place keeps it as far
/// as its whole frame stays on the screen, which may be smaller than the one it was left on.
class KXFC_EXPORT KxWidgetHelper : public QObject
{
    Q_OBJECT

public:
    /// The helper becomes a child of the widget.
    explicit KxWidgetHelper(QWidget* widget);

    /// False once the widget has been put inside another one.
    bool isSetUpForWindow() const;
    void setAllWindowTitle(const QString& title);
    /// Chooses what the window takes over from its last showing. It is remembered by object name.
    void enableRestoreFrameGeometry(bool position, bool size, bool maximized);
    /// Whether the window has taken over the size that it was last shown with.
    bool hasRestoredSize() const { return m_restoredSize; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString preferenceKey() const;
    void place(const QMargins& frame);

    QWidget* m_widget;
    bool m_savesGeometry = false;
    bool m_restoredSize = false;
    bool m_restoredPlace = false;
    bool m_placed = false;
    /// The frame is known only once the window manager has put the shown window in it. Until then the
    /// window is placed with the frame of another window of the program, which most likely has the same.
    bool m_awaitsFrame = false;
    QMargins m_assumedFrame;
    QRect m_wanted; ///< As the window was made or restored, before it was fitted.
};
