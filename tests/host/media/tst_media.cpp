/*
 * Runs the probe, the video and sound readers and the source index on real clips and on small
 * files written to a temporary folder, and compares what comes out with known frame numbers,
 * pitches and times. The counter clips show their frame number in the picture, so counterFrame on
 * an image tells which frame a reader really gave. Sound is judged by nextPitch, which moves the
 * reader on with each call. Openings that might block on a pipe run on a second thread, which is
 * released before the test may fail.
 */
#include "media/ffmpeg.h"
#include "media/mediaprobe.h"
#include "media/soundreader.h"
#include "media/sourceindex.h"
#include "media/videoreader.h"
#include "support/kxtest.h"
#include "support/refusedfiles.h"
#include "support/testclips.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <future>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// Compared word for word with the error that probeMedia reports, so the two texts have to change
// together.
constexpr char kPipeRefusal[] = "This is a pipe, a device or a socket, not a regular file.";

QImage imageOf(const VideoFrame& frame)
{
    return PictureFilter().toImage(frame);
}

QByteArray contentsOf(const QString& clip)
{
    QFile file(clipPath(clip));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pitches are of stretches that follow one another, so the order of the list is the order in
// time, counted from wherever the reader was sought to.
QList<int> nextPitches(SoundReader& reader, int count)
{
    QList<int> pitches(count);
    std::ranges::generate(pitches, [&reader] { return nextPitch(reader); });
    return pitches;
}

} // namespace

class MediaTest : public KxTest
{
    Q_OBJECT

private slots:
    void probeDescribesTheStreams();
    void anyNameIsALocalFile();
    void onlyRegularFilesAreOpenedNamedOnesIncluded_data();
    void onlyRegularFilesAreOpenedNamedOnesIncluded();
    void aFileSwappedForAPipeIsRefusedAtOnce();
    void findingTheStreamsEndsByTheProbeTime();
    void anEncryptedLocalPlaylistPlays();
    void seekingFindsTheExactFrame_data();
    void seekingFindsTheExactFrame();
    void aGraphIsPlayedAndSought();
    void aChangeOfSizeIsPlayedThrough();
    void theChosenStreamIsHeard();
    void soundKeepsToTheTimeLine_data();
    void soundKeepsToTheTimeLine();
    void aSourceClipHasTheEngineRate_data();
    void aSourceClipHasTheEngineRate();
    void aFilmsFramesAreFoundAtTheirOwnTimes();

private:
    QString writeFile(const QString& name, const QByteArray& contents);

    QTemporaryDir m_folder;
    RefusedFiles m_refused;
};

// The file is closed, and so written out, when the local QFile goes at the return; the caller can
// hand the path to a reader at once.
QString MediaTest::writeFile(const QString& name, const QByteArray& contents)
{
    QFile file(m_folder.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(contents);
    return file.fileName();
}

void MediaTest::probeDescribesTheStreams()
{
    const MediaInfo counter = probeMedia(clipPath("counter.mkv")).value();
    QCOMPARE(counter.videoSize, QSize(160, 90));
    QCOMPARE(counter.frameRate, 30);
    // Whole tenths of a second, rounded down: anything from 2.0 to just under 2.1 seconds passes,
    // which leaves room for how the container states its duration.
    QCOMPARE(counter.duration / 100ms, 20);
    // The position counts audio streams only, whereas index counts all streams of the file: the
    // second audio stream is stream 2.
    const StreamInfo commentary = counter.streamsOf(StreamInfo::Kind::Audio).value(1);
    QCOMPARE(commentary.index, 2);
    QCOMPARE(QStringList({commentary.codecName, commentary.language, commentary.title}),
             QStringList({"aac", "fra", "Commentary"}));

    QCOMPARE(probeMedia(clipPath("quadrants.mkv"))->displayAspectRatio, 16.0 / 9);

    const MediaInfo beep = probeMedia(clipPath("beep.wav")).value();
    QVERIFY(!beep.hasVideo());
    const StreamInfo sound = beep.streams.value(0);
    QCOMPARE(QList<qint64>({sound.channels, sound.sampleRate, sound.bitRate, sound.duration.count()}),
             QList<qint64>({1, 22050, 22050 * 16, 500}));
}

void MediaTest::anyNameIsALocalFile()
{
    const QString previous = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    // The names are given relative to the folder, because only then do they begin with what FFmpeg
    // would take for a protocol or an option; a full path would hide that. The current directory
    // belongs to the whole process, so the guard puts it back even when a check returns early.
    QDir::setCurrent(m_folder.path());
    for (const QString name : {"pipe:0", "concat:a|b", "-ä \"x\" %d?.wav"}) {
        writeFile(name, contentsOf("beep.wav"));
        QVERIFY2(probeMedia(name), qPrintable(name));
    }

    QString error;
    // No file has this name, though the clip named after the prefix exists. Were the prefix
    // understood as a protocol, the clip would open.
    QVERIFY(!probeMedia("concat:" + clipPath("beep.wav"), &error));
    QCOMPARE(error, "The file cannot be found.");
}

void MediaTest::onlyRegularFilesAreOpenedNamedOnesIncluded_data()
{
    m_refused.addRows();
}

void MediaTest::onlyRegularFilesAreOpenedNamedOnesIncluded()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    std::future<QString> probing = std::async(std::launch::async, [path] {
        QString error;
        return probeMedia(path, &error) ? QString("Opened.") : error;
    });
    const bool ended = probing.wait_for(RefusedFiles::kLimit) == std::future_status::ready;
    // The future of std::async waits for its thread when destroyed, so a failed check would hang
    // here if the pipe still held the probe. The verdict is therefore taken first, then the pipe
    // is released again and again until the thread ends, and only then is anything checked.
    while (probing.wait_for(100ms) != std::future_status::ready)
        m_refused.releasePipe();

    QVERIFY2(ended, "The probe waited for the pipe.");
    QCOMPARE(probing.get(), reason);
}

