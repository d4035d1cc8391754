#pragma once

#include <QImage>
#include <QProcess>
#include <QWindow>

/// How long anything may take, in milliseconds. Only a failing test waits it out, so it allows for the
/// sanitizers on a busy machine.
inline constexpr int kPatience = 30'000;

/// A process that ends with this object, or else with the test program, even if that crashes or is killed.
class ChildProcess : public QProcess
{
public:
    ChildProcess();
    ~ChildProcess() override;
};

/// An X server of the test's own, with no window manager. It must outlive the application object.
class VirtualDisplay
{
public:
    /// Makes it the display of this process and its children. Ends the program if it does not start.
    VirtualDisplay();

private:
    ChildProcess m_server;
};

/// A window of another program on the display, worked with xdotool. Points are the window's own. The
/// mouse leaves after each gesture, so that no highlight or tool tip is in the way.
class ForeignWindow
{
public:
    /// Nothing unless a window of that title is on the screen.
    static std::optional<ForeignWindow> find(const QString& title);

    /// What the screen shows there.
    QImage grab(const QRect& area) const;

    [[nodiscard]] bool click(const QPoint& point) const;
    [[nodiscard]] bool drag(const QPoint& from, const QPoint& to) const;
    /// Replaces the text of the field that has the focus, and presses Return.
    [[nodiscard]] bool enter(const QString& text) const;
    /// What the close button of a title bar does.
    void close() const;

private:
    explicit ForeignWindow(WId id)
        : m_id(id)
    {}

    QStringList moveTo(const QPoint& point) const;

    WId m_id;
};
