#include "app/hostwindow.h"
#include "app/skin/skin.h"
#include "bench/measurement.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "player/kxmediapreviewwidget.h"
#include "threed/kx3dwizard.h"

#include <QAbstractButton>
#include <QPointF>
#include <QPointer>

namespace {

constexpr int kFirstCountedRun = 50;
constexpr int kLastRun = 500;
constexpr int kRunsBetweenReadings = 25;

template <typename Tool>
QPointer<Tool> toolOf(const HostWindow& window)
{
    QPointer<Tool> tool;
    waitUntil([&] { return bool(tool = window.findChild<Tool*>()); });
    return tool;
}

void click(const QWidget& tool, const char* button)
{
    QAbstractButton* found = tool.findChild<QAbstractButton*>(button);
    if (!found)
        throw std::runtime_error(std::string("There is no button ") + button);
    found->click();
}

/// Until the tool's preview shows the source.
void waitForPicture(const QWidget& tool)
{
    const auto* preview = tool.findChild<KxMediaPreviewWidget*>();
    if (!preview)
        throw std::runtime_error("The tool has no preview");
    waitUntil([preview] { return preview->receiverThread()->isSettled(); });
    if (!preview->isOpened())
        throw std::runtime_error("The source cannot be played");
}

/// As a user does it: every panel is visited, and the dialog is closed with nothing changed.
void openAndCloseDialog(HostWindow& window)
{
    window.openEffects();
    const QPointer<KxEffectEditDialog> dialog = toolOf<KxEffectEditDialog>(window);
    waitForPicture(*dialog);
    for (const EffectControlItem& record : Catalogue::enabledRecords(KxEffectModel::s_EffectItems))
        dialog->selectCurrentItem(record.name);
    dialog->close();
    waitUntil([&dialog] { return dialog.isNull(); });
}

void runWizardToFinish(HostWindow& window)
{
    window.open3D();
    const QPointer<Kx3dWizard> wizard = toolOf<Kx3dWizard>(window);
    click(*wizard, "btn2dto3d");
    waitForPicture(*wizard);
    click(*wizard, "wizardBtnFinish");
    waitUntil([&wizard] { return wizard.isNull(); });
}

/// The slope of the line that fits the points best.
double slope(const QList<QPointF>& points)
{
    double x = 0;
    double y = 0;
    for (const QPointF& point : points) {
        x += point.x() / double(points.size());
        y += point.y() / double(points.size());
    }
    double covariance = 0;
    double variance = 0;
    for (const QPointF& point : points) {
        covariance += (point.x() - x) * (point.y() - y);
        variance += (point.x() - x) * (point.x() - x);
    }
    return covariance / variance;
}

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
    return {growthPerRun("reopen_growth_kib", "openings of the dialog", openAndCloseDialog),
            growthPerRun("wizard_growth_kib", "runs of the wizard", runWizardToFinish)};
}

const Measurement reopening("reopening", measureReopening);

} // namespace
