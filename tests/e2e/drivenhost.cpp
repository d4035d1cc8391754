/*
 * Runs kxhost as a process of its own and opens the same tool on the same video in the test
 * program, as a twin that is never shown. Clicks and typed text go to both, and waitFor() holds a
 * test until the real window shows the same pixels as the twin. The twin thus tells where a
 * control lies and how it should look. Stored items are read from the output of kxhost with
 * nextItem(), and quit() expects that none is left.
 */
#include "e2e/drivenhost.h"

#include "support/kxtest.h"

#include <QApplication>
#include <QScreen>

namespace {

QRect inWindow(const QWidget* widget, const QRect& area)
{
    return area.translated(widget->mapTo(widget->window(), QPoint()));
}

} // namespace

DrivenHost::DrivenHost(Tool tool, const QString& video)
    : m_items({probeVideo(video, nullptr).value()})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Settings and data go to a folder of this object, so the user's own neither affect kxhost nor
    // get changed by it.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        environment.insert(variable, m_home.path());
    m_process.setProcessEnvironment(environment);
    m_process.start(QCoreApplication::applicationDirPath() + "/kxhost",
                    {tool == Tool::Effects ? "--effects" : "--3d", video});

    // Must come before the tool is opened, or its window would be polished and shown without
    // passing the filter.
    qApp->installEventFilter(this);
    if (tool == Tool::Effects)
        m_list.openEffects();
    else
        m_list.open3D();
    m_twin = child<QDialog>(m_list);
    m_title = m_twin->windowTitle();
}

DrivenHost::~DrivenHost()
{
    if (QTest::currentTestFailed())
        reportFailure();
}

bool DrivenHost::eventFilter(QObject* watched, QEvent* event)
{
    // The last moment before a window is first shown.
    auto* widget = qobject_cast<QWidget*>(watched);
    // The widget still counts as visible and can be grabbed, but has no window on the display. A
    // visible twin would have the very title by which kxhost's window is searched.
    if (event->type() == QEvent::Polish && widget && widget->isWindow())
        widget->setAttribute(Qt::WA_DontShowOnScreen);
    return false;
}

bool DrivenHost::waitFor(QWidget* widget)
{
    const auto looksAlike = [&] {
        // Searched for on each try until kxhost has opened its window, and kept from then on.
        if (!m_window)
            m_window = ForeignWindow::find(m_title);
        if (!m_window || !widget->isVisible())
            return false;
        // Grabbing lays the twin out, so the widget's place is asked for only afterwards.
        const QImage expected = m_twin->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Both pictures are in RGB32, as images of different formats would not compare as equal.
        return grab(widget, widget->rect()) == expected.copy(inWindow(widget, widget->rect()));
    };
    return QTest::qWaitFor(looksAlike, kPatience);
}

bool DrivenHost::click(QWidget* control)
{
    // The real window comes first: a click may change the twin's layout, and the position is taken
    // from the twin. If this fails, the twin is left unclicked.
    if (!waitFor(control) || !m_window->click(inWindow(control, control->rect()).center()))
        return false;
    QTest::mouseClick(control, Qt::LeftButton);
    return true;
}

bool DrivenHost::enter(const QString& text)
{
    // The twin's focus stands for that of kxhost, so the field must have been clicked before.
    QWidget* field = m_twin->focusWidget();
    if (!field || !m_window)
        return false;
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    return m_window->enter(text);
}

bool DrivenHost::drag(const QWidget* widget, const QPoint& from, const QPoint& to)
{
    // Only kxhost gets the drag; the twin stays as it is.
    return m_window && m_window->drag(widget->mapTo(m_twin, from), widget->mapTo(m_twin, to));
}

QImage DrivenHost::grab(const QWidget* widget, const QRect& area) const
{
    return m_window ? m_window->grab(inWindow(widget, area)).convertToFormat(QImage::Format_RGB32) : QImage();
}

bool DrivenHost::isToolOnScreen() const
{
    // Searches anew, since m_window remains set after the tool has closed.
    return ForeignWindow::find(m_title).has_value();
}

QJsonDocument DrivenHost::nextItem()
{
    while (!m_process.canReadLine()) {
        // No output within kPatience, or an ended process, gives a null document.
        if (!m_process.waitForReadyRead(kPatience))
            return {};
    }
    return QJsonDocument::fromJson(m_process.readLine());
}

void DrivenHost::quit()
{
    const std::optional<ForeignWindow> list = ForeignWindow::find(m_list.windowTitle());
    QVERIFY(list);
    list->close();
    QVERIFY(m_process.waitForFinished(kPatience));
    QCOMPARE(m_process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_process.exitCode(), 0);
    // Any item still unread fails here, so a test has to fetch what it caused to be stored before
    // it quits.
    QCOMPARE(m_process.readAllStandardOutput(), "");
    QCOMPARE(m_process.readAllStandardError(), "");
}

void DrivenHost::reportFailure()
{
    const QString path = QString(KX_SCREENSHOT_DIR "/") + QTest::currentTestFunction();
    QGuiApplication::primaryScreen()->grabWindow().save(path + ".png");
    if (m_twin)
        m_twin->grab().save(path + "-twin.png");
    qInfo("The screen is saved as %s.png", qPrintable(path));
    // Not through Qt Test, which would cut a sanitizer's report short.
    std::fputs(m_process.readAllStandardError().constData(), stderr);
}
