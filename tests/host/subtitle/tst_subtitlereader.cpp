#include "subtitle/isubtitle.h"
#include "support/kxtest.h"

#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

bool accepts(const QString& path)
{
    ISubTitle* reader = createSubtitle();
    const bool accepted = !reader->prepareFile(path.toUtf8()) && reader->open(path.toUtf8());
    destroySubtitle(&reader);
    return accepted;
}

} // namespace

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
        const QByteArray srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
        const QByteArray ass = "[Script Info]\nScriptType: v4.00+\n\n[Events]\n";
        QFile video(clipPath("subtitled.mkv"));
        QVERIFY(video.open(QIODevice::ReadOnly));

        row("größe: 1.srt", srt + "Hello\r\n", true);
        row("misnamed.jpg", srt + "Hello\r\n", true);
        row("latin1.srt", srt + "D\xe9j\xe0 vu\r\n", true);
        QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        row("utf16.srt", toUtf16(QString(srt + "Hello")), true);
        row("a.ass", ass + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello\n", true);
        row("a.ssa",
            "[Script Info]\nScriptType: v4.00\n\n[Events]\n"
            "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,Hello\n",
            true);
        row("empty.srt", "", false);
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
        QVERIFY(!accepts(file.fileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        QTEST(accepts(file.fileName()), "accepted");
    }
};

KX_TEST_MAIN(SubtitleReaderTest)
#include "tst_subtitlereader.moc"
