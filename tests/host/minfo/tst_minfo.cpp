/*
 * Runs the kxminfo program as a separate process and checks its exit status and its standard
 * error, where both the XML and the error messages are expected. One helper starts the tool with a
 * time limit, another reduces the XML to one line per stream, so that a test can state what it
 * expects as plain text. The form of a duration is checked directly through streamProperties,
 * without a process.
 */
#include "media/streamproperties.h"
#include "support/kxtest.h"
#include "support/refusedfiles.h"

#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome
{
    int status;
    QString output;
};

/// A tool that is still running after the limit is stopped, with the status -1.
Outcome runTool(const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QCoreApplication::applicationDirPath() + "/kxminfo", arguments);
    // The exit code means something only for a process that ended by itself, so a crash gives -1
    // just as a timeout does. No test expects -1.
    const bool ended = RefusedFiles::endsInTime(process) && process.exitStatus() == QProcess::NormalExit;
    return {ended ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardError())};
}

/// The values of each stream, separated by blanks.
QStringList streams(const QString& xml)
{
    QDomDocument document;
    // Text that is no XML leaves the document empty. The loop then finds no stream, and the empty
    // list fails the comparison in the calling test.
    document.setContent(xml);
    QStringList lines;
    for (QDomElement stream = document.firstChildElement("media").firstChildElement("stream");
         !stream.isNull(); stream = stream.nextSiblingElement("stream")) {
        QStringList values;
        // A missing attribute becomes "none", which keeps it apart from "N/A", a value that the
        // tool itself writes.
        for (const char* name : {"type", "codec_name", "channels", "sample_rate", "bitrate", "duration"})
            values << stream.attribute(name, "none");
        lines << values.join(' ');
    }
    return lines;
}

} // namespace

class MediaInfoToolTest : public KxTest
{
    Q_OBJECT

private slots:
    void describesEveryStream()
    {
        const Outcome outcome = runTool({"-i", clipPath("twotones.mkv")});
        QCOMPARE(outcome.status, 0);
        QVERIFY(outcome.output.startsWith("<?xml version="));
        QVERIFY(outcome.output.endsWith("\n</media>\n"));
        // The bit rate of the PCM stream follows from its format: 44100 samples of 16 bits in one
        // channel make 705600 bits a second.
        QCOMPARE(streams(outcome.output), QStringList({"video mpeg4 none none N/A 00:00:02.000",
                                                       "audio pcm_s16le 1 44100 705600 00:00:02.000",
                                                       "audio flac 1 48000 N/A 00:00:02.000"}));
    }

    void durationsGoBeyondADay()
    {
        using namespace std::chrono_literals;
        StreamInfo stream;
        QCOMPARE(streamProperties(stream).value("duration"), "N/A");
        // The hours go on counting past 24: 31 hours must not turn into 7, nor into a day and 7
        // hours.
        stream.duration = 31h + 2min + 3s + 45ms;
        QCOMPARE(streamProperties(stream).value("duration"), "31:02:03.045");
    }

    void takesAnyNameForALocalFile()
    {
        const QTemporaryDir folder;
        // These names look like options, or like protocols of FFmpeg. They are passed relative to
        // the working folder, because a full path would put a slash in front and hide the very
        // beginning that could be misread.
        for (const QString name : {"two words.wav", "it's \"quoted\".wav", "-i.wav", "--help", "pipe:0",
                                   "concat:a.wav|b.wav", "Žluťoučký 歌.wav"}) {
            QVERIFY(QFile::copy(clipPath("song.wav"), folder.filePath(name)));
            QCOMPARE(streams(runTool({"-i", name}, folder.path()).output),
                     QStringList("audio pcm_s16le 1 8000 128000 00:00:00.500"));
        }
    }

    void failsWithOneLineAndNoXml_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no file named") << QStringList();
        QTest::newRow("missing") << QStringList{"-i", "missing.wav"};
        QTest::newRow("folder") << QStringList{"-i", "."};
        QTest::newRow("text named as MP3") << QStringList{"-i", "text.mp3"};
        QTest::newRow("text named as FLAC") << QStringList{"-i", "text.flac"};
        // The file behind this URL exists and can be read, so the tool fails here only if it takes
        // the whole argument as a file name.
        QTest::newRow("URL of a good file") << QStringList{"-i", "concat:" + clipPath("song.mp3")};
        // The message must stay on one line and must not look like XML output, even if it repeats
        // this name.
        QTest::newRow("XML in the name") << QStringList{"-i", "a\n<?xml version=\"1.0\"?>"};
    }

    void failsWithOneLineAndNoXml()
    {
        QFETCH(QStringList, arguments);
        const QTemporaryDir folder;
        // Both files hold plain text, so their endings promise a format that the contents do not
        // have.
        for (const char* name : {"text.mp3", "text.flac"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Milk, eggs and bread.\n");
        }

        const Outcome outcome = runTool(arguments, folder.path());
        QCOMPARE(outcome.status, 1);
        QVERIFY(outcome.output.startsWith("kxminfo: "));
        QCOMPARE(outcome.output.count('\n'), 1);
    }

    void saysWhyItRefusesWhatIsNoRegularFile_data() { m_refused.addRows(); }

    void saysWhyItRefusesWhatIsNoRegularFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        const Outcome outcome = runTool({"-i", path});
        QCOMPARE(outcome.output, "kxminfo: " + reason + '\n');
        QCOMPARE(outcome.status, 1);
    }

private:
    // A member, since the rows are added in one slot and their paths are used in another.
    RefusedFiles m_refused;
};

KX_TEST_MAIN(MediaInfoToolTest, "kxminfo")
#include "tst_minfo.moc"
