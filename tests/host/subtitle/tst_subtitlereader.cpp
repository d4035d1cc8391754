/*
 * Checks how subtitle files are judged, decoded and turned into cues. accepts() asks the ISubTitle
 * interface whether it takes a file, a SubtitleLoader delivers header and cues by signal, and the
 * recoding functions are called directly. The foreign encodings come mostly from the iconv program
 * through encoded(), so the input does not depend on the code under test. Files are written to a
 * temporary folder and closed before a reader gets their path.
 */
#include "subtitle/isubtitle.h"
#include "subtitle/subtitleloader.h"
#include "subtitle/textencoding.h"
#include "support/kxtest.h"

#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

// The two calls report success in opposite ways: prepareFile() by a value that tests false, open()
// by one that tests true. If the preparation fails, open() is not tried. The reader is destroyed
// on either outcome, by its address.
bool accepts(const QString& path)
{
    ISubTitle* reader = createSubtitle();
    const bool accepted = !reader->prepareFile(path.toUtf8()) && reader->open(path.toUtf8());
    destroySubtitle(&reader);
    return accepted;
}

/// The text in that encoding, by the C library's own converter.
QByteArray encoded(const QString& text, const char* encoding)
{
    QProcess iconv;
    iconv.start("iconv", {"-f", "UTF-8", "-t", encoding});
    iconv.write(text.toUtf8());
    // iconv reads its input to the end. With the channel left open it would wait for more, and
    // waitForFinished() would run into its time limit.
    iconv.closeWriteChannel();
    // A program that does not start, a timeout or a character that the encoding lacks gives an
    // empty array, so callers have to rule that out before they blame the reader.
    return iconv.waitForFinished() && iconv.exitCode() == 0 ? iconv.readAllStandardOutput() : QByteArray();
}

/// A subtitle file with a cue for each line, one second apart.
QString srtOf(const QStringList& lines)
{
    QString srt;
    // The index gives both the number and the second: n = 1 writes cue 2 from 00:00:01,000 to
    // 00:00:01,900. The seconds are not carried into minutes, so 60 lines are the limit. The text
    // is filled in last, so a percent sign in it is not taken for a place marker.
    for (qsizetype n = 0; n < lines.size(); ++n)
        srt += QString("%1\n00:00:%2,000 --> 00:00:%2,900\n%3\n\n")
                   .arg(n + 1)
                   .arg(n, 2, 10, QChar('0'))
                   .arg(lines[n]);
    return srt;
}

// Each character has to exist in windows-1251, because iconv fails on one that does not and
// encoded() then returns nothing.
const QStringList kRussian{"Привет, как дела?", "Всё хорошо, спасибо.",
                           "Съешь же ещё этих мягких французских булок, да выпей чаю."};
const QStringList kChinese{"你好，你今天怎么样？", "我很好，谢谢。我们明天在学校门口见吧。",
                           "这部电影的字幕是用中文写的。"};
// Some of these end in the byte of a backslash, which starts a tag of a script.
const QStringList kJapanese{"こんにちは、お元気ですか？", "表示はソフトで行います。",
                            "十分に気をつけて、また明日会いましょう。"};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot named like it without the ending, which then runs once for each
// row.
class SubtitleReaderTest : public KxTest
{
    Q_OBJECT

private slots:
    void judgesFilesByTheirContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("accepted");
        const auto row = [](const char* name, const QByteArray& content, bool accepted) {
            QTest::newRow(name) << name << content << accepted;
        };
        // Ends after the line with the times, so that a row can add the text. By itself it is the
        // file that was cut too early.
        const QByteArray srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
        const QByteArray ass = "[Script Info]\nScriptType: v4.00+\n\n[Events]\n";
        QFile video(clipPath("subtitled.mkv"));
        QVERIFY(video.open(QIODevice::ReadOnly));

