#include "host/script/scriptfile.h"
#include "media/soundreader.h"
#include "media/videoreader.h"
#include "player/kxmediapreviewwidget.h"
#include "script/audiopreviewscript.h"
#include "script/avsquote.h"
#include "script/avsreader.h"
#include "support/kxtest.h"
#include "support/testclips.h"

#include <QColor>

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
constexpr int kCounterFrames = 30;
constexpr double kCounterRate = 30000.0 / 1001;
constexpr double kGreyPerFrame = 8;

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

/// Of the pixel in the middle, in a frame of YUV.
int lumaOf(const VideoFrame& frame)
{
    const AVFrame& pixels = *frame.avFrame();
    return pixels.data[0][pixels.height / 2 * pixels.linesize[0] + pixels.width / 2];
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

void open(KxMediaPreviewWidget& preview, const QString& script)
{
    PreviewCellInfo source;
    source.url = scriptFile(script);
    preview.addUrl(source);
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

        for (qsizetype frame = times.size() - 1; frame > 0; --frame) {
            QCOMPARE(numbersOf(video->frameAt(times[frame])), expected[frame]);
            QCOMPARE(numbersOf(video->frameAt(times[frame] - 1ms)), expected[frame - 1]);
            QCOMPARE(numbersOf(video->next()), expected[frame]);
        }
        QCOMPARE(numbersOf(video->frameAt(1h)), QPoint(kCounterFrames - 1, kCounterFrames - 1));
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
        QCOMPARE(video->format().frameRate, kCounterRate);

        QList<QPoint> played;
        for (VideoFrame frame = video->frameAt(0ms); frame; frame = video->next())
            played << numbersOf(frame);
        QCOMPARE(played, expected);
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