void MediaTest::aFileSwappedForAPipeIsRefusedAtOnce()
{
    // Declared before the future, which uses it by reference, and so destroyed after the thread
    // has ended.
    SwappingName swapped(m_folder.path(), "swapped.mp4", clipPath("counter.mp4"));
    std::future<QStringList> opening = std::async(std::launch::async, [&] {
        QStringList outcomes;
        // The probing goes on for two seconds so that it meets the name in both states;
        // RefusedFiles::kLimit has to be longer than that.
        const QDeadlineTimer deadline(2s);
        while (!deadline.hasExpired()) {
            QString error;
            outcomes << (probeMedia(swapped.path(), &error) ? QString("Opened.") : error);
        }
        return outcomes;
    });
    const bool ended = opening.wait_for(RefusedFiles::kLimit) == std::future_status::ready;
    swapped.stop();
    while (opening.wait_for(100ms) != std::future_status::ready)
        swapped.releaseReaders();

    QVERIFY2(ended, "An opening waited for the pipe.");
    const QStringList outcomes = opening.get();
    // Both outcomes have to occur and no third one may, such as an error from a half-made swap.
    // The extra parentheses keep the macro from splitting the set at its comma.
    QCOMPARE(QSet<QString>(outcomes.begin(), outcomes.end()), (QSet<QString>{"Opened.", kPipeRefusal}));
}

void MediaTest::findingTheStreamsEndsByTheProbeTime()
{
    QString error;
    // With no time to probe, the opening has to fail; the same clip then opens with the default
    // time, which shows that the clip was not the cause.
    QVERIFY(!Av::openInput(clipPath("counter.mkv"), &error, nullptr, 0ms));
    QCOMPARE(error, "The file cannot be read.");
    QVERIFY(Av::openInput(clipPath("counter.mkv"), &error));
}

void MediaTest::anEncryptedLocalPlaylistPlays()
{
    // The key and the parts are local regular files, so nothing in the playlist needs to be refused.
    QFile key(m_folder.filePath("key.bin"));
    QVERIFY(key.open(QIODevice::WriteOnly) && key.write("0123456789abcdef") == 16);
    key.close();
    // The three lines are those that ffmpeg's HLS writer expects: the key's address as the
    // playlist will give it, the file to read the key from now, and the initialisation vector in
    // hexadecimal. The first is relative, so it is looked up beside the playlist.
    const QString keyInfo = writeFile("key.info", "key.bin\n" + QFile::encodeName(key.fileName())
                                                      + "\n000102030405060708090a0b0c0d0e0f\n");
    const QString list = m_folder.filePath("locked.m3u8");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", clipPath("counter.ts"), "-c", "copy", "-hls_time", "1",
                            "-hls_playlist_type", "vod", "-hls_key_info_file", keyInfo, list});
    QVERIFY(ffmpeg.waitForFinished() && ffmpeg.exitCode() == 0);

    QString error;
    const auto reader = VideoReader::open(PlaybackPlan::ofFile(list), &error);
    QVERIFY2(reader, qPrintable(error));
    QList<int> frames;
    while (const VideoFrame frame = reader->next())
        frames << counterFrame(imageOf(frame));
    QCOMPARE(frames.size(), 60);
    QCOMPARE(frames.first(), 0);
    QCOMPARE(frames.last(), 59);
}

