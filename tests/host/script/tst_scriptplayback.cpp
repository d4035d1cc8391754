#include "host/script/scriptfile.h"
#include "media/soundreader.h"
#include "media/videoreader.h"
#include "player/framepool.h"
#include "player/kxmediapreviewwidget.h"
#include "script/audiopreviewscript.h"
#include "script/avsquote.h"
#include "script/avsreader.h"
#include "support/kxtest.h"
#include "support/testclips.h"

#include <QColor>

#include <future>

extern "C" {
#include <libavutil/frame.h>
}

using namespace std::chrono_literals;

namespace {

const QString kQuarters = clipPath("script-quarters.mkv");
const QString kCounter = clipPath("script-counter.mkv");
const QString kSpacedCounter = clipPath("script-spaced-counter.mkv");
const QString kLosslessCounter = clipPath("script-lossless-counter.mkv");
const QString kBeep = clipPath("script-beep.wav");
const QString kBroadcast = clipPath("script-broadcast.ts");
const QString kRecording = clipPath("script-recording.ts");
const QString kFilm = clipPath("script-film.m2v");
/// Each frame's number in its luma: its upper digit of 16 on the left, its lower on the right.
const QString kLumaCounter = "geq=lum='if(lt(X,W/2),16+12*floor(N/16),16+12*mod(N,16))':cb=128:cr=128";
constexpr int kCounterFrames = 30;
constexpr double kCounterRate = 30000.0 / 1001;
constexpr double kGreyPerFrame = 8;
/// Of the spaced counter, whose first and last frame stand 1168 ms apart.
constexpr double kSpacedCounterRate = 40000.0 / 1611;

std::chrono::milliseconds spacedCounterTime(qsizetype frame)
{
    return std::chrono::floor<std::chrono::milliseconds>(frame * 40275us);
}

/// The lines after two that open the video as "yuv" and convert it to "rgb".
QString scriptOn(const QString& video, const QString& lines, int audioTrack = -1)
{
    return QString("yuv = ffmpegSource(%1, atrack=%2, colorspace=\"yv12\")\n"
                   "rgb = yuv.swscale(colorspace=\"rgb32\")\n%3")
        .arg(Avs::quotedPath(video), QString::number(audioTrack), lines);
}

PlaybackPlan planOf(const QString& script)
{
    QString error;
    const std::optional<PlaybackPlan> plan = Avs::readScript(scriptFile(script), &error);
    if (!plan)
        qFatal("%s", qPrintable(error));
    return *plan;
}

QImage imageOf(const VideoFrame& frame)
{
    return PictureFilter().toImage(frame);
}

/// The colours at the centres of a grid of 4 by 2 cells, row by row.
QString coloursOf(const QImage& image)
{
    const auto rowAt = [&image](int y) {
        QList<QPoint> points;
        for (const int eighths : {1, 3, 5, 7})
            points << QPoint(image.width() * eighths / 8, y);
        return colorsAt(image, points);
    };
    return rowAt(image.height() / 4) + ' ' + rowAt(image.height() * 3 / 4);
}

/// Which frames of the counter show in the red of the upper left and in the blue of the lower right.
QPoint numbersOf(const VideoFrame& frame)
{
    const QImage image = imageOf(frame);
    if (image.isNull())
        return {-1, -1};
    return {qRound(qRed(image.pixel(4, 4)) / kGreyPerFrame),
            qRound(qBlue(image.pixel(image.width() - 4, image.height() - 4)) / kGreyPerFrame)};
}

/// The number that a frame of a luma counter tells: its upper digit of 16 on the left, its lower on the
/// right.
int lumaCounterOf(const VideoFrame& frame)
{
    const QImage image = imageOf(frame);
    if (image.isNull())
        return -1;
    const auto digitAt = [&image](int x) {
        const double luma = 16 + qRed(image.pixel(x, image.height() / 2)) * 219.0 / 255;
        return qRound((luma - 16) / 12);
    };
    return 16 * digitAt(image.width() / 4) + digitAt(image.width() * 3 / 4);
}

/// The part of a transport stream from one of its packets of 188 bytes on, as a recorder cuts it.
QString cutOf(const QString& path, qint64 firstPacket, qint64 packets)
{
    constexpr qint64 kPacketBytes = 188;
    QFile whole(path);
    QFile cut(QDir::temp().filePath(QUuid::createUuid().toString() + ".ts"));
    if (!whole.open(QIODevice::ReadOnly) || !whole.seek(firstPacket * kPacketBytes)
        || !cut.open(QIODevice::WriteOnly) || cut.write(whole.read(packets * kPacketBytes)) <= 0)
        qFatal("Cannot cut %s", qPrintable(path));
    return cut.fileName();
}

/// Sets a film's frames to be shown in the 3:2 pattern of a DVD: the sequence is interlaced at 29.97 frames
/// a second, and each picture's flags say which of its fields come first and which is repeated.
QByteArray withSoftPulldown(QByteArray stream)
{
    constexpr char kStartCode[] = {0, 0, 1};
    constexpr uchar kSequenceHeader = 0xb3;
    constexpr uchar kExtension = 0xb5;
    constexpr int kSequenceExtension = 1;
    constexpr int kPictureCodingExtension = 8;
    constexpr uchar kFrameRateCode29_97 = 4;
    constexpr uchar kProgressiveSequence = 0x08;
    constexpr uchar kTopFieldFirst = 0x80;
    constexpr uchar kRepeatFirstField = 0x02;
    constexpr uchar kProgressiveFrame = 0x80;
    constexpr uchar kPattern[][2] = {{1, 1}, {0, 0}, {0, 1}, {1, 0}};

    int picture = 0;
    const auto byte = [&stream](qsizetype at) -> uchar& { return reinterpret_cast<uchar&>(stream[at]); };
    for (qsizetype at = stream.indexOf(QByteArray(kStartCode, 3)); at >= 0 && at + 9 < stream.size();
         at = stream.indexOf(QByteArray(kStartCode, 3), at + 3)) {
        if (byte(at + 3) == kSequenceHeader) {
            byte(at + 7) = (byte(at + 7) & 0xf0) | kFrameRateCode29_97;
        } else if (byte(at + 3) == kExtension && byte(at + 4) >> 4 == kSequenceExtension) {
            byte(at + 5) &= ~kProgressiveSequence;
        } else if (byte(at + 3) == kExtension && byte(at + 4) >> 4 == kPictureCodingExtension) {
            const auto [topFirst, repeat] = kPattern[picture++ % 4];
            byte(at + 7) = (byte(at + 7) & ~(kTopFieldFirst | kRepeatFirstField))
                           | (topFirst ? kTopFieldFirst : 0) | (repeat ? kRepeatFirstField : 0);
            byte(at + 8) |= kProgressiveFrame;
        }
    }
    return stream;
}

/// The film with soft pulldown in a VOB with AC-3 sound, stamped by FFmpeg as the flags say.
QString filmDisc()
{
    QFile film(kFilm);
    QFile flagged(QDir::temp().filePath(QUuid::createUuid().toString() + ".m2v"));
    if (!film.open(QIODevice::ReadOnly) || !flagged.open(QIODevice::WriteOnly)
        || flagged.write(withSoftPulldown(film.readAll())) <= 0)
        qFatal("Cannot flag %s", qPrintable(kFilm));
    flagged.close();
    return madeByFfmpeg({"-fflags", "+genpts", "-i", flagged.fileName(), "-f", "lavfi", "-i", "sine=d=4",
                         "-c:v", "copy", "-c:a", "ac3", "-f", "vob"},
                        ".vob");
}

/// A luma counter of 100 frames at 25 a second, made by FFmpeg with these arguments after its input.
QString counterBy(const QStringList& arguments, const QString& suffix, const QString& length = "4")
{
    const QString counter = "color=c=black:s=320x240:r=25:d=" + length + ",format=yuv420p," + kLumaCounter;
    return madeByFfmpeg(QStringList{"-f", "lavfi", "-i", counter} + arguments, suffix);
}

/// The luma counter at 30 frames a second, then 15, then 30, forty of each, two of its pictures sharing
/// one stamp, as a phone's clip may have them.
QString variableRateCounter()
{
    const QString even =
        madeByFfmpeg({"-f", "lavfi", "-i", "color=c=black:s=320x240:r=30:d=4,format=yuv420p," + kLumaCounter,
                      "-c:v", "libx264", "-bf", "0"},
                     ".mkv");
    return madeByFfmpeg(
        {"-i", even, "-c", "copy", "-bsf:v",
         R"(setts=ts=if(lt(N\,40)\,N/30\,if(lt(N\,80)\,4/3+(N-40)/15\,4+(N-80-eq(N\,83))/30))/TB)"},
        ".mkv");
}

void open(KxMediaPreviewWidget& preview, const QString& script)
{
    PreviewCellInfo source;
    source.url = scriptFile(script);
    preview.addUrl(source);
}

/// The pictures that follow the one shown at that time, as one reader makes them one by one.
QList<QImage> picturesOneByOne(const PlaybackPlan& plan, std::chrono::milliseconds time)
{
    const auto reader = VideoReader::open(plan);
    QList<QImage> pictures;
    reader->frameAt(time);
    while (const VideoFrame frame = reader->next())
        pictures << imageOf(frame);
    return pictures;
}

/// The same, with the frames after the first that are made on a pool.
QList<QImage> picturesOfPool(FramePool& pool, VideoReader& first, std::chrono::milliseconds time,
                             std::chrono::milliseconds stretch)
{
    QList<QImage> pictures;
    pool.start(first, first.frameAt(time).time() + 1ms, stretch);
    while (const std::optional<PreviewFrame> frame = pool.next()) {
        if (!frame->decoded)
            break;
        pictures << imageOf(frame->decoded);
    }
    return pictures;
}

} // namespace

