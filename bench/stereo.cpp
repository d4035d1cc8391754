#include "bench/benchdialog.h"
#include "bench/measurement.h"
#include "script/avsreader.h"
#include "threed/avsgenerator.h"

#include <QFile>

namespace {

constexpr int kRuns = 5;
constexpr int kUsualDepth = 4;
constexpr int kHighRateFrames = 300;

/// As the wizard writes it for a 2D source whose output size follows the source.
QString anaglyphScript(const QString& video, const QSize& size)
{
    ScriptSettings settings;
    settings.source = StereoFormat::Source2D;
    settings.output = StereoFormat::Anaglyph;
    settings.sourcePath = video;
    settings.sourceSize = size;
    settings.viewSize = size;
    settings.depth = kUsualDepth;

    QFile file(scratchPath(QString("anaglyph-%1.avs").arg(size.width())));
    if (!file.open(QIODevice::WriteOnly) || file.write(composeScript(settings).toUtf8()) < 0)
        throw std::runtime_error("The script cannot be written");
    return file.fileName();
}

/// The script's graph, and after it what takes a frame to the surface.
QString sameFilters(const QString& script)
{
    QString graph = Avs::readScript(script).value().graph.value().description;
    return graph.replace("[out]", ",scale=960:540:flags=bilinear,format=bgra");
}

/// The wizard's preview of the anaglyph of a clip, and ffmpeg's reading of the same clip as the other's.
Figure stereoRatio(const QString& key, const QString& video, const QSize& size, int frames,
                   const std::function<QStringList(const QString& script)>& otherArguments, double atMost)
{
    PreviewCellInfo source;
    source.url = anaglyphScript(video, size);
    const QStringList arguments = otherArguments(source.url);

    KxMediaPreviewWidget preview;
    KxGlVideoPlayer& surface = *preview.glPlayer();
    SurfaceWatch watch(preview, surface);
    surface.setFixedSize(kSurfaceSize);
    preview.show();
    watch.millisecondsToPaint([&] { preview.addUrl(source); });
    if (surface.pixelSize() != kSurfaceSize)
        throw std::runtime_error("The surface has the wrong size");

    QList<double> ours;
    QList<double> theirs;
    for (int run = 0; run < kRuns; ++run) {
        ours << watch.millisecondsToPlay(frames);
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