void MediaTest::seekingFindsTheExactFrame_data()
{
    QTest::addColumn<QString>("clip");
    for (const char* clip : {"counter.mp4", "counter.mkv", "counter.ts"})
        QTest::newRow(clip) << clip;
}

void MediaTest::seekingFindsTheExactFrame()
{
    QFETCH(QString, clip);
    const auto reader = VideoReader::open(PlaybackPlan::ofFile(clipPath(clip)));
    QList<milliseconds> times;
    while (const VideoFrame frame = reader->next()) {
        QCOMPARE(counterFrame(imageOf(frame)), times.size());
        times << frame.time();
    }
    QCOMPARE(times.size(), 60);

    // Every frame but the last, back and forth: at its first and at its last millisecond.
    for (int step = 0; step < 59; ++step) {
        // As 59 is prime, the steps of 23 visit each frame from 0 to 58 exactly once, in the order
        // 0, 23, 46, 10, 33 and so on, which mixes jumps forwards and backwards. Frame 59 is left
        // out because no later time marks its end.
        const int number = step * 23 % 59;
        QCOMPARE(counterFrame(imageOf(reader->frameAt(times[number]))), number);
        QCOMPARE(counterFrame(imageOf(reader->frameAt(times[number + 1] - 1ms))), number);
        QCOMPARE(counterFrame(imageOf(reader->next())), number + 1);
    }
    // A time beyond the end finds the last frame, after which nothing follows, and the reader can
    // still be sought back from there.
    QCOMPARE(counterFrame(imageOf(reader->frameAt(1h))), 59);
    QVERIFY(!reader->next());
    QCOMPARE(counterFrame(imageOf(reader->frameAt(0ms))), 0);
}

void MediaTest::aGraphIsPlayedAndSought()
{
    PlaybackPlan plan = PlaybackPlan::ofFile(clipPath("counter.mp4"));
    plan.graph = {"[in]fps=60,crop=80:90[out]", {80, 90}, 8.0 / 9, 60};
    const auto reader = VideoReader::open(plan);

    // At 60 a second each counter frame comes twice. Frame 61 begins at 1016.67 milliseconds, cut
    // to 1016, and lasts beyond 1020; it is the second showing of counter frame 30, so the next
    // one shows 31.
    const VideoFrame frame = reader->frameAt(1020ms);
    QCOMPARE(frame.size(), QSize(80, 90));
    QCOMPARE(frame.time().count(), 1016);
    QCOMPARE(counterFrame(imageOf(frame)), 30);
    QCOMPARE(counterFrame(imageOf(reader->next())), 31);

    // A graph that cannot be built does not stop the reader from opening; it shows as an empty
    // frame.
    plan.graph->description = "[in]nosuchfilter[out]";
    QVERIFY(!VideoReader::open(plan)->frameAt(0ms));
}

void MediaTest::aChangeOfSizeIsPlayedThrough()
{
    const QString path = writeFile("growing.h264", contentsOf("red.h264") + contentsOf("blue.h264"));
    PlaybackPlan filtered = PlaybackPlan::ofFile(path);
    filtered.graph = {"[in]crop=32:32[out]", {32, 32}, 1, 10};

    for (const PlaybackPlan& plan : {PlaybackPlan::ofFile(path), filtered}) {
        const auto reader = VideoReader::open(plan);
        // One scaler serves the whole clip, so it too has to follow the change of size between the
        // fifth and the sixth frame.
        PictureFilter scaler;
        QString colors;
        while (const VideoFrame frame = reader->next())
            colors += colorsAt(imageOf(scaler.scaled(frame, {40, 30})), {{38, 28}});
        QCOMPARE(colors, "rrrrrbbbbb");
    }
}

void MediaTest::theChosenStreamIsHeard()
{
    const auto pitchOf = [](const QString& clip, int stream) {
        const auto reader = SoundReader::open({clipPath(clip), stream});
        if (reader)
            reader->seek(700ms);
        return reader ? nextPitch(*reader) : -1;
    };
    for (const QString clip : {"counter.mp4", "counter.mkv", "counter.ts"}) {
        QCOMPARE(pitchOf(clip, SoundSource::kFirstStream), 400);
        QCOMPARE(pitchOf(clip, 2), 900);
    }
    // pitchOf gives -1 where no reader opens.
    QCOMPARE(pitchOf("counter.mkv", 0), -1);
    QCOMPARE(pitchOf("quadrants.mkv", SoundSource::kFirstStream), -1);
}

