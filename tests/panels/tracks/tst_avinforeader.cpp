/*
 * Runs a reader thread over lists of files, with shell scripts playing the external tool, and
 * checks which files are reported and how many count as failed. Batch starts the reader as it is
 * built; finish waits for the thread and then delivers its queued signals, so reports and xml are
 * complete only after that call. ScriptedTool tells which files the tool was started on and can
 * hold one back, so a test can act in the middle of a run.
 */
#include "panels/tracks/kxavinforeader.h"
#include "scriptedtool.h"
#include "support/kxtest.h"

using namespace std::chrono_literals;

namespace {

/// A started reader, and what it has reported.
class Batch : public QObject
{
public:
    explicit Batch(const QStringList& paths, std::chrono::milliseconds timeLimit = 10min)
        : reader(paths, nullptr, timeLimit)
    {
        connect(&reader, &KxAVInfoReader::audioinfoReady, this,
                [this](const QString& file, const QString& block) {
                    reports << QFileInfo(file).fileName();
                    xml = block;
                });
        connect(&reader, &KxAVInfoReader::audioinfoReadFinished, this, [this](int count, int failed) {
            reports << QString("%1 of %2 failed").arg(failed).arg(count);
        });
        // Starting comes after both connections, so no early signal is lost.
        reader.start();
    }

    QStringList finish()
    {
        reader.wait();
        // The signals come from the reader's thread and wait as events for this object, since
        // waiting runs no event loop.
        QCoreApplication::sendPostedEvents(this);
        return reports;
    }

    KxAVInfoReader reader;
    QStringList reports;
    QString xml;
};

} // namespace

class AVInfoReaderTest : public KxTest
{
    Q_OBJECT

private slots:
    void cutsTheXmlOutOfTheOutput_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("xml");

        const QString block = "<?xml version=1\né\n</media>\n";
        // The text is the format string of printf, so octal codes in it become raw bytes. The
        // report is expected on standard error; the same block on standard output counts as a
        // failure.
        const auto print = [](const QString& text) { return "printf '" + text + "' >&2;"; };
        const auto noise = [](int lines) { return QString("seq %1 >&2;").arg(lines); };
        QTest::newRow("text around") << print("hello\n<?xml version=1\né\n</media> bye\nbye\n") << block;
        QTest::newRow("exit code") << print(block) + "exit 3" << block;
        QTest::newRow("two documents") << print(block + "between\n" + block) << block + block;
        // A closing tag counts only at the start of a line. Here reading goes on to the end, and
        // the last line gains a newline.
        QTest::newRow("indented closing line")
            << print("<?xml version=1\n </media>\nmore") << "<?xml version=1\n </media>\nmore\n";
        QTest::newRow("NUL") << print("<?xml version=1\na\\0b\n</media>") << "<?xml version=1\na\n";
        // The limit is on lines outside a document: 9999 pass and 10000 do not, before or after
        // the block.
        QTest::newRow("just early enough") << noise(9999) + print(block) << block;
        QTest::newRow("too late") << noise(10000) + print(block) << "";
        QTest::newRow("too much after") << print(block) + noise(10000) << "";
        QTest::newRow("standard output") << "printf '" + block + "'"
                                         << "";
        QTest::newRow("rubbish") << print("\\377\\376 <?xml version=") << "";
        QTest::newRow("endless rubbish") << "exec yes >&2"
                                         << "";
        // A nonzero exit code is accepted above, but a killed tool loses even the complete
        // document it printed.
        QTest::newRow("crash") << print(block) + "kill -KILL $$"
                               << "";
    }

    void cutsTheXmlOutOfTheOutput()
    {
        QFETCH(QString, script);
        QFETCH(QString, xml);
        const ScriptedTool tool;
        Batch batch({tool.file("a.mp3", script)});
        QCOMPARE(batch.finish(),
                 xml.isEmpty() ? QStringList("1 of 1 failed") : QStringList({"a.mp3", "0 of 1 failed"}));
        QCOMPARE(batch.xml, xml);
    }

    void goesOnAfterFilesThatFail()
    {
        const ScriptedTool tool;
        // The leading dash, quotes, space and $() must reach the tool unchanged, and the upper
        // case ending must still be accepted.
        const QString odd = "-it's \"a\": $(é).MP3";
        Batch batch({tool.file("setup.EXE"), tool.file(odd), tool.path("missing.wav"), tool.file("draft_doc"),
                     tool.file("b.wav")});
        QCOMPARE(batch.finish(), QStringList({odd, "b.wav", "3 of 5 failed"}));
        QVERIFY(!tool.hasStartedOn("setup.EXE"));
        QCOMPARE(logText().count("kxaudioinforeader"), 1);
        QCOMPARE(Batch({}).finish(), QStringList("0 of 0 failed"));
    }

    void killsAToolThatHangs()
    {
        const ScriptedTool tool;
        const QString hanging = QString(ScriptedTool::kSound) + '\n' + ScriptedTool::kHang;
        QCOMPARE(Batch({tool.file("a.wav", hanging), tool.file("b.wav", hanging)}, 200ms).finish(),
                 QStringList("2 of 2 failed"));
    }

    void looksForTheToolInTheBundleFirst()
    {
        const ScriptedTool beside;
        const ScriptedTool bundled("qlo.mac/kxminfo");
        // The script echoes its first argument, the number of arguments and the last part of its
        // working directory, which shows which copy of the tool ran.
        const QString file = beside.file("a.wav", "echo \"<?xml version= $1 $# in ${PWD##*/}\" >&2");
        const auto report = [&] {
            Batch batch({file});
            batch.finish();
            return batch.xml.trimmed();
        };
        QCOMPARE(report(), "<?xml version= -i 2 in qlo.mac");
        bundled.remove();
        QCOMPARE(report(), "<?xml version= -i 2 in avinforeader");
        beside.remove();
        QCOMPARE(Batch({file}).finish(), QStringList("1 of 1 failed"));
    }

    void stopFinishesTheFileBeingRead()
    {
        const ScriptedTool tool;
        Batch batch({tool.path("missing.wav"), tool.slowFile("slow.wav"), tool.file("unread.wav")});
        // Waiting here makes sure that Stop arrives while slow.wav is being read. That file is
        // still reported; unread.wav stays in the total of 3 but is not a failure.
        QTRY_VERIFY(tool.hasStartedOn("slow.wav"));
        batch.reader.Stop();
        tool.release("slow.wav");
        QCOMPARE(batch.finish(), QStringList({"slow.wav", "1 of 3 failed"}));
    }

    void destructionDoesNotWaitOutAToolThatHangs()
    {
        const ScriptedTool tool;
        {
            // This batch has the default limit of ten minutes, so leaving the scope must not
            // depend on that limit to end the hanging tool.
            const Batch batch({tool.file("a.wav", ScriptedTool::kHang), tool.file("b.wav")});
            QTRY_VERIFY(tool.hasStartedOn("a.wav"));
        }
        QVERIFY(!tool.hasStartedOn("b.wav"));
    }
};

KX_TEST_MAIN(AVInfoReaderTest)
#include "tst_avinforeader.moc"
