/*
 * Runs guardedtests as a child process, so that a test in it may fail or even hang while this one
 * goes on to judge the result. Each row names the tests to run, whether a tool lies beside the
 * program, and the exit code and text expected. The program is copied into a new folder first, so
 * the row alone decides what lies beside it.
 */
#include "support/kxtest.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

/// Far less than the wait in the tests that would otherwise hang.
constexpr int kPatience = 20000;
constexpr char kProgram[] = "guardedtests";

} // namespace

class GuardsTest : public KxTest
{
    Q_OBJECT

private slots:
    void aTestThatWouldWaitForEverFailsAtOnceAndSaysWhy_data()
    {
        QTest::addColumn<QStringList>("tests");
        QTest::addColumn<bool>("programBeside");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");

        QTest::newRow("a box that nobody answers, in a wait")
            << QStringList{"anUnansweredBoxInAWait"} << true << 1
            << "Unexpected dialog: Nobody answers this.";
        QTest::newRow("a question that nobody answers, on a click")
            << QStringList{"anUnansweredQuestionOnAClick"} << true << 1
            << "Unexpected dialog: Nobody answers this either?";
        // Three tests give five passes, as Qt Test counts initTestCase and cleanupTestCase too.
        QTest::newRow("dialogs that the test answers itself")
            << QStringList{"anAnsweredBoxInAWait", "aDialogThatTheTestDrives", "aDialogThatATimerCloses"}
            << true << 0 << "5 passed, 0 failed";
        QTest::newRow("a missing program") << QStringList{"anAnsweredBoxInAWait"} << false << 1
                                           << "kxguardedtool must lie beside this program, as ";
    }

    void aTestThatWouldWaitForEverFailsAtOnceAndSaysWhy()
    {
        QFETCH(QStringList, tests);
        QFETCH(bool, programBeside);
        QFETCH(int, exitCode);
        QFETCH(QString, said);

        const QTemporaryDir place;
        const QString copy = place.filePath(kProgram);
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + '/' + kProgram, copy));
        if (programBeside) {
            QFile tool(place.filePath("kxguardedtool"));
            QVERIFY(tool.open(QIODevice::WriteOnly));
            // A script with nothing but this line does nothing and succeeds. It still needs the
            // permission below, as a new file is not executable.
            tool.write("#!/bin/sh\n");
            tool.close();
            QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        }

        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(copy, tests);
        const bool finished = run.waitForFinished(kPatience);
        if (!finished) {
            run.kill();
            // Lets the killed child end, so that what it wrote until then can go into the message
            // below.
            run.waitForFinished();
        }
        const QString output = QString::fromUtf8(run.readAll());
        // Comes before the other checks, as the exit code of a killed run says nothing about its
        // tests.
        QVERIFY2(finished,
                 qPrintable("Still waiting after " + QString::number(kPatience) + " ms:\n" + output));
        QVERIFY2(output.contains(said), qPrintable(output));
        QCOMPARE(run.exitCode(), exitCode);
    }
};

KX_TEST_MAIN(GuardsTest, "guardedtests")
#include "tst_guards.moc"
