#include "bench/benchdialog.h"
#include "bench/measurement.h"
#include "script/avsreader.h"

namespace {

constexpr int kRuns = 5;
constexpr int kHighRateFrames = 300;

/// The script's filters in one graph, and after them what takes a frame to the surface.
QString sameFilters(const QString& script)
{
    const PictureGraph graph = Avs::readScript(script).value().graph.value();
    const auto after = [](const QString& filters) { return filters.isEmpty() ? filters : filters + ','; };
    QString whole = graph.description;
    whole.replace("[in]", "[in]" + after(graph.sourceFilters));
    QString end = "[out]";
    if (const auto& planes = graph.mixedPlanes) {
        end = "[mixed]";
        whole += ";[out0][out1][out2]" + PictureGraph::mixFilter(*planes) + end;
    }
    return whole.replace(end, ',' + after(graph.shownFilters) + "scale=960:540:flags=bilinear,format=bgra");
}

/// The wizard's preview of the anaglyph of a clip, and ffmpeg's reading of the same clip as the other's.
Figure stereoRatio(const QString& key, const QString& video, const QSize& size, int frames,
                   const std::function<QStringList(const QString& script)>& otherArguments, double atMost)
{
    const QString script = WizardPreview::anaglyphScript(video, size);
    const QStringList arguments = otherArguments(script);
    WizardPreview wizard;
    wizard.millisecondsToOpen(script);

    QList<double> ours;
    QList<double> theirs;
    for (int run = 0; run < kRuns; ++run) {
        ours << wizard.watch.millisecondsToPlay(frames);
        theirs << ffmpegMilliseconds(arguments);
    }
    return ratio(key, median(ours), median(theirs), atMost);
}

QList<Figure> measureStereo()
{
    const QString video = clip(kFullHd);
    const QString highRate = highRateHevcClip(kUltraHd, kHighRateFrames);
    return {stereoRatio(
                "stereo_vs_ffmpeg", video, kFullHd, kClipFrames,
                [&video](const QString& script) {
                    return QStringList{"-i", video, "-an", "-vf", sameFilters(script), "-f", "null", "-"};
                },
                1.1),
            // At 0.9 of the rate of decoding alone, or more.
            stereoRatio(
                "stereo_4k_vs_decode", highRate, kUltraHd, kHighRateFrames,
                [&highRate](const QString&) { return QStringList{"-i", highRate, "-an", "-f", "null", "-"}; },
                1 / 0.9)};
}

const Measurement stereo("stereo", measureStereo);

} // namespace
