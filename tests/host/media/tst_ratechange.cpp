/*
 * Checks the arithmetic that turns frames at one rate into frames at another, and the two steps
 * built on it. RateChange says which old frame, or which mix of two neighbours, a new frame is
 * made of, and mixedFrames makes such a mix. RateChanger takes old frames in order through add and
 * gives new ones as they become ready, with the rest coming from finish. The pictures are of a
 * single grey, so one byte tells how a frame was mixed.
 */
#include "media/ratechange.h"
#include "support/kxtest.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <cstring>

using namespace std::chrono_literals;
using Mix = RateChange::Mix;

Q_DECLARE_METATYPE(FrameRate)
Q_DECLARE_METATYPE(Mix)

namespace {

// From this rate to the film's, a new frame lasts 5/4 of an old one, so the pattern of mixes
// repeats every four new frames.
constexpr FrameRate kVideo{30000, 1001};
constexpr FrameRate kFilm{24000, 1001};

/// A small grey picture of one level.
VideoFrame greyFrame(int level, int width = 4)
{
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_GRAY8;
    frame->width = width;
    frame->height = 2;
    if (av_frame_get_buffer(frame, 0) < 0)
        qFatal("No memory for a frame");
    for (int row = 0; row < frame->height; ++row)
        std::memset(frame->data[0] + row * frame->linesize[0], level, frame->width);
    return VideoFrame(std::shared_ptr<const AVFrame>(frame, [](AVFrame* owned) { av_frame_free(&owned); }));
}

// Looks at the second pixel of the second row, so a mix that stops after the first row or pixel is
// noticed. An empty frame gives -1, which no grey has.
int levelOf(const VideoFrame& frame)
{
    return frame ? frame.avFrame()->data[0][frame.avFrame()->linesize[0] + 1] : -1;
}

} // namespace

