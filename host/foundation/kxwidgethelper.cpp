#include "foundation/kxwidgethelper.h"

#include "foundation/kxapplication.h"

#include <QWidget>

KxWidgetHelper::KxWidgetHelper(QWidget* widget)
    : QObject(widget)
    , m_widget(widget)
{}

bool KxWidgetHelper::isSetUpForWindow() const
{
    return m_widget->isWindow();
}

void KxWidgetHelper::setAllWindowTitle(const QString& title)
{
    m_widget->setWindowTitle(title);
}

void KxWidgetHelper::enableRestoreFrameGeometry(bool position, bool size, bool maximized)
{
    m_widget->installEventFilter(this);

    const QRect before = m_widget->geometry();
    if (!m_widget->restoreGeometry(KxApplication::pref()->value(preferenceKey()).toByteArray()))
        return;
    if (!maximized)
        m_widget->setWindowState(Qt::WindowNoState);
    if (!position)
        m_widget->move(before.topLeft());
    if (!size)
        m_widget->resize(before.size());
    m_restoredSize = size;
}

bool KxWidgetHelper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide)
        KxApplication::pref()->setValue(preferenceKey(), m_widget->saveGeometry());
    return QObject::eventFilter(watched, event);
}

QString KxWidgetHelper::preferenceKey() const
{
    return "geometry/" + m_widget->objectName();
}
