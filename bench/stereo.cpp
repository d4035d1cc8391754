#include "bench/benchdialog.h"
#include "bench/measurement.h"
#include "script/avsreader.h"
#include "threed/avsgenerator.h"

#include <QFile>

namespace {

constexpr int kRuns = 5;
constexpr int kUsualDepth = 4;

QString anaglyphScript(const QString& video)
{
    ScriptSettings settings;
    settings.source = StereoFormat::Source2D;
    settings.output = StereoFormat::Anaglyph;
    settings.sourcePath = video;
    settings.sourceSize = kFullHd;
    settings.viewSize = kFullHd;
    settings.depth = kUsualDepth;

    QFile file(scratchPath("anaglyph.avs"));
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

QList<Figure> measureStereo()
{
    const QString video = clip(kFullHd);
    PreviewCellInfo source;
    source.url = anaglyphScript(video);
    const QString filters = sameFilters(source.url);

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
        ours << watch.millisecondsToPlay(kClipFrames);
        theirs << ffmpegMilliseconds({"-i", video, "-an", "-vf", filters, "-f", "null", "-"});
    }
    return {ratio("stereo_vs_ffmpeg", median(ours), median(theirs), 1.1)};
}

const Measurement stereo("stereo", measureStereo);

} // namespace