class ScriptPlaybackTest : public KxTest
{
    Q_OBJECT

private slots:
    void showsWhatTheScriptSays_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("colours");

        const auto row = [](const char* name, const QString& lines, const QSize& size,
                            const QString& colours) { QTest::newRow(name) << lines << size << colours; };
        row("crop", "yuv.Crop(160, 0, 160, 180)", {160, 180}, "gggg wwww");
        row("side by side", "StackHorizontal(yuv.Crop(0, 90, 320, 90), yuv.Crop(0, 0, 320, 90))", {640, 90},
            "bwrg bwrg");
        row("odd top and bottom", "StackVertical(rgb.Crop(0, 91, 319, 45), rgb.Crop(1, 1, 319, 45))",
            {319, 90}, "bbww rrgg");
        row("stacked after RGB", "a = rgb.swscale(colorspace=\"YV12\")\nStackHorizontal(a, a)", {640, 180},
            "rgrg bwbw");
        row("bars at the sides", "yuv.DisplayRatio(1).ResizeLetterBox(200, 100)", {200, 100}, "krgk kbwk");
        row("bar above", "rgb.ResizeLetterBox(320, 360).Crop(0, 0, 320, 180)", {320, 180}, "kkkk rrgg");
        row("no bars", "yuv.DisplayRatio(0.889).ResizeLetterBox(160, 180)", {160, 180}, "rrgg bbww");
        row("one channel", "rgb.ShowGreen", {320, 180}, "kkww kkww");
        row("channels exchanged", "MergeRGB(rgb.ShowBlue, rgb.ShowRed, rgb.ShowGreen)", {320, 180},
            "ggbb rrww");
        row("anaglyph",
            "l = rgb.Crop(0, 0, 160, 180)\nr = rgb.Crop(160, 0, 160, 180)\n"
            "MergeRGB(l.ShowRed, r.ShowGreen, r.ShowBlue).swscale(colorspace=\"yv12\", width=80, height=60)",
            {80, 60}, "yyyy cccc");
    }
    void showsWhatTheScriptSays()
    {
        QFETCH(QString, lines);
        const auto video = VideoReader::open(planOf(scriptOn(kQuarters, lines)));

        const QImage image = imageOf(video->frameAt(0ms));

        QTEST(image.size(), "size");
        QTEST(video->format().size, "size");
        QTEST(coloursOf(image), "colours");
    }

    void playingAndSeekingGiveTheSameFrames_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QList<QPoint>>("expected");

        const auto row = [](const char* name, const QString& lines, double rate, int count, auto numbersAt) {
            QList<QPoint> numbers;
            for (int frame = 0; frame < count; ++frame)
                numbers << numbersAt(frame);
            QTest::newRow(name) << lines << rate << numbers;
        };
        const auto ahead = [](int n) { return std::min(n + 1, kCounterFrames - 1); };
        const auto both = [](int n) { return QPoint(n, n); };

        row("first frame deleted", "yuv.DeleteFrame(0)", kCounterRate, 29,
            [=](int n) { return both(n + 1); });
        row("stack repeats the last frame", "StackHorizontal(yuv, yuv.DeleteFrame(0))", kCounterRate, 30,
            [=](int n) { return QPoint(n, ahead(n)); });
        row("stack with the shorter first", "StackVertical(yuv.DeleteFrame(0), yuv)", kCounterRate, 30,
            [=](int n) { return QPoint(ahead(n), n); });
        row("merge repeats the last frame",
            "a = rgb.DeleteFrame(0)\nMergeRGB(rgb.ShowRed, a.ShowGreen, a.ShowBlue)", kCounterRate, 30,
            [=](int n) { return QPoint(n, ahead(n)); });
        row("merge with the shorter first", "MergeRGB(rgb.DeleteFrame(0).ShowRed, rgb, rgb)", kCounterRate,
            29, [=](int n) { return QPoint(n + 1, n); });
        row("interleave", "a = rgb.ConvertFPS(29.97)\nInterleave(a, a.DeleteFrame(0))", 59.94, 59,
            [=](int n) { return both(n / 2 + n % 2); });
        row("a slower rate", "yuv.ConvertFPS(24000.0 / 1001)", 24000.0 / 1001, 24,
            [=](int n) { return both((5 * n + 2) / 4); });
        // Beyond full HD, the conversions at either end are made several frames at once.
        row("large, merge repeats the last frame",
            "a = yuv.swscale(width=2560, height=1440, colorspace=\"rgb32\")\nb = a.DeleteFrame(0)\n"
            "MergeRGB(a.ShowRed, b.ShowGreen, b.ShowBlue).swscale(colorspace=\"yv12\")",
            kCounterRate, 30, [=](int n) { return QPoint(n, ahead(n)); });
        row("large, a slower rate", "yuv.swscale(width=2560, height=1440).ConvertFPS(24000.0 / 1001)",
            24000.0 / 1001, 24, [=](int n) { return both((5 * n + 2) / 4); });
    }
    void playingAndSeekingGiveTheSameFrames()
    {
        QFETCH(QString, lines);
        QFETCH(double, rate);
        QFETCH(QList<QPoint>, expected);
        const auto video = VideoReader::open(planOf(scriptOn(kCounter, lines)));
        QCOMPARE(video->format().frameRate, rate);

        QList<QPoint> played;
        QList<std::chrono::milliseconds> times;
        for (VideoFrame frame = video->frameAt(0ms); frame; frame = video->next()) {
            QVERIFY(std::abs(frame.time().count() - 1000 * played.size() / rate) < 1.01);
            played << numbersOf(frame);
            times << frame.time();
        }
        QCOMPARE(played, expected);
        // The script lasts as long as its frames, as the time shown and the slider say.
        QCOMPARE_LT(std::abs(video->format().duration.count() - 1000 * expected.size() / rate), 1.0);

        for (qsizetype frame = times.size() - 1; frame > 0; --frame) {
            QCOMPARE(numbersOf(video->frameAt(times[frame])), expected[frame]);
            QCOMPARE(numbersOf(video->frameAt(times[frame] - 1ms)), expected[frame - 1]);
            QCOMPARE(numbersOf(video->next()), expected[frame]);
        }
        QCOMPARE(numbersOf(video->frameAt(1h)), QPoint(kCounterFrames - 1, kCounterFrames - 1));
    }

    void aSeekPastTheEndOfASourceBeingReadMakesNoFramesBeyondIt()
    {
        const QString source = longInBytes(".avi");
        std::unique_ptr<VideoReader> reader;
        std::future<VideoFrame> sought;
        {
            const HeldReadings held;
            reader = VideoReader::open(planOf(scriptOn(source, "return yuv.swscale(width=320)")));
            QVERIFY(!reader->format().final);
            // The seek waits for the reading, which might find more frames than the container said.
            sought = std::async(std::launch::async, [&reader] { return reader->frameAt(2min); });
        }
        const VideoFrame shown = sought.get();
        QCOMPARE(lumaNumberOf(shown), kLongInBytesFrames - 1);
        // What a graph makes past its source's end is its last frame again, up to the time sought.
        QCOMPARE_LE(shown.time(), kLongInBytesFrames * 40ms + 1s);
    }

    void aNewRateKeepsAsManyFramesAsTheEngine_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("rate");

        // Two thirds of the rate are no less than the engine takes.
        QTest::newRow("60 frames at 30 to 20")
            << clipPath("script-thirty.mkv") << "yuv.ConvertFPS(20)" << 40 << 20.0;
        QTest::newRow("240 frames at 120 to 80")
            << clipPath("script-fast.mkv") << "yuv.ConvertFPS(80)" << 160 << 80.0;
        QTest::newRow("30 frames at 29.97 to 23.976")
            << kCounter << "yuv.ConvertFPS(24000.0 / 1001)" << 24 << 24000.0 / 1001;
    }
    void aNewRateKeepsAsManyFramesAsTheEngine()
    {
        QFETCH(QString, clip);
        QFETCH(QString, lines);
        QFETCH(double, rate);
        const auto video = VideoReader::open(planOf(scriptOn(clip, lines)));
        QCOMPARE(video->format().frameRate, rate);

        int frames = 0;
        for (VideoFrame frame = video->frameAt(0ms); frame; frame = video->next()) {
            QVERIFY(std::abs(frame.time().count() - 1000 * frames / rate) < 1.01);
            ++frames;
        }
        QTEST(frames, "frames");
    }

    void aNewRateMixesFramesAsTheEngineDoes()
    {
        // The engine's levels of the counter's grey at 24000/1001, where the frames of 30000/1001 are 16, 23,
        // 30, 37, 43, 50 and so on. A frame that falls at least a sixteenth of the way from an old one mixes
        // it with the next.
        const QList<int> engine = {16,  25,  34,  42,  50,  59,  68,  76,  85,  94,  102, 110,
                                   119, 128, 137, 145, 153, 162, 171, 179, 188, 197, 205, 213};
        const auto video =
            VideoReader::open(planOf(scriptOn(kLosslessCounter, "yuv.ConvertFPS(24000.0 / 1001)")));

        QList<int> played;
        for (VideoFrame frame = video->frameAt(0ms); frame; frame = video->next())
            played << lumaOf(frame);
        QCOMPARE(played, engine);

        for (const int frame : {13, 1, 22}) {
            QCOMPARE(lumaOf(video->frameAt(std::chrono::milliseconds(frame * 1001 / 24 + 1))), engine[frame]);
            QCOMPARE(lumaOf(video->next()), engine[frame + 1]);
        }
    }

    void aClipIsAsLongAsItsPicture_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QList<QPoint>>("expected");

        const auto row = [](const char* name, const QString& lines, int count, auto numbersAt) {
            QList<QPoint> numbers;
            for (int frame = 0; frame < count; ++frame)
                numbers << numbersAt(frame);
            QTest::newRow(name) << lines << numbers;
        };
        const auto ahead = [](int n) { return std::min(n + 1, kCounterFrames - 1); };

        row("as the file", "yuv", 30, [](int n) { return QPoint(n, n); });
        row("first frame deleted", "yuv.DeleteFrame(0)", 29, [](int n) { return QPoint(n + 1, n + 1); });
        row("stack with the shorter first", "StackVertical(yuv.DeleteFrame(0), yuv)", 30,
            [=](int n) { return QPoint(ahead(n), n); });
        row("merge with the shorter second", "MergeRGB(rgb.ShowRed, rgb.DeleteFrame(0), rgb)", 30,
            [](int n) { return QPoint(n, n); });
    }
    void aClipIsAsLongAsItsPicture()
    {
        QFETCH(QString, lines);
        QFETCH(QList<QPoint>, expected);
        const auto video = VideoReader::open(planOf(scriptOn(kSpacedCounter, lines)));
        QCOMPARE(video->format().frameRate, kSpacedCounterRate);

        QList<QPoint> played;
        for (VideoFrame frame = video->frameAt(0ms); frame; frame = video->next()) {
            QCOMPARE(frame.time(), spacedCounterTime(played.size()));
            played << numbersOf(frame);
        }
        QCOMPARE(played, expected);
        QCOMPARE(video->format().duration, spacedCounterTime(expected.size()));
    }

    void aFreshSeekShowsTheFrameOfItsTime_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("deleted");

        QTest::newRow("as the file") << "yuv" << 0;
        QTest::newRow("through a graph") << "rgb" << 0;
        QTest::newRow("first frame deleted") << "yuv.DeleteFrame(0)" << 1;
    }
    void aFreshSeekShowsTheFrameOfItsTime()
    {
        QFETCH(QString, lines);
        QFETCH(int, deleted);
        const auto video = VideoReader::open(planOf(scriptOn(kSpacedCounter, lines)));

        for (int frame = kCounterFrames - 1 - deleted; frame >= 0; --frame) {
            const int number = frame + deleted;
            QCOMPARE(numbersOf(video->frameAt(spacedCounterTime(frame))), QPoint(number, number));
            if (frame > 0)
                QCOMPARE(numbersOf(video->frameAt(spacedCounterTime(frame) - 1ms)),
                         QPoint(number - 1, number - 1));
        }
    }

    void aCutRecordingHasAFrameForEveryPacket_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QList<int>>("expected");

        // The first 8 packets lean on a group that was cut away; the pictures after them keep their places.
        QList<int> broadcast(9, 112);
        for (int number = 113; number <= 201; ++number)
            broadcast << number;
        broadcast << 203; // Picture 202 was cut away, and 203 is where its stamp says.
        // Cut after 8 packets of its group, whose key frame then lacks the two pictures that lead it: the
        // pictures follow each other from the start, and the last one fills the frames left over.
        QList<int> recording;
        for (int number = 114; number <= 202; ++number)
            recording << number;
        recording << QList<int>(11, 204);

        // Cut at a key frame, by FFmpeg, its sound starting a third of a second before its picture.
        QList<int> fromKeyFrame;
        for (int number = 80; number < 250; ++number)
            fromKeyFrame << number;
        QTest::newRow("broadcast cut at a key frame")
            << madeByFfmpeg({"-ss", "3.3", "-i", kBroadcast, "-c", "copy", "-f", "mpegts"}, ".ts") << "yuv"
            << fromKeyFrame;

        const QString broadcastCut = cutOf(kBroadcast, 396, 381);
        const QString recordingCut = cutOf(kRecording, 4958, 4860);
        for (const auto& [name, lines] : {std::pair{"as the file", "yuv"}, {"through a graph", "rgb"}}) {
            QTest::addRow("broadcast, %s", name) << broadcastCut << lines << broadcast;
            QTest::addRow("recording, %s", name) << recordingCut << lines << recording;
        }
    }
    void aCutRecordingHasAFrameForEveryPacket()
    {
        QFETCH(QString, video);
        QFETCH(QString, lines);
        QFETCH(QList<int>, expected);
        // Its sound starts before its picture, which changes nothing.
        const auto reader = VideoReader::open(planOf(scriptOn(video, lines, -1)));
        QCOMPARE(reader->format().frameRate, 25.0);
        QCOMPARE(reader->format().duration, expected.size() * 40ms);

        QList<int> played;
        for (VideoFrame frame = reader->frameAt(0ms); frame; frame = reader->next()) {
            QCOMPARE(frame.time(), played.size() * 40ms);
            played << lumaCounterOf(frame);
        }
        QCOMPARE(played, expected);

        for (const qsizetype frame : {qsizetype(10), qsizetype(1), expected.size() - 1, qsizetype(0)})
            QCOMPARE(lumaCounterOf(reader->frameAt(frame * 40ms)), expected[frame]);
    }

    void everySourcePlaysAsTheEngineReadsIt_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("firstPicture"); ///< What frame 0 shows.
        QTest::addColumn<int>("repeated");     ///< How many frames show it.

        // Groups of 25 pictures, so that fresh seeks jump into the middle of the stream.
        QTest::newRow("AVI, H.264 with B-frames")
            << counterBy({"-c:v", "libx264", "-bf", "3", "-g", "25", "-f", "avi"}, ".avi") << 100 << 25.0 << 0
            << 1;
        QTest::newRow("AVI, MPEG-4 with B-frames")
            << counterBy({"-c:v", "mpeg4", "-bf", "2", "-vtag", "XVID", "-f", "avi"}, ".avi") << 100 << 25.0
            << 0 << 1;
        QTest::newRow("raw H.264") << counterBy({"-c:v", "libx264", "-bf", "3", "-g", "25", "-f", "h264"},
                                                ".h264")
                                   << 100 << 25.0 << 0 << 1;
        QTest::newRow("raw HEVC") << counterBy(
            {"-c:v", "libx265", "-x265-params", "log-level=0:keyint=25", "-f", "hevc"}, ".hevc")
                                  << 100 << 25.0 << 0 << 1;
        QTest::newRow("raw MPEG-2") << counterBy(
            {"-c:v", "mpeg2video", "-g", "12", "-bf", "2", "-f", "mpeg2video"}, ".m2v")
                                    << 100 << 25.0 << 0 << 1;
        // Cut from key frame 80, which with the two after it the edit list flags to be discarded.
        const QString whole = counterBy({"-f", "lavfi", "-i", "sine=d=8", "-c:v", "libx264", "-g", "40",
                                         "-sc_threshold", "0", "-bf", "3", "-c:a", "aac"},
                                        ".mp4", "8");
        QTest::newRow("MP4 cut by copying") << madeByFfmpeg({"-ss", "3.3", "-i", whole, "-c", "copy"}, ".mp4")
                                            << 117 << 500000.0 / 20517 << 83 << 4;
        // The span of its stamps, 5.3 s, over its 119 intervals.
        QTest::newRow("variable rate, a stamp shared")
            << variableRateCounter() << 120 << 1e6 / 44537 << 0 << 1;
    }
    void everySourcePlaysAsTheEngineReadsIt()
    {
        QFETCH(QString, video);
        QFETCH(int, frames);
        QFETCH(double, rate);
        QFETCH(int, firstPicture);
        QFETCH(int, repeated);
        QList<int> expected(repeated, firstPicture);
        while (expected.size() < frames)
            expected << firstPicture - repeated + 1 + int(expected.size());
        const auto reader = VideoReader::open(planOf(scriptOn(video, "yuv", -1)));
        QCOMPARE(reader->format().frameRate, rate);
        const auto timeOf = [rate](qsizetype frame) {
            return std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<double>(frame / rate));
        };
        QCOMPARE(reader->format().duration,
                 std::chrono::floor<std::chrono::milliseconds>(std::chrono::duration<double>(frames / rate)));

        QList<int> played;
        for (VideoFrame frame = reader->frameAt(0ms); frame; frame = reader->next())
            played << lumaCounterOf(frame);
        QCOMPARE(played, expected);

        // Fresh seeks, from the end back, each one group or more before the last.
        QList<int> sought;
        for (qsizetype frame = frames - 1; frame >= 0; --frame)
            sought.prepend(lumaCounterOf(reader->frameAt(timeOf(frame))));
        QCOMPARE(sought, expected);
    }

    void thePreviewShowsACutRecordingFrameByFrame()
    {
        KxMediaPreviewWidget preview;
        open(preview, scriptOn(cutOf(kBroadcast, 396, 381), "yuv", -1));
        QTRY_COMPARE(preview.duration(), 3960);

        preview.setPos(400);
        QTRY_COMPARE(lumaCounterOf(preview.glPlayer()->frame()), 114);
        QCOMPARE(preview.glPlayer()->frame().time(), 400ms);
    }

    void softPulldownIsIgnored_data()
    {
        QTest::addColumn<QString>("film");
        QTest::addColumn<qint64>("interval");

        // No rate of television or film is near enough to take the place of the mean of their stamps: the
        // first and the last frame's, or, where every packet has them, the first and last decoding stamps.
        QTest::newRow("DVD") << filmDisc() << qint64(41796);
        QTest::newRow("H.264 in Matroska") << clipPath("script-film-pulldown.mkv") << qint64(41795);
        QTest::newRow("H.264 in a transport stream") << clipPath("script-film-pulldown.ts") << qint64(41971);
    }
    void softPulldownIsIgnored()
    {
        QFETCH(QString, film);
        QFETCH(qint64, interval);
        constexpr int kFilmFrames = 96;
        const auto timeOf = [interval](int frame) { return std::chrono::microseconds(frame * interval); };
        const auto video = VideoReader::open(planOf(scriptOn(film, "yuv", -1)));
        QCOMPARE(video->format().frameRate, 1e6 / double(interval));

        QList<int> played;
        for (VideoFrame frame = video->frameAt(0ms); frame; frame = video->next()) {
            QCOMPARE(frame.time(), std::chrono::floor<std::chrono::milliseconds>(timeOf(played.size())));
            played << lumaCounterOf(frame);
        }
        QCOMPARE(played.size(), kFilmFrames);
        for (int frame = 0; frame < kFilmFrames; ++frame)
            QCOMPARE(played[frame], frame);
        for (const int frame : {1, 10, 95})
            QCOMPARE(
                lumaCounterOf(video->frameAt(std::chrono::ceil<std::chrono::milliseconds>(timeOf(frame)))),
                frame);
    }

    void soundsAsTheScriptSays_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("pitches");

        const auto preview = [](const SoundSource& sound) {
            return Avs::audioPreviewScript(kCounter, sound);
        };
        const QString stereo = "StackHorizontal(yuv.DeleteFrame(0), yuv)";
        QTest::newRow("first track") << scriptOn(kCounter, stereo) << QList{400, 400};
        QTest::newRow("chosen track") << scriptOn(kCounter, stereo, 2) << QList{1000, 1000};
        QTest::newRow("preview of a track") << preview({kCounter, 2}) << QList{1000, 1000};
        QTest::newRow("added file, once") << preview({kBeep}) << QList{2000, 2000, 0, 0, 0};
        QTest::newRow("added file, looped")
            << preview({.file = kBeep, .looped = true}) << QList{2000, 2000, 2000, 2000, 2000};
        QTest::newRow("no track") << Avs::audioPreviewScript(kCounter, std::nullopt) << QList<int>();
    }
    void soundsAsTheScriptSays()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, pitches);
        KxMediaPreviewWidget preview;
        open(preview, script);
        QTRY_VERIFY(preview.glPlayer()->frame());

        QList<int> heard;
        if (const std::optional<SoundSource> source = preview.sound()) {
            const auto sound = SoundReader::open(*source);
            QVERIFY(sound);
            sound->seek(0ms);
            do {
                heard << nextPitch(*sound);
            } while (heard.size() < pitches.size());
        }
        QCOMPARE(heard, pitches);
    }

    void framesMadeOnAPoolAreThoseMadeOneByOne_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("stretchMs");

        // Each frame depends on the next, and the rate change mixes neighbours: a stretch that started
        // from nothing, or that lost a frame at its seam, would show it.
        const QString depending = "a = rgb.DeleteFrame(0)\nMergeRGB(rgb.ShowRed, a.ShowGreen, a.ShowBlue)";
        QTest::newRow("frame after frame") << depending << 3 << 100;
        QTest::newRow("stretches shorter than a frame") << depending << 2 << 20;
        QTest::newRow("one thread") << depending << 1 << 150;
        QTest::newRow("mixed for a new rate") << "rgb.ConvertFPS(24000.0 / 1001)" << 3 << 130;
    }
    void framesMadeOnAPoolAreThoseMadeOneByOne()
    {
        QFETCH(QString, lines);
        QFETCH(int, threads);
        QFETCH(int, stretchMs);
        const PlaybackPlan plan = planOf(scriptOn(kLosslessCounter, lines));
        const auto first = VideoReader::open(plan);
        FramePool pool(plan, threads, [](PictureFilter& /*scaler*/, const VideoFrame& frame) {
            return PreviewFrame{frame, {}, {}};
        });

        // Begun again, the pool forgets what it was making; begun after the end, it ends.
        for (const auto time : {0ms, 400ms, 0ms, 1500ms}) {
            const QList<QImage> expected = picturesOneByOne(plan, time);
            QCOMPARE(picturesOfPool(pool, *first, time, std::chrono::milliseconds(stretchMs)), expected);
        }
        QCOMPARE(picturesOneByOne(plan, 0ms).size(), lines.contains("ConvertFPS") ? 23 : 29);
    }

    void thePreviewShowsAnErrorAndRecovers()
    {
        KxMediaPreviewWidget preview;
        const KxGlVideoPlayer& surface = *preview.glPlayer();

        open(preview, scriptOn(kCounter, "yuv.Crop(0, 0, 65, 48)"));
        QTRY_COMPARE(surface.message(),
                     "Script error in line 3: the crop does not lie within the picture of 64x48.");
        QVERIFY(!preview.isOpened());

        open(preview, scriptOn(kCounter, "StackHorizontal(yuv, yuv.DeleteFrame(0))"));
        preview.setPos(520);
        QTRY_COMPARE(numbersOf(surface.frame()), QPoint(15, 16));
        QVERIFY(surface.message().isEmpty());
        QCOMPARE(preview.duration(), 1001);
    }
};

KX_TEST_MAIN(ScriptPlaybackTest)
#include "tst_scriptplayback.moc"
