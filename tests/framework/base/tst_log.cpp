#include "framework/base/kxlog.h"
#include "support/kxtest.h"

#include <QRegularExpression>

#include <thread>

class LogTest : public KxTest
{
    Q_OBJECT

private slots:
    void anEntrySaysWhereAndWhenAndNeverFormatsItsMessage()
    {
        KX_LOG("source", "100%s %n");
        const QString line = QString::number(__LINE__ - 1);
        const QRegularExpression entry(R"(^source\()" + line
                                       + R"(\) : \d{4}/\d\d/\d\d \d\d:\d\d:\d\d 00000000\n100%s %n\n$)");
        QVERIFY2(entry.match(logText()).hasMatch(), qPrintable(logText()));
    }

    void cutsLongLinesAndCopiesALargeLog()
    {
        QFile copy(QDir::tempPath() + "/tst_log.2.log");
        for (int line = 0; line < 7; ++line)
            WriteLog("%s", QByteArray(2000, 'x').constData());
        QCOMPARE(logText().size(), 7 * 1024);
        QVERIFY(!copy.exists());

        WriteLog("%1023d", 8);
        QCOMPARE(copy.size(), 8192);
        WriteLog("later");
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), logText());
    }

    void entriesOfTwoThreadsDoNotInterleave()
    {
        constexpr int kEntries = 200;
        const auto logAs = [](const char* name) {
            for (int entry = 0; entry < kEntries; ++entry)
                KX_LOG(name, name);
        };
        std::thread other(logAs, "a");
        logAs("b");
        other.join();

        const QStringList lines = logText().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4 * kEntries);
        for (int header = 0; header < lines.size(); header += 2)
            QVERIFY(lines[header].startsWith(lines[header + 1] + '('));
    }
};

KX_TEST_MAIN(LogTest)
#include "tst_log.moc"
