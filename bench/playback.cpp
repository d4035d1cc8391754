/*
 * Times the dialog's preview over a clip against ffmpeg on the same file, with like filters and
 * with decoding alone, and reports the ratios of the medians.
 */
#include "bench/benchdialog.h"
#include "bench/measurement.h"

namespace {

constexpr int kRuns = 7;

QList<Figure> measurePlayback()
{
    const QString video = clip(kFullHd);
    BenchDialog dialog(video);
    for (const char* key : {ColorKey::Brightness, ColorKey::Contrast, ColorKey::Saturation})
        dialog.setColor(key, 10);
    const QString sameFilters = "scale=960:540,eq=brightness=0.1:contrast=1.1:saturation=1.2,format=bgra";

    QList<double> ours;
    QList<double> filtering;
    QList<double> decoding;
    // The three take turns within each run, so a slow spell of the machine falls on all of them,
    // and the medians leave out single outliers.
    for (int run = 0; run < kRuns; ++run) {
        ours << dialog.watch.millisecondsToPlay(kClipFrames);
        filtering << ffmpegMilliseconds({"-i", video, "-an", "-vf", sameFilters, "-f", "null", "-"});
        decoding << ffmpegMilliseconds({"-i", video, "-an", "-f", "null", "-"});
    }
    return {ratio("playback_vs_ffmpeg", median(ours), median(filtering), 1.0),
            ratio("playback_vs_decode", median(ours), median(decoding), 1.5)};
}

const Measurement playback("playback", measurePlayback);

} // namespace