        // The letters outside ASCII, the space and the colon also test that the path survives its
        // way through UTF-8.
        row("größe: 1.srt", srt + "Hello\r\n", true);
        row("misnamed.jpg", srt + "Hello\r\n", true);
        // The bytes e9 and e0 are é and à in Latin-1. Here e9 is followed by a plain j, which
        // makes the content invalid as UTF-8.
        row("latin1.srt", srt + "D\xe9j\xe0 vu\r\n", true);
        QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        row("utf16.srt", toUtf16(QString(srt + "Hello")), true);
        row("a.ass", ass + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello\n", true);
        row("a.ssa",
            "[Script Info]\nScriptType: v4.00\n\n[Events]\n"
            "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,Hello\n",
            true);
        row("empty.srt", "", false);
        // The length is given because the literal starts with a zero byte, at which a QByteArray
        // made from a plain string would end. Repeated, it makes 4 * 999 = 3996 bytes.
        row("binary.srt", QByteArray("\0\xff\x13\x80", 4).repeated(999), false);
        row("prose.srt", "Once upon a time\n", false);
        row("cut before the text.srt", srt, false);
        row("cut in the first event.ass", ass + "Dialogue: 0,0:00:01.0", false);
        row("webvtt.srt", "WEBVTT\n\n00:01.000 --> 00:02.000\nHello\n", false);
        row("video.srt", video.readAll(), false);
    }
    void judgesFilesByTheirContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QTemporaryDir folder;
        QFile file(folder.filePath(name));
        // The file does not exist yet, and a path to nothing has to be refused, even in the rows
        // whose content is accepted later.
        QVERIFY(!accepts(file.fileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // QFile buffers what is written. Closing brings it to the disk before the reader opens the
        // path for itself.
        file.close();

        QTEST(accepts(file.fileName()), "accepted");
    }

    void readsTheTextOfAFileInItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name, const QByteArray& content, const QStringList& expected) {
            QTest::newRow(name) << content << expected;
        };
        row("windows-1251", encoded(srtOf(kRussian), "WINDOWS-1251"), kRussian);
        row("GBK", encoded(srtOf(kChinese), "GBK"), kChinese);
        row("Shift JIS", encoded(srtOf(kJapanese), "SHIFT_JIS"), kJapanese);
        const QStringList french{"Déjà vu, garçon !",
                                 "Où est la fenêtre ? Elle est là-bas, près de la forêt."};
        row("Latin-1", encoded(srtOf(french), "ISO-8859-1"), french);
        // Markup and tags come through as they were written.
        row("tags in Shift JIS", encoded(srtOf({"<i>表示</i>は{\\an8}ソフトで"}), "CP932"),
            {"{\\i1}表示{\\i0}は{\\an8}ソフトで"});
        row("UTF-8", srtOf(kRussian).toUtf8(), kRussian);
        row("UTF-8 with a mark", "\xef\xbb\xbf" + srtOf(kChinese).toUtf8(), kChinese);
        // With no byte order in the name, GNU iconv chooses one and puts the mark in front.
        row("UTF-16 with a mark", encoded(srtOf(kJapanese), "UTF-16"), kJapanese);
    }
    void readsTheTextOfAFileInItsEncoding()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        // Tells a failed conversion apart from a reader that finds no text.
        QVERIFY(!content.isEmpty());
        const QTemporaryDir folder;
        QFile file(folder.filePath("track.srt"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();

        // Nothing but the construction starts the loader, and the signal is connected after it.
        // The cues therefore have to arrive through the event loop, which QTRY_COMPARE keeps
        // running.
        SubtitleLoader loader({file.fileName(), std::nullopt});
        QStringList texts;
        connect(&loader, &SubtitleLoader::cuesRead, this, [&](const QList<SubtitleCue>& cues) {
            // Eight fields separated by commas stand before the text. section() without an end
            // runs to the last field, so "Привет, как дела?" keeps its own comma.
            for (const SubtitleCue& cue : cues)
                texts << QString::fromUtf8(cue.event).section(',', 8);
        });
        // Cues may come in several batches, so the number is awaited first and the texts are
        // compared after that.
        QTRY_COMPARE(texts.size(), expected.size());
        QCOMPARE(texts, expected);
    }

    void recodesWithQtAndIconvAlike_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* encoding, const QByteArray& text, const QString& expected) {
            QTest::newRow(encoding) << QByteArray(encoding) << text << expected;
        };
        row("WINDOWS-1251", encoded(kRussian[0], "WINDOWS-1251"), kRussian[0]);
        row("GB18030", encoded(kChinese[1], "GB18030"), kChinese[1]);
        row("CP932", encoded(kJapanese[1], "CP932"), kJapanese[1]);
        row("ISO-2022-JP", encoded(kJapanese[2], "ISO-2022-JP"), kJapanese[2]);
        // A byte that starts no character, and one that begins a character that never ends.
        row("EUC-JP", "a\xff" + encoded("表", "EUC-JP") + "\xa4", "a\ufffd表\ufffd");
    }
    // The same bytes go through both functions and must give the same text, including the
    // replacement characters for broken input.
    void recodesWithQtAndIconvAlike()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromUtf8(recodedToUtf8(text, encoding).value()), expected);
        QCOMPARE(QString::fromUtf8(utf8ByIconv(text, encoding).value()), expected);
    }

    void recodesWhatOnlyIconvKnows()
    {
        // The test needs an encoding that Qt does not know. If Qt could decode this one, the next
        // check would no longer prove that iconv is used.
        QVERIFY(!QStringDecoder("VISCII").isValid());
        QCOMPARE(QString::fromUtf8(recodedToUtf8(encoded("Tiếng Việt", "VISCII"), "VISCII").value()),
                 "Tiếng Việt");
        QVERIFY(!recodedToUtf8("text", "NO-SUCH-ENCODING"));
    }

    void leavesAFileTooLargeToRead()
    {
        const QTemporaryDir folder;
        QFile file(folder.filePath("large.srt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file begins with well-formed cues, so its content gives no reason to refuse it and
        // the size remains as the cause.
        file.write(QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHello\n\n").repeated(1000));
        // 64 << 20 is 67108864, the number in the log message. One byte more is the smallest size
        // beyond it, and resize() fills the gap without writing 64 MB from here.
        QVERIFY(file.resize((64 << 20) + 1));
        file.close();
        QVERIFY(!accepts(file.fileName()));
        QVERIFY2(logText().contains("more than the 67108864 that are read"), qPrintable(logText()));
    }

    void readsTheStylesOfAScriptInItsEncoding()
    {
        const QString script = "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                               "Format: Name, Fontname, Fontsize\nStyle: 標準,ＭＳ ゴシック,20\n\n"
                               "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, "
                               "MarginV, Effect, Text\nDialogue: 0,0:00:01.00,0:00:02.00,標準,,0,0,0,,{\\i1}"
                               + kJapanese.join("\\N") + "\n";
        const QTemporaryDir folder;
        QFile file(folder.filePath("track.ass"));
        // Asking for more than 0 bytes also catches a failed conversion, which would write
        // nothing.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(encoded(script, "CP932")) > 0);
        file.close();

        SubtitleLoader loader({file.fileName(), std::nullopt});
        QByteArray header;
        QList<SubtitleCue> cues;
        connect(&loader, &SubtitleLoader::headerRead, this, [&](const QByteArray& read) { header = read; });
        connect(&loader, &SubtitleLoader::cuesRead, this,
                [&](const QList<SubtitleCue>& read) { cues += read; });
        QTRY_COMPARE(cues.size(), 1);
        // The header is not awaited separately: it has to be there by the time the cue is.
        QVERIFY2(QString::fromUtf8(header).contains("Style: 標準,ＭＳ ゴシック,20"), header.constData());
        const QString event = QString::fromUtf8(cues[0].event);
        // Counted from zero, style and text are fields 3 and 9 of the Format line above, but 2 and
        // 8 of the event.
        QCOMPARE(event.section(',', 2, 2), "標準");
        QCOMPARE(event.section(',', 8), "{\\i1}" + kJapanese.join("\\N"));
    }
};

KX_TEST_MAIN(SubtitleReaderTest)
#include "tst_subtitlereader.moc"
