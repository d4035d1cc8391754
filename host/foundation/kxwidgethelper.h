#pragma once

#include "foundation/export.h"

#include <QObject>

/// Looks after the frame of a window: its title, and its place on the screen from one run to the next.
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

    QWidget* m_widget;
    bool m_restoredSize = false;
};
