#include "bench/benchdialog.h"
#include "bench/measurement.h"

namespace {

constexpr int kOtherRuns = 3;

/// The wizard's first picture of the anaglyph of a film, against ffmpeg's first picture of the film.
Figure firstPicture(const QString& key, const QString& container, double atMost)
{
    const QString film = longSource(container);
    const QString script = WizardPreview::anaglyphScript(film, kFullHd);
    WizardPreview wizard;
    const double ours = wizard.millisecondsToOpen(script);
    QList<double> theirs;
    for (int run = 0; run < kOtherRuns; ++run)
        theirs << ffmpegFirstPictureMilliseconds(film);
    return ratio(key, ours, median(theirs), atMost);
}

QList<Figure> measureFirstPicture()
{
    return {firstPicture("first_picture_ts", "ts", 1.5), firstPicture("first_picture_mkv", "mkv", 1.5)};
}

/// In a process of its own after the one before, which left the films and what it kept of them.
QList<Figure> measureReopenedPicture()
{
    return {firstPicture("reopened_picture_ts", "ts", 1.0), firstPicture("reopened_picture_mkv", "mkv", 1.0)};
}

// In this order, so that the second finds what the first kept.
const Measurement first("firstpicture", measureFirstPicture);
const Measurement reopened("reopenedpicture", measureReopenedPicture);

} // namespace
