/*
 * Checks the log by writing entries and reading its files back. Entries go to a current file,
 * which becomes the earlier one when it reaches 8192 bytes, so that two files bound the size. The
 * tests cover the form of an entry, cutting, rolling over, a missing folder and two threads at
 * once.
 */
#include "framework/base/kxlog.h"
#include "support/kxtest.h"

#include <QRegularExpression>

#include <thread>

/// Both files of the log, the earlier first.
QString wholeLog()
{
    // Before the first roll-over this file does not exist and counts as empty.
    QFile earlier(QDir::tempPath() + "/tst_log.2.log");
    return (earlier.open(QIODevice::ReadOnly) ? QString::fromUtf8(earlier.readAll()) : QString()) + logText();
}

class LogTest : public KxTest
{
    Q_OBJECT

private slots:
    void anEntrySaysWhereAndWhenAndNeverFormatsItsMessage()
    {
        KX_LOG("source", "100%s %n");
        // Takes the number of the line just above, so nothing may be put between the two.
        const QString line = QString::number(__LINE__ - 1);
        const QRegularExpression entry(R"(^source\()" + line
                                       + R"(\) : \d{4}/\d\d/\d\d \d\d:\d\d:\d\d 00000000\n100%s %n\n$)");
        QVERIFY2(entry.match(logText()).hasMatch(), qPrintable(logText()));
    }

    void cutsLongLinesAndRollsALargeLogOver()
    {
        QFile earlier(QDir::tempPath() + "/tst_log.2.log");
        for (int line = 0; line < 7; ++line)
            WriteLog("%s", QByteArray(2000, 'x').constData());
        QCOMPARE(logText().size(), 7 * 1024);
        QVERIFY(!earlier.exists());

        // 1023 characters and the line end make 1024 bytes. With the 7168 already there this
        // reaches 8192 exactly, which is enough to roll over.
        WriteLog("%1023d", 8);
        QCOMPARE(earlier.size(), 8192);
        QCOMPARE(logText(), "");
        WriteLog("later");
        QCOMPARE(logText(), "later\n");
        QCOMPARE(earlier.size(), 8192);
    }

    void theLogStaysSmallWhateverIsLogged()
    {
        constexpr int kEntries = 2000;
        for (int entry = 0; entry < kEntries; ++entry)
            KX_LOG("source", QString("entry %1").arg(entry));

        const QString both = wholeLog();
        // A file just short of 8192 still takes one more entry of up to 1024.
        QCOMPARE_LE(both.size(), 2 * (8192 + 1024));
        // The second file holds what came just before the first, and no entry is lost between them.
        QList<int> entries;
        for (const QRegularExpressionMatch& match :
             QRegularExpression(R"(\nentry (\d+)\n)").globalMatch(both))
            entries << match.captured(1).toInt();
        QCOMPARE_GT(entries.size(), 100);
        QCOMPARE(entries.last(), kEntries - 1);
        // Numbers without a gap: 1800 to 1999 must be 200 entries.
        QCOMPARE(entries.last() - entries.first() + 1, entries.size());
    }

    void writesNothingWithoutATemporaryFolder()
    {
        const QByteArray folder = qgetenv("TMPDIR");
        // Runs also when a check below fails and returns early, so later tests get their folder
        // back.
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", folder); });
        QFile::remove("/tst_log.1.log");
        qputenv("TMPDIR", "/no such folder");
        // Qt gives an empty path for a folder that does not exist. A file name appended to it
        // would land in the root folder, which is why the root is checked.
        QCOMPARE(QDir::tempPath(), "");
        KX_LOG("source");
        QVERIFY(!QFile::exists("/tst_log.1.log"));
    }

    void entriesOfTwoThreadsDoNotInterleave()
    {
        constexpr int kEntries = 200;
        const auto logAs = [](const char* name) {
            // The name serves as source and as message, so a header that starts with "a(" must be
            // followed by the line "a".
            for (int entry = 0; entry < kEntries; ++entry)
                KX_LOG(name, name);
        };
        std::thread other(logAs, "a");
        logAs("b");
        other.join();

        // The log holds only its latest part, but every entry there whole.
        const QStringList lines = wholeLog().split('\n', Qt::SkipEmptyParts);
        QCOMPARE_GT(lines.size(), kEntries);
        QCOMPARE(lines.size() % 2, 0);
        for (int header = 0; header < lines.size(); header += 2)
            QVERIFY(lines[header].startsWith(lines[header + 1] + '('));
    }
};

KX_TEST_MAIN(LogTest)
#include "tst_log.moc"
