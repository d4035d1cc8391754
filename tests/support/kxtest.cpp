/*
 * Prepares the process around a test class and resets shared state before each test. run() must
 * move the folders before it builds the application, and creates the test object last, when
 * application and dialog guard are in place. logPath() follows the moved TMPDIR, so init() and
 * logText() work inside the folder that run() made.
 */
#include "support/kxtest.h"

#include "app/catalogue.h"
#include "effectdata/kxeffectmodel.h"
#include "foundation/kxapplication.h"
#include "framework/base/hostmode.h"
#include "support/expectedboxes.h"
#include "task/converttaskproductinfo.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <iostream>

namespace {

QString logPath(int file = 1)
{
    return QDir::tempPath() + '/' + QFileInfo(QCoreApplication::applicationFilePath()).fileName()
           + QString(".%1.log").arg(file);
}

} // namespace

int KxTest::run(int argc, char** argv, const std::function<std::unique_ptr<KxTest>()>& create,
                const QStringList& programs, const char* platform)
{
    // Declared before the application and so destroyed after it: the folder is still there while
    // the application shuts down.
    const QTemporaryDir home;
    for (const char* variable :
         {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("LC_ALL", "C.UTF-8");

    KxApplication application(argc, argv);
    // A test that misses one would fail for a reason that it does not tell, or wait for ever.
    for (const QString& program : programs) {
        const QFileInfo found(QDir(QCoreApplication::applicationDirPath()).filePath(program));
        // isExecutable() alone would also accept a folder, which usually carries that permission.
        if (!found.isFile() || !found.isExecutable()) {
            std::cerr << qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) << ": "
                      << qPrintable(program) << " must lie beside this program, as "
                      << qPrintable(found.filePath()) << "; no test has run.\n";
            return EXIT_FAILURE;
        }
    }
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    failOnUnexpectedDialogs();
    // The test object is created only now, so that its members may be widgets, which need an
    // application.
    return QTest::qExec(create().get(), argc, argv);
}

void KxTest::init()
{
    // The platform without a display warns of each window feature that it lacks. No sound server is
    // found either, as the user's folders have been moved.
    QTest::failOnWarning(QRegularExpression("^(?!This plugin does not support|PulseAudioService)"));

    KxApplication::pref()->clear();
    KxApplication::setSkin(std::nullopt);
    QFile::remove(logPath(1));
    QFile::remove(logPath(2));
    KxEffectModel::InitEffectModel(hostCatalogue());
    KxHostMode::s_appfor = KxHostMode::ConversionTask;
    ConvertTaskProductInfo::instance()->setLine(ConvertTaskProductInfo::Line::FileConversion);
}

// A failed QVERIFY returns from this function only; the calling test goes on unless it checks for
// the failure itself.
void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QString clipPath(const QString& name)
{
    return KX_CLIP_DIR "/" + name;
}

// Reads the first log file only. A log that cannot be opened, as when nothing was logged, gives an
// empty string.
QString logText()
{
    QFile log(logPath());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}