class RateChangeTest : public KxTest
{
    Q_OBJECT

private slots:
    void aNewFrameIsTheOldOneNearItOrAMix_data()
    {
        QTest::addColumn<FrameRate>("from");
        QTest::addColumn<FrameRate>("to");
        QTest::addColumn<qint64>("frame");
        QTest::addColumn<Mix>("mix");

        const auto row = [](const char* name, FrameRate from, FrameRate to, qint64 frame, Mix mix) {
            QTest::newRow(name) << from << to << frame << mix;
        };
        // The weight is the second frame's share in parts of 32,768. New frame 1 stands at old
        // position 1.25, so it is old frame 1 with 0.25 * 32,768 = 8192 of the next.
        row("film, first", kVideo, kFilm, 0, {0, 0});
        row("film, a quarter on", kVideo, kFilm, 1, {1, 8192});
        row("film, halfway", kVideo, kFilm, 2, {2, 16384});
        row("film, three quarters on", kVideo, kFilm, 3, {3, 24576});
        row("film, on the fifth", kVideo, kFilm, 4, {5, 0});
        row("film, an hour on", kVideo, kFilm, 86'314, {107'892, 16384});
        // A frame a sixteenth away from an old one or more is mixed, and one nearer is not.
        row("a seventeenth after", {1, 1}, {17, 1}, 1, {0, 0});
        row("a sixteenth after", {1, 1}, {16, 1}, 1, {0, 2048});
        row("a sixteenth before", {1, 1}, {16, 1}, 15, {0, 30720});
        row("a seventeenth before", {1, 1}, {17, 1}, 16, {1, 0});
        // 4097 / 65,536 of 32,768 is 2048.5, which rounds up to 2049. The position is just over a
        // sixteenth, so the frame is mixed.
        row("weight halfway between two steps", {1, 1}, {65536, 1}, 4097, {0, 2049});
    }
    void aNewFrameIsTheOldOneNearItOrAMix()
    {
        QFETCH(FrameRate, from);
        QFETCH(FrameRate, to);
        QFETCH(qint64, frame);
        QFETCH(Mix, mix);
        const Mix made = RateChange{from, to}.mixOf(frame);
        QCOMPARE(made.frame, mix.frame);
        QCOMPARE(made.weight, mix.weight);
    }

    void halfANewFrameCountsAsAWholeOne_data()
    {
        QTest::addColumn<FrameRate>("from");
        QTest::addColumn<FrameRate>("to");
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<qint64>("count");

        QTest::newRow("30 to 20") << FrameRate{30, 1} << FrameRate{20, 1} << qint64(60) << qint64(40);
        QTest::newRow("120 to 80") << FrameRate{120, 1} << FrameRate{80, 1} << qint64(240) << qint64(160);
        QTest::newRow("video to film") << kVideo << kFilm << qint64(30) << qint64(24);
        // 3 * 25 / 30 = 2.5 frames, and the half counts as a whole one; in the next row 5 * 25 /
        // 30 = 4.17 comes down to 4.
        QTest::newRow("2.5 up") << FrameRate{30, 1} << FrameRate{25, 1} << qint64(3) << qint64(3);
        QTest::newRow("4.17 down") << FrameRate{30, 1} << FrameRate{25, 1} << qint64(5) << qint64(4);
        QTest::newRow("a third of a frame") << FrameRate{3, 1} << FrameRate{2, 1} << qint64(1) << qint64(1);
    }
    void halfANewFrameCountsAsAWholeOne()
    {
        QFETCH(FrameRate, from);
        QFETCH(FrameRate, to);
        QFETCH(qint64, frames);
        QTEST(RateChange({from, to}).frameCount(frames), "count");
    }

    void mixesEachByteAndRoundsHalfUp()
    {
        // Half of 255 is 127.5, which becomes 128; further down, 16 + 0.75 * 7 = 21.25 becomes 21.
        QCOMPARE(levelOf(mixedFrames(greyFrame(0), greyFrame(255), 16384)), 128);
        QCOMPARE(levelOf(mixedFrames(greyFrame(200), greyFrame(100), 8192)), 175);
        QCOMPARE(levelOf(mixedFrames(greyFrame(16), greyFrame(23), 24576)), 21);
        QCOMPARE(levelOf(mixedFrames(greyFrame(255), greyFrame(255), 30720)), 255);

        // Frames of two sizes cannot be mixed, and the one that weighs more stands in.
        QCOMPARE(levelOf(mixedFrames(greyFrame(10), greyFrame(20, 8), 10000)), 10);
        QCOMPARE(levelOf(mixedFrames(greyFrame(10), greyFrame(20, 8), 20000)), 20);
    }

    void makesTheNewFramesFromAnyOldOne_data()
    {
        QTest::addColumn<qint64>("firstOld");
        QTest::addColumn<qint64>("firstWanted");
        QTest::addColumn<qint64>("firstMade");
        QTest::addColumn<QList<int>>("levels");

        // Four old frames of 0, 30, 60 and 90 at 2 a second become six at 3 a second. The last falls a third
        // of the way to a frame beyond the end, and so is the last old one.
        QTest::newRow("from the start")
            << qint64(0) << qint64(0) << qint64(0) << QList{0, 20, 40, 60, 80, 90};
        // New frame 2 stands at old position 1.33 and would need old frame 1, so the first that
        // can be made is frame 3, which is old frame 2 itself.
        QTest::newRow("from the third") << qint64(2) << qint64(0) << qint64(3) << QList{60, 80, 90};
        QTest::newRow("wanted from the fifth") << qint64(0) << qint64(4) << qint64(4) << QList{80, 90};
        // Even when nothing wanted lies within the clip, the last new frame is still given.
        QTest::newRow("wanted beyond the end") << qint64(2) << qint64(100) << qint64(5) << QList{90};
    }
    void makesTheNewFramesFromAnyOldOne()
    {
        QFETCH(qint64, firstOld);
        QFETCH(qint64, firstWanted);
        QFETCH(qint64, firstMade);
        const RateChange change{{2, 1}, {3, 1}};
        RateChanger changer(change, firstWanted);

        std::vector<VideoFrame> made;
        for (qint64 old = firstOld; old < 4; ++old)
            std::ranges::move(changer.add(old, greyFrame(30 * int(old))), std::back_inserter(made));
        std::ranges::move(changer.finish(), std::back_inserter(made));

        QList<int> levels;
        for (const VideoFrame& frame : made) {
            // greyFrame sets no stamp, so the one found here has to come from the changer.
            QCOMPARE(frame.avFrame()->pts, change.timeOf(firstMade + levels.size()).count());
            levels << levelOf(frame);
        }
        QTEST(levels, "levels");
        // Four old frames at 2 a second end at 2 seconds, wherever the adding or the wanting
        // began.
        QCOMPARE(changer.end(), 2s);
    }

    void aNewFrameIsTimedAtItsRate()
    {
        const RateChange change{kVideo, kFilm};
        QCOMPARE(change.timeOf(1), 41708us);
        QCOMPARE(change.timeOf(86'314), 3'600'013'083us);
        // The second frame begins a third of a microsecond after its rounded time.
        QCOMPARE(change.frameAt(41708us), 0);
        QCOMPARE(change.frameAt(41709us), 1);
        // An hour holds 3600 * 24,000 / 1001 = 86,313.7 new frames, so frame 86,313 is still
        // showing.
        QCOMPARE(change.frameAt(1h), 86'313);
    }
};

KX_TEST_MAIN(RateChangeTest)
#include "tst_ratechange.moc"
