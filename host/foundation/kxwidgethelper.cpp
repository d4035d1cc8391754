#include "foundation/kxwidgethelper.h"

#include "foundation/kxapplication.h"
#include "foundation/windowplacement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

QMargins frameOf(const QWindow* window)
{
    if (!window || window->frameMargins().isNull())
        return {};
    // Under a scale of the screen that is not whole, Qt rounds the frame to whole pixels of the scaled
    // screen, which may leave it one short of what the frame takes.
    const double ratio = window->devicePixelRatio();
    return window->frameMargins() + (ratio == std::floor(ratio) ? QMargins() : QMargins(1, 1, 1, 1));
}

/// The frame of another window that is on the screen; none when there is no such window.
QMargins frameOfAnother(const QWindow* window)
{
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other != window && other->isVisible() && !frameOf(other).isNull())
            return frameOf(other);
    }
    return {};
}

} // namespace

KxWidgetHelper::KxWidgetHelper(QWidget* widget)
    : QObject(widget)
    , m_widget(widget)
{
    m_widget->installEventFilter(this);
}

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
    m_savesGeometry = true;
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
    // The place that the user left it in stands, as far as the screen it opens on holds it.
    m_restoredPlace = position;
}

bool KxWidgetHelper::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Hide:
        if (m_savesGeometry)
            KxApplication::pref()->setValue(preferenceKey(), m_widget->saveGeometry());
        break;
    case QEvent::Show:
        if (!m_placed && m_widget->isWindow() && m_widget->windowState() == Qt::WindowNoState) {
            m_placed = true;
            m_wanted = m_widget->geometry();
            const QMargins own = frameOf(m_widget->windowHandle());
            m_assumedFrame = own.isNull() ? frameOfAnother(m_widget->windowHandle()) : own;
            m_awaitsFrame = own.isNull();
            place(m_assumedFrame);
            // A window manager that puts the window where it was asked moves nothing, but the window is
            // exposed once it has its frame.
            if (m_awaitsFrame)
                m_widget->windowHandle()->installEventFilter(this);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
        if (m_awaitsFrame && !frameOf(m_widget->windowHandle()).isNull()) {
            m_awaitsFrame = false;
            m_widget->windowHandle()->removeEventFilter(this);
            if (frameOf(m_widget->windowHandle()) != m_assumedFrame)
                place(frameOf(m_widget->windowHandle()));
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void KxWidgetHelper::place(const QMargins& frame)
{
    const QScreen* screen = m_widget->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize minimum = m_widget->minimumSize();
    m_widget->setGeometry(m_restoredPlace ? restoredGeometry(m_wanted, minimum, frame, area)
                                          : openingGeometry(m_wanted.size(), minimum, frame, area));
}

QString KxWidgetHelper::preferenceKey() const
{
    return "geometry/" + m_widget->objectName();
}
