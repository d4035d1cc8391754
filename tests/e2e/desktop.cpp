#include "e2e/desktop.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>

#include <csignal>
#include <sys/prctl.h>
#include <xcb/xcb.h>

namespace {

/// What it printed; nothing when it failed.
std::optional<QByteArray> xdotool(const QStringList& arguments)
{
    ChildProcess tool;
    tool.start(KX_XDOTOOL, arguments);
    if (!tool.waitForFinished(kPatience) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

bool mouseGesture(const QStringList& steps)
{
    const QPoint corner = QGuiApplication::primaryScreen()->geometry().bottomRight();
    const QStringList leave{"mousemove", QString::number(corner.x()), QString::number(corner.y())};
    return xdotool(steps + leave).has_value();
}

xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name)
{
    const auto request = xcb_intern_atom(connection, false, name.size(), name.constData());
    const QScopedPointer<xcb_intern_atom_reply_t, QScopedPointerPodDeleter> reply(
        xcb_intern_atom_reply(connection, request, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

ChildProcess::ChildProcess()
{
    setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

ChildProcess::~ChildProcess()
{
    // Asked first, since a killed X server leaves its socket behind.
    terminate();
    if (!waitForFinished(kPatience)) {
        kill();
        waitForFinished(kPatience);
    }
}

VirtualDisplay::VirtualDisplay()
{
    // The server picks a free number and prints it once it is ready. Keys must not repeat (-r), as a busy
    // machine may hold xdotool up between a press and its release.
    m_server.start(KX_XVFB, {"-displayfd", "1", "-screen", "0", "1600x1200x24", "-dpi", "96", "-r"});
    while (!m_server.canReadLine()) {
        if (!m_server.waitForReadyRead(kPatience))
            qFatal("Xvfb did not start: %s", m_server.readAllStandardError().constData());
    }
    qputenv("DISPLAY", ':' + m_server.readLine().trimmed());

    // What the user has set for the real desktop would scale the windows or take the keys.
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_IM_MODULE",
                                 "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE",
                                 "DESKTOP_SESSION", "SESSION_MANAGER", "WAYLAND_DISPLAY"}) {
        qunsetenv(variable);
    }
    // Asked for a session bus, libdbus would try to launch one for the display, which nobody would end.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

std::optional<ForeignWindow> ForeignWindow::find(const QString& title)
{
    const auto id = xdotool({"search", "--onlyvisible", "--name", '^' + QRegularExpression::escape(title)});
    return id ? std::optional(ForeignWindow(id->trimmed().toULong())) : std::nullopt;
}

QImage ForeignWindow::grab(const QRect& area) const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(m_id, area.x(), area.y(), area.width(), area.height()).toImage();
}

QStringList ForeignWindow::moveTo(const QPoint& point) const
{
    return {"mousemove", "--window", QString::number(m_id), QString::number(point.x()),
            QString::number(point.y())};
}

bool ForeignWindow::click(const QPoint& point) const
{
    return mouseGesture(moveTo(point) + QStringList{"click", "1"});
}

bool ForeignWindow::drag(const QPoint& from, const QPoint& to) const
{
    const QStringList press{"mousedown", "1"};
    const QStringList release{"mouseup", "1"};
    return mouseGesture(moveTo(from) + press + moveTo((from + to) / 2) + moveTo(to) + release);
}

bool ForeignWindow::enter(const QString& text) const
{
    return xdotool({"windowfocus", "--sync", QString::number(m_id)}) && xdotool({"key", "ctrl+a"})
           && xdotool({"type", "--", text}) && xdotool({"key", "Return"});
}

void ForeignWindow::close() const
{
    // xdotool 3.20160805 can only destroy a window, which its program takes for no request to close.
    xcb_connection_t* connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(m_id);
    message.type = atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    xcb_send_event(connection, false, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}
