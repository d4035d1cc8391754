/*
 * Plays a whole clip in the dialog with the comparison switched on, then reads the highest memory
 * use of the process. That mark never falls, so one reading at the end covers the whole playback.
 */
#include "bench/benchdialog.h"
#include "bench/measurement.h"

#include <sys/resource.h>

namespace {

double peakMebibytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#ifdef Q_OS_DARWIN
    // macOS gives ru_maxrss in bytes, Linux in kibibytes.
    constexpr double kUnitsPerMebibyte = 1024 * 1024;
#else
    constexpr double kUnitsPerMebibyte = 1024;
#endif
    return double(usage.ru_maxrss) / kUnitsPerMebibyte;
}

QList<Figure> measureMemory()
{
    BenchDialog dialog(clip(kFullHd));
    dialog.setColor(ColorKey::Brightness, 10);
    dialog.findChild<QAbstractButton*>("qvl_preview_compare_btn")->click();
    dialog.preview.play();
    waitUntil([&dialog] { return !dialog.preview.isPlaying(); });
    return {{"peak_mib", peakMebibytes(), 300, "the whole clip, in the comparing preview"}};
}

const Measurement memory("memory", measureMemory);

} // namespace
