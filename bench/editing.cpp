/*
 * Times seeks and brightness edits in the effect dialog and gives them as ratios. Seeks are set
 * against ffmpeg decoding one frame at the same position, and edits against those ffmpeg times and
 * against the same edits on a larger clip. The runs of both sides alternate, so that a slow spell
 * of the machine hits both.
 */
#include "bench/benchdialog.h"
#include "bench/measurement.h"

namespace {

constexpr int kSeeks = 21;
constexpr int kEdits = 400;
constexpr int kEditPercentile = 95;

// The value runs from 1 to 50 and then starts again, so each edit differs from the one before and
// gives the surface something new to paint.
double brightnessEdit(BenchDialog& dialog, int step)
{
    return dialog.watch.millisecondsToPaint([&] { dialog.setColor(ColorKey::Brightness, 1 + step % 50); });
}

QList<Figure> measureEditing()
{
    const QString video = clip(kFullHd);
    const QString largeVideo = clip(kUltraHd, kFrameRate);
    BenchDialog dialog(video);

    QList<double> seeks;
    QList<double> ffmpegSeeks;
    for (int seek = 1; seek <= kSeeks; ++seek) {
        // Back and forth, and at all distances from a key frame.
        const int position = seek * 137 % kClipFrames * 1000 / kFrameRate;
        seeks << dialog.watch.millisecondsToPaint([&] { dialog.preview.setPos(position); });
        // With -ss ahead of -i, ffmpeg seeks in the file instead of decoding everything before the
        // position.
        ffmpegSeeks << ffmpegMilliseconds(
            {"-ss", QString("%1ms").arg(position), "-i", video, "-an", "-frames:v", "1", "-f", "null", "-"});
    }

    BenchDialog largeDialog(largeVideo);
    QList<double> edits;
    QList<double> largeEdits;
    for (int step = 0; step < kEdits; ++step) {
        edits << brightnessEdit(dialog, step);
        largeEdits << brightnessEdit(largeDialog, step);
    }

    // Of 400 edits this is the 380th fastest, so the 20 slowest do not count.
    const double edit = percentile(edits, kEditPercentile);
    return {ratio("seek_vs_ffmpeg", median(seeks), median(ffmpegSeeks), 0.7),
            ratio("edit_vs_seek", edit, median(ffmpegSeeks), 0.06),
            ratio("edit_4k_vs_1080p", percentile(largeEdits, kEditPercentile), edit, 1.3)};
}

const Measurement editing("editing", measureEditing);

} // namespace
