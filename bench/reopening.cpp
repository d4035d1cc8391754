#include "app/hostwindow.h"
#include "app/skin/skin.h"
#include "bench/measurement.h"
#include "drive/hostdriver.h"
#include "drive/trend.h"

namespace {

constexpr int kFirstCountedRun = 50;
constexpr int kLastRun = 500;
constexpr int kRunsBetweenReadings = 25;

/// Kibibytes that each run of the tool adds to the resident memory, once the first runs have filled
/// whatever is meant to be filled once. The allocator gives memory back in steps, so the figure is the
/// trend of several readings rather than the difference of two.
Figure growthPerRun(const char* key, const char* tool, void (*run)(HostWindow&))
{
    ItemList items({probeVideo(clip(kFullHd), nullptr).value()});
    HostWindow window(items);
    window.show();

    QList<QPointF> readings;
    for (int number = 1; number <= kLastRun; ++number) {
        run(window);
        if (number >= kFirstCountedRun && number % kRunsBetweenReadings == 0)
            readings.append({double(number), residentMebibytes() * 1024});
    }
    return {key, slope(readings), 4,
            QString::asprintf("%.1f MiB after %d %s, %.1f MiB after %d", readings.first().y() / 1024,
                              kFirstCountedRun, tool, readings.last().y() / 1024, kLastRun)};
}

QList<Figure> measureReopening()
{
    applySkin();
    return {growthPerRun("reopen_growth_kib", "openings of the dialog", HostDriver::openAndCloseDialog),
            growthPerRun("wizard_growth_kib", "runs of the wizard", HostDriver::runWizardToFinish)};
}

const Measurement reopening("reopening", measureReopening);

} // namespace
