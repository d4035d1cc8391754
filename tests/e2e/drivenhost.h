#pragma once

#include "app/hostwindow.h"
#include "e2e/desktop.h"

#include <QDialog>
#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>

/// The real kxhost with one of its tools open, in folders of its own, worked from outside.
///
/// Where a control lies depends on the skin and the fonts, so it is looked up in a twin: the same window,
/// built in this process and kept off the screen. The twin gets every click and text too, and so is on the
/// same page. All widgets that are passed here are the twin's.
///
/// When the test has failed, pictures of the screen and of the twin are left in the test's build folder.
class DrivenHost : public QObject
{
public:
    enum class Tool { Effects, Wizard };

    DrivenHost(Tool tool, const QString& video);
    ~DrivenHost() override;

    const QWidget& twin() const { return *m_twin; }

    /// Waits until the real window looks like the twin where the widget is, and so is ready for input there.
    [[nodiscard]] bool waitFor(QWidget* widget);
    [[nodiscard]] bool click(QWidget* control);
    [[nodiscard]] bool enter(const QString& text);
    /// The twin is left as it is.
    [[nodiscard]] bool drag(const QWidget* widget, const QPoint& from, const QPoint& to);

    /// What the screen shows in that area of the widget.
    QImage grab(const QWidget* widget, const QRect& area) const;
    bool isToolOnScreen() const;

    /// Waits for the next item that kxhost prints; null if none comes.
    QJsonDocument nextItem();
    /// Closes the list of videos. Fails the test unless kxhost then ends well and has printed nothing more.
    void quit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportFailure();

    QTemporaryDir m_home;
    ChildProcess m_process;
    std::optional<ForeignWindow> m_window;
    QString m_title;

    ItemList m_items;
    HostWindow m_list{m_items};
    QPointer<QDialog> m_twin; ///< The wizard deletes itself when it closes.
};