void MediaTest::soundKeepsToTheTimeLine_data()
{
    QTest::addColumn<bool>("looped");
    QTest::addColumn<int>("pictureStart");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("pitches");

    // Half a tenth of the tone counts as half the pitch.
    QTest::newRow("once") << false << 0 << 0 << QList{1000, 1000, 500, 0, 0, 0, 0};
    // The tone fills the first 250 milliseconds of the clip's 500. The tenth that starts at 170
    // holds 80 milliseconds of it, hence 800.
    QTest::newRow("once, sought") << false << 0 << 170 << QList{800, 0, 0, 0, 0};
    QTest::newRow("once, beyond its end") << false << 0 << 5000 << QList{0, 0};
    QTest::newRow("picture starting later") << false << 170 << 0 << QList{800, 0, 0, 0, 0};
    QTest::newRow("picture starting later, sought") << false << 100 << 70 << QList{800, 0, 0, 0, 0};
    QTest::newRow("looped") << true << 0 << 0 << QList{1000, 1000, 500, 0, 0, 1000, 1000, 500, 0, 0, 1000};
    // Ten passes end at 5000, so this starts 170 into the eleventh. The fourth tenth runs from 470
    // to 570 and so holds 70 milliseconds of the next pass's tone, hence 700.
    QTest::newRow("looped, in a later pass") << true << 0 << 5170 << QList{800, 0, 0, 700, 1000};
}

void MediaTest::soundKeepsToTheTimeLine()
{
    QFETCH(bool, looped);
    QFETCH(int, pictureStart);
    QFETCH(int, start);
    QFETCH(QList<int>, pitches);
    const auto reader = SoundReader::open(
        {clipPath("beep.wav"), SoundSource::kFirstStream, looped, milliseconds(pictureStart)});
    reader->seek(milliseconds(start));
    QCOMPARE(nextPitches(*reader, int(pitches.size())), pitches);
}

void MediaTest::aSourceClipHasTheEngineRate_data()
{
    QTest::addColumn<qint64>("lastStamp");
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");

    // The first frame stands at 0; stamps are microseconds.
    QTest::newRow("29.97 in milliseconds") << qint64(968'000) << qint64(30) << qint64(30'000) << qint64(1001);
    // The rate is that of the gaps, one fewer than the frames: 29 in 1.168 seconds are about 24.83
    // a second, too far from 25 to be taken for it.
    QTest::newRow("25 a second on a 29.97 grid")
        << qint64(1'168'000) << qint64(30) << qint64(40'000) << qint64(1611);
    QTest::newRow("120 exactly") << qint64(491'667) << qint64(60) << qint64(120) << qint64(1);
    // 59 gaps in 0.492 seconds are about 119.92 a second, which lies closer to 120000/1001, or
    // 119.88, than to 120.
    QTest::newRow("120 in milliseconds") << qint64(492'000) << qint64(60) << qint64(120'000) << qint64(1001);
    QTest::newRow("near 25, which has no NTSC form")
        << qint64(3'962'970) << qint64(100) << qint64(100'000) << qint64(4003);
    // 99 gaps in 3.961 seconds are about 24.994 a second, near enough to become 25, while the
    // 24.981 of the row above is kept as it is.
    QTest::newRow("25 within the margin") << qint64(3'961'000) << qint64(100) << qint64(25) << qint64(1);
    QTest::newRow("soft pulldown") << qint64(3'970'633) << qint64(96) << qint64(250'000) << qint64(10'449);
    // A single frame has no gap to measure, and the rate is zero over one rather than a division
    // by zero.
    QTest::newRow("one frame") << qint64(0) << qint64(1) << qint64(0) << qint64(1);
}

void MediaTest::aSourceClipHasTheEngineRate()
{
    QFETCH(qint64, lastStamp);
    QFETCH(qint64, frames);
    const FrameRate found = SourceIndex::rateOf({}, std::chrono::microseconds(lastStamp), frames);
    QTEST(found.numerator, "numerator");
    QTEST(found.denominator, "denominator");
}

void MediaTest::aFilmsFramesAreFoundAtTheirOwnTimes()
{
    const std::shared_ptr<const SourceIndex> film = SourceIndex::read(clipPath("film.mp4"));
    QVERIFY(film);
    // A frame lasts 41,708 1/3 microseconds; its time is rounded up, so that it finds the frame again.
    QCOMPARE(film->timeOfFrame(1), 41'709us);
    QCOMPARE(film->timeOfFrame(3), 125'125us);
    constexpr qint64 kFrames = 24;
    for (qint64 frame = 0; frame < kFrames; ++frame) {
        QCOMPARE(film->frameAt(film->timeOfFrame(frame)), frame);
        // A microsecond before its time, a frame has not begun and the one before it is found.
        // Frame 0 has none before it.
        if (frame > 0)
            QCOMPARE(film->frameAt(film->timeOfFrame(frame) - 1us), frame - 1);
    }
}

KX_TEST_MAIN(MediaTest)
#include "tst_media.moc"
