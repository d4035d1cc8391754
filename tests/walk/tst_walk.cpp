// A random walk through both tools, in one round for each host mode and product line. KX_WALK_SEED chooses
// the walk and KX_WALK_ACTIONS the length of a round; a round may be run alone:
//
//     KX_WALK_SEED=7 KX_WALK_ACTIONS=5000 build-sanitize/bin/tst_walk walk:movies-disc

#include "app/skin/skin.h"
#include "framework/base/hostmode.h"
#include "panels/tracks/kxavinforeader.h"
#include "player/kxglvideoplayer.h"
#include "support/kxtest.h"
#include "task/converttaskproductinfo.h"
#include "walk/actions.h"
#include "walk/answers.h"
#include "walk/checks.h"
#include "walk/journal.h"

#include <QApplication>

using Line = ConvertTaskProductInfo::Line;

namespace {

constexpr int kDefaultSeed = 1;
constexpr int kDefaultActions = 500;

int fromEnvironment(const char* variable, int fallback)
{
    return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariableIntValue(variable) : fallback;
}

bool readsFiles(const WalkHost& host)
{
    return host.dialog()
           && std::ranges::any_of(host.dialog()->findChildren<KxAVInfoReader*>(), &QThread::isRunning);
}

/// Whether a picture or the properties of audio files have yet to arrive.
bool isLoading(const WalkHost& host)
{
    const auto isBlank = [](const KxGlVideoPlayer* surface) {
        return surface->isVisible() && surface->frameRect().isNull() && surface->message().isEmpty();
    };
    return readsFiles(host)
           || (host.model() && std::ranges::any_of(host.dialog()->findChildren<KxGlVideoPlayer*>(), isBlank));
}

class Walk
{
public:
    Walk(const WalkFiles& files, Dice& dice)
        : m_dice(dice)
        , m_host(files.videos(), dice)
        , m_actions(m_host, dice)
        , m_answers(m_host, files, dice)
    {}

    void step()
    {
        if (!m_host.window())
            m_host.openTool();
        else if (m_dice.oneIn(m_host.dialog() && !m_host.model() ? 3 : 60))
            m_host.interrupt();
        else
            m_actions.actAtRandom();
        m_answers.answerAll();

        if (m_dice.oneIn(readsFiles(m_host) ? 2 : 60))
            hurry();
        settle();
        checkTool(m_host);
    }

private:
    /// Goes on before what the last action has started can end.
    void hurry()
    {
        if (m_dice.oneIn(5))
            m_host.destroyTool();
        else if (m_dice.oneIn(4))
            m_host.interrupt();
        else if (m_host.window() && m_dice.oneIn(6))
            m_actions.closeWindow();
        else if (m_host.window())
            m_actions.actAtRandom();
        m_answers.answerAll();
    }

    /// Waiting for what was started has a seed take the same way on a slow machine as on a fast one.
    void settle()
    {
        while (isLoading(m_host))
            QTest::qWait(1);
        QCoreApplication::processEvents();
        m_answers.answerAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // No window manager hands the focus back when a box has closed.
        if (QWidget* window = m_host.window();
            window && QGuiApplication::focusWindow() != window->windowHandle()) {
            window->activateWindow();
            QCoreApplication::processEvents();
        }
    }

    Dice& m_dice;
    WalkHost m_host;
    Actions m_actions;
    Answers m_answers;
};

} // namespace

class WalkTest : public KxTest
{
    Q_OBJECT

private slots:
    void walk_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("disc");
        const std::pair<const char*, int> modes[] = {{"task", KxHostMode::ConversionTask},
                                                     {"movies", KxHostMode::Movies},
                                                     {"fixed", KxHostMode::FixedTracks}};
        for (const auto& [name, mode] : modes) {
            QTest::addRow("%s-file", name) << mode << false;
            QTest::addRow("%s-disc", name) << mode << true;
        }
    }

    void walk()
    {
        QFETCH(int, mode);
        QFETCH(bool, disc);
        KxHostMode::s_appfor = mode;
        ConvertTaskProductInfo::instance()->setLine(disc ? Line::DiscRipping : Line::FileConversion);
        applySkin();

        const int seed = fromEnvironment("KX_WALK_SEED", kDefaultSeed);
        const int length = fromEnvironment("KX_WALK_ACTIONS", kDefaultActions);
        const QString heading = QString("KX_WALK_SEED=%1 KX_WALK_ACTIONS=%2 tst_walk walk:%3")
                                    .arg(seed)
                                    .arg(length)
                                    .arg(QTest::currentDataTag());
        qInfo().noquote() << heading; // For a leak, which shows only when the program ends.

        const WalkFiles files;
        Journal journal(heading);
        {
            Dice dice;
            const int round = 2 * mode + disc;
            dice.startStep(seed, round, 0);
            Walk walk(files, dice);
            for (int step = 1; step <= length && journal.fault().isEmpty(); ++step) {
                journal.beginStep(step);
                dice.startStep(seed, round, step);
                walk.step();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!QApplication::topLevelWidgets().isEmpty())
            Journal::fail(QString("A window is left: ")
                          + QApplication::topLevelWidgets().first()->metaObject()->className());

        if (!journal.fault().isEmpty()) {
            journal.print();
            QFAIL(qPrintable(journal.fault()));
        }
    }
};

KX_TEST_MAIN(WalkTest, "kxminfo")
#include "tst_walk.moc"
