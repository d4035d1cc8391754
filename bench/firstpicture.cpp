#include "bench/benchdialog.h"
#include "bench/measurement.h"
#include "media/sourceindexstore.h"

namespace {

constexpr int kOtherRuns = 3;

enum class Then { Close, KeepIndex };

/// The wizard's first picture of the anaglyph of a film, against ffmpeg's first picture of the film.
Figure firstPicture(const QString& key, const QString& container, double atMost, Then then = Then::Close)
{
    const QString film = longSource(container);
    const QString script = WizardPreview::anaglyphScript(film, kFullHd);
    WizardPreview wizard;
    const double ours = wizard.millisecondsToOpen(script);
    QList<double> theirs;
    for (int run = 0; run < kOtherRuns; ++run)
        theirs << ffmpegFirstPictureMilliseconds(film);
    // The rest of the index is read only while the wizard is open, and kept once it is whole.
    if (then == Then::KeepIndex)
        waitUntil([&film] { return QFile::exists(SourceIndexStore::pathOf(QFileInfo(film))); });
    return ratio(key, ours, median(theirs), atMost);
}

QList<Figure> measureFirstPicture()
{
    return {firstPicture("first_picture_ts", "ts", 1.5, Then::KeepIndex),
            firstPicture("first_picture_mkv", "mkv", 1.5, Then::KeepIndex)};
}

/// In a process of its own after the one before, which left the films and the indexes that it kept.
QList<Figure> measureReopenedPicture()
{
    for (const char* container : {"ts", "mkv"}) {
        if (!QFile::exists(SourceIndexStore::pathOf(QFileInfo(longSource(container)))))
            throw std::runtime_error("The index of the film was not kept");
    }
    return {firstPicture("reopened_picture_ts", "ts", 1.0), firstPicture("reopened_picture_mkv", "mkv", 1.0)};
}

// In this order, so that the second finds what the first kept.
const Measurement first("firstpicture", measureFirstPicture);
const Measurement reopened("reopenedpicture", measureReopenedPicture);

} // namespace
