/*
 * Feeds small scripts to Avs::readScript and checks the plan or the one-line error that comes
 * back. Scripts are written to temporary files, and nearly all of the table rows are put behind a
 * line that opens a known clip, so the expected sizes, rates and line numbers can be worked out by
 * hand. Results of calculations are seen through the size of the returned picture, since a plan
 * has no other place for them. The last cases replace the script by a folder or a pipe, where
 * reading must be refused rather than wait.
 */
#include "host/script/scriptfile.h"
#include "script/audiopreviewscript.h"
#include "script/avsquote.h"
#include "script/avsreader.h"
#include "support/kxtest.h"
#include "support/refusedfiles.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QTemporaryDir>

#include <future>

using namespace std::chrono_literals;

namespace {

/// The lines after a first one that opens a picture of 320x180, at 25 frames a second, as "clip".
QString afterSource(const QString& lines)
{
    return "clip = ffmpegSource(" + Avs::quotedPath(clipPath("script-quarters.mkv")) + ")\n" + lines;
}

} // namespace

class AvsReaderTest : public KxTest
{
    Q_OBJECT

private slots:
    void calculatesAsTheEngineDoes_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("expected");

        // Both quotients are cut towards zero: 100 + 3 * 10 + (-3) = 127. Rounding down would make
        // the last one -4.
        QTest::newRow("division truncates") << "n = 100 + 7 / 2 * 10 + -7 / 2" << 127;
        // From the left: 63, then 63 % 10 = 3, then 60, then 20.
        QTest::newRow("products bind alike") << "n = 7 * 9 % 10 * 20 / 3" << 20;
        QTest::newRow("sums come last, from the left") << "n = 103 - 103 % 4 - 10 + 2 * 3" << 96;
        QTest::newRow("parentheses") << "n = (103 - 3) % (4 + 26)" << 10;
        QTest::newRow("names ignore case") << "ResW = WIDTH(Clip)\nN = resw - 20" << 300;
        // The same name serves as a variable and as a function; the parentheses decide: 320 + 5.
        QTest::newRow("names of functions are free")
            << "width = 5\nfinal = clip\nn = width(final) + width" << 325;
        QTest::newRow("no parentheses") << "n = clip.height + clip.Width()" << 500;
        // The quote after the # opens no text, or the rest of the script would be swallowed.
        QTest::newRow("blanks and comments") << " \r\n\tn\t= 12 # n = \"13\r\n## n = 14\n" << 12;
        // The imported file does not exist, and this must not matter.
        QTest::newRow("the header does nothing") << "import(\"/none.pat\")\nSetMemoryMax(16)\nn = 8" << 8;
        // Thirty thousand terms in a flat row are fine, unlike as many nested ones, which are
        // refused further below.
        QTest::newRow("a long sum") << "n = 1" + QString("+1-1").repeated(15000) << 1;
    }
    void calculatesAsTheEngineDoes()
    {
        QFETCH(QString, lines);
        QFETCH(int, expected);

        QString error;
        const auto plan = Avs::readScript(
            scriptFile(afterSource(lines + "\nRETURN clip.swscale(height=2, width=n, colorspace=\"rgb32\")"
                                   + "\nnever.reached")),
            &error);

        QVERIFY2(plan, qPrintable(error));
        QCOMPARE(plan->graph->size, QSize(expected, 2));
    }

    void takesARateAsTheEngineDoes_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<qint64>("numerator");
        QTest::addColumn<qint64>("denominator");

        const auto row = [](const char* rate, qint64 numerator, qint64 denominator) {
            QTest::newRow(rate) << rate << numerator << denominator;
        };
        row("20", 20, 1);
        // A decimal is held in single precision, and is a television rate where it is one there.
        row("29.97", 2997, 100);
        row("24000.0 / 1001", 24000, 1001);
        row("60000.0 / 1001", 60000, 1001);
        row("72000.0 / 1001", 72000, 1001);
        // 19001/951 differs from 20000/1001 by about 0.000001, less than the step between
        // neighbouring single-precision numbers near 20. The shorter fraction is therefore what is
        // expected where no television rate applies.
        row("20000.0 / 1001", 19001, 951);
        // Two thirds of the clip's 25 frames a second, which are still allowed.
        row("50.0 / 3", 50, 3);
    }
    void takesARateAsTheEngineDoes()
    {
        QFETCH(QString, rate);
        QString error;
        const auto plan = Avs::readScript(scriptFile(afterSource("clip.ConvertFPS(" + rate + ")")), &error);

        QVERIFY2(plan, qPrintable(error));
        QTEST(plan->graph->frameRate.numerator, "numerator");
        QTEST(plan->graph->frameRate.denominator, "denominator");
    }

    void anyPathComesBackAsItWas_data()
    {
        QTest::addColumn<QString>("name");

        QTest::newRow("quotes") << "\"a\"\"b\"\"\"c\"";
        QTest::newRow("script") << "\"+Chr(34)+\") # x = \\";
        QTest::newRow("placeholders") << "%1 %2 $WIDTH";
        QTest::newRow("filter graph") << "[in];movie='a':b,c";
        QTest::newRow("line breaks and letters") << QString::fromUtf8(" é\r\n映画\t🎬 ");
    }
    void anyPathComesBackAsItWas()
    {
        QFETCH(QString, name);
        const QString path = QDir::temp().filePath(name);
        // The clip is copied to a file with the awkward name, so the path that goes through the
        // script belongs to a real file.
        QVERIFY(QFile::copy(clipPath("script-quarters.mkv"), path));
        const SoundSource sound{path, 2, true};

        // Writes the path into a script and reads it back, so quoting and parsing are tested
        // against each other.
        const auto plan = Avs::readScript(scriptFile(Avs::audioPreviewScript(path, sound)));

        QVERIFY(plan);
        QCOMPARE(plan->videoFile, path);
        QVERIFY(plan->sound == sound);
        // A script for the sound preview names a file and its sound but describes no filtering, so
        // there is no graph.
        QVERIFY(!plan->graph);
    }

    void refusesInOneLine_data()
    {
        QTest::addColumn<QString>("lines");
        // A 0 stands for an error that names no line.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");

        const auto row = [](const char* name, const QString& lines, int line, const QString& reason) {
            QTest::newRow(name) << lines << line << reason;
        };
        row("unknown function", "\nclip.Sharpen(1)", 3, "\"Sharpen\" is not known");
        row("unknown variable", "a = \"two\nlines\"\nreturn other", 4, "\"other\" is not known");
        row("endless name", QString(9000, 'x'), 2, "is not known");
        row("placeholder", "$VideoStacked", 2, "syntax error");
        row("open call", "width(clip\n)", 2, "syntax error");
        row("open text", "\n\nimport(\"a)\n", 4, "syntax error");
        row("two values", "return clip clip", 2, "syntax error");
        row("deep parentheses", QString(30000, '(') + '1' + QString(30000, ')'), 2, "nested too deeply");
        row("deep calls", QString("f(").repeated(30000), 2, "nested too deeply");
        row("deep signs", QString(30000, '-') + '1', 2, "nested too deeply");
        row("division by zero", "1 % 0", 2, "division by zero");
        // The quotient would be 2147483648, one more than a 32-bit signed integer can hold.
        row("overflow", "(-2147483647 - 1) / -1", 2, "too large");
        row("long number", "99999999999", 2, "too large");
        row("growing text", "s = \"ab\"\n" + QString("s = s + s\n").repeated(60), 15, "too long");
        row("sum of clips", "clip + 1", 2, "\"+\" cannot be used");
        row("missing argument", "clip.Crop(0, 0, 4)", 2, "\"height\" is missing");
        row("wrong argument", "clip.swscale(width=\"4\")", 2, "\"width\" is missing or wrong");
        row("unknown argument", "clip.swscale(depth=4)", 2, "\"depth\" is not expected");
        row("one argument too many", "width(clip, 1)", 2, "too many arguments");
        // The right edge would be at 2 + 320 = 322, two pixels outside.
        row("crop to the right", "clip.Crop(2, 0, 320, 180)", 2, "within the picture of 320x180");
        row("crop above", "clip.Crop(0, -2, 8, 8)", 2, "within the picture");
        // The sum of top and height does not fit into 32 bits. If it wrapped round to a negative
        // number, the crop would seem to lie within the picture.
        row("crop far below", "clip.Crop(0, 2147483647, 8, 2147483647)", 2, "within the picture");
        const QString crops = ": Crop: YUV image can only be cropped by Mod 2 ";
        // The four rows put right one value after another, which also fixes the order of the
        // checks: left, width, top, height.
        row("odd left of YUV", "clip.Crop(1, 1, 7, 7)", 2, crops + "(left side).");
        row("odd width of YUV", "clip.Crop(0, 1, 7, 7)", 2, crops + "(right side).");
        row("odd top of YUV", "clip.Crop(0, 1, 8, 7)", 2, crops + "(top).");
        row("odd height of YUV", "\nclip.Crop(2, 2, 8, 7)", 3, crops + "(bottom).");
        const QString rgb = "clip.swscale(colorspace=\"rgb32\")";
        row("odd width to YUV", rgb + ".Crop(1, 0, 7, 8).swscale(colorspace=\"yv12\")", 2,
            ": Convert: Cannot convert if width isn't mod2!");
        row("odd height to YUV", rgb + ".swscale(colorspace=\"yv12\", width=1000, height=283)", 2,
            ": Convert: Cannot convert if height isn't mod2!");
        row("YUV to an odd width", "clip.swscale(width=7, height=8)", 2,
            ": Resize: YUV image can only be resized to Mod 2 (width).");
        row("YUV to an odd height", "clip.swscale(width=8, height=7)", 2,
            ": Resize: YUV image can only be resized to Mod 2 (height).");
        row("YUV into odd bars", "clip.ResizeLetterBox(200, 101)", 2, "resized to Mod 2 (height).");
        row("huge", "clip.swscale(width=99999, height=99999)", 2, "99999x99999 is too large");
        row("huge bars", "clip.ResizeLetterBox(16000, 16000)", 2, "16000x16000 is too large");
        row("no size", "clip.ResizeLetterBox(0, 10)", 2, "cannot be 0x10");
        row("no ratio", "clip.DisplayRatio(0.000)", 2, "\"ratio\"");
        row("growing stack", QString("clip = StackVertical(clip, clip)\n").repeated(30), 8, "too large");
        row("growing rate", QString("clip = Interleave(clip, clip)\n").repeated(30), 7, "frames a second");
        row("unlike sizes", "StackVertical(clip, clip.Crop(0, 0, 8, 8))", 2, "differ in size");
        row("unlike rates", "Interleave(clip, clip.ConvertFPS(30))", 2, "differ in frame rate");
        row("a third of the rate", "clip.ConvertFPS(25.0 / 3)", 2,
            ": New frame rate too small. Must be greater than 16.6667.");
        // Two thirds of 25 are 16.6667 when rounded, so 16.666 falls just short of the bound.
        row("just under two thirds", "clip.ConvertFPS(16.666)", 2, "Must be greater than 16.6667.");
        row("new rate after a deletion", "clip.DeleteFrame(0).ConvertFPS(24)", 2, "changed only once");
        row("new rate twice", "clip.ConvertFPS(24).ConvertFPS(20)", 2, "changed only once");
        row("two new rates of one clip", "StackVertical(clip.ConvertFPS(24), clip.ConvertFPS(24))", 0,
            "changed only once");
        row("channel of YUV", "clip.ShowRed", 2, "only an RGB clip");
        row("long chain", "clip" + QString(".DeleteFrame(0)").repeated(4000), 2, "too many clips");
        row("many large pictures",
            "clip.swscale(width=6000, height=6000)" + QString(".DeleteFrame(0)").repeated(9), 0, "memory");
        // The break in the file name has to become a blank, as the message must stay on one line.
        row("missing source", "ffmpegSource(\"/no\nsuch.mkv\")", 2, "\"no such.mkv\" cannot be opened");
        row("no result", "return 5", 0, "returns no video");
        row("too long", QString(100'000, ' '), 0, "too long");
    }
    void refusesInOneLine()
    {
        QFETCH(QString, lines);
        QFETCH(int, line);
        QFETCH(QString, reason);

        QString error;
        QVERIFY(!Avs::readScript(scriptFile(afterSource(lines)), &error));

        QVERIFY2(error.contains(reason), qPrintable(error));
        // Where no line is expected, the word must not occur at all, so a wrong or made-up number
        // is noticed as well.
        QVERIFY2(line ? error.contains(QString("line %1:").arg(line)) : !error.contains("line"),
                 qPrintable(error));
        // The bound holds even for the name of 9000 letters, which therefore cannot be quoted in
        // full.
        QVERIFY(!error.contains('\n') && error.size() < 200);
        // Some reasons already end in a full stop or an exclamation mark, and no second one may
        // follow.
        QVERIFY2(!error.endsWith("..") && !error.endsWith("!."), qPrintable(error));
    }

    void keepsYuvEvenAndRgbAnywhere_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QSize>("size");
        QTest::newRow("RGB") << "clip.swscale(colorspace=\"rgb32\").Crop(1, 3, 7, 5).swscale(width=9)"
                             << QSize(9, 5);
        // At a ratio of 1000, a picture 200 pixels wide would be 0.2 lines high. It must still get
        // a height that YUV can have, neither zero nor odd, and the bars fill the rest.
        QTest::newRow("thin YUV in bars")
            << "clip.DisplayRatio(1000).ResizeLetterBox(200, 100)" << QSize(200, 100);
    }
    void keepsYuvEvenAndRgbAnywhere()
    {
        QFETCH(QString, lines);
        QString error;
        const auto plan = Avs::readScript(scriptFile(afterSource(lines)), &error);
        QVERIFY2(plan, qPrintable(error));
        QTEST(plan->graph->size, "size");
    }

    void aScriptThatIsNoFileIsRefusedAsAVideoWouldBe()
    {
        const QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("folder.avs"));
        QString error;
        QVERIFY(!Avs::readScript(folder.filePath("folder.avs"), &error));
        QCOMPARE(error, "This is a folder, not a file.");
    }

    void aScriptSwappedForAPipeIsRefusedAtOnce()
    {
        const QTemporaryDir folder;
        SwappingName swapped(folder.path(), "swapped.avs", scriptFile(afterSource("return clip")));
        // Runs in a thread of its own, because opening a pipe that nobody writes to can block for
        // good. This thread stays free to measure the time and to end the wait.
        std::future<QSet<QString>> reading = std::async(std::launch::async, [&] {
            QSet<QString> outcomes;
            for (const QDeadlineTimer deadline(2s); !deadline.hasExpired();) {
                QString error;
                outcomes << (Avs::readScript(swapped.path(), &error) ? QString("Read.") : error);
            }
            return outcomes;
        });
        const bool ended = reading.wait_for(RefusedFiles::kLimit) == std::future_status::ready;
        swapped.stop();
        // A reading that hangs is set free before the verdict. The future from std::async waits
        // for its task when destroyed, so a failed check would otherwise hang here instead of
        // being reported.
        while (reading.wait_for(100ms) != std::future_status::ready)
            swapped.releaseReaders();

        QVERIFY2(ended, "A reading waited for the pipe.");
        // The set has to hold exactly these two: both kinds of file were met during the two
        // seconds, and no swap led to a third outcome.
        QCOMPARE(reading.get(),
                 (QSet<QString>{"Read.", "This is a pipe, a device or a socket, not a regular file."}));
    }
};

KX_TEST_MAIN(AvsReaderTest)
#include "tst_avsreader.moc"
