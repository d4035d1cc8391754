#include "bench/benchdialog.h"
#include "bench/measurement.h"
#include "media/sourceindexstore.h"

#include <cstdio>

namespace {

constexpr int kOtherRuns = 3;

enum class Then { Close, KeepIndex };
/// Cold: from the disk, with no index kept. Each program has been started, and nothing of the film is in
/// memory, nor what of a program's code it has not run yet.
enum class Disk { Warm, Cold };

/// The wizard's first picture of the anaglyph of a film, against ffmpeg's first picture of the film.
Figure firstPicture(const QString& key, const QString& container, double atMost, Then then = Then::Close,
                    Disk disk = Disk::Warm)
{
    const QString film = longSource(container);
    const QString script = WizardPreview::anaglyphScript(film, kFullHd);
    const QString kept = SourceIndexStore::pathOf(QFileInfo(film));
    if (disk == Disk::Cold)
        QFile::remove(kept);
    double ours = 0;
    {
        // Gone before the other starts, so that its reading of the rest of the film takes nothing from the
        // other's time.
        WizardPreview wizard;
        if (disk == Disk::Cold)
            dropPageCache();
        ours = wizard.millisecondsToOpen(script);
        // The rest of the index is read only while the wizard is open, and kept once it is whole.
        if (then == Then::KeepIndex)
            waitUntil([&kept] { return QFile::exists(kept); });
    }
    QList<double> theirs;
    for (int run = 0; run < kOtherRuns; ++run) {
        if (disk == Disk::Cold) {
            dropPageCache();
            ffmpegMilliseconds({"-version"});
        }
        theirs << ffmpegFirstPictureMilliseconds(film);
    }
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

QList<Figure> measureColdPicture()
{
    if (!canDropPageCache()) {
        std::fprintf(stderr, "The cold first pictures are left out: forgetting the files held in memory "
                             "takes the administrator's rights.\n");
        return {};
    }
    return {firstPicture("cold_picture_ts", "ts", 1.5, Then::Close, Disk::Cold),
            firstPicture("cold_picture_mkv", "mkv", 1.5, Then::Close, Disk::Cold)};
}

// In this order, so that the second finds what the first kept.
const Measurement first("firstpicture", measureFirstPicture);
const Measurement reopened("reopenedpicture", measureReopenedPicture);
const Measurement cold("coldpicture", measureColdPicture);

} // namespace
