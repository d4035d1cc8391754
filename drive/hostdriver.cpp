/*
 * Opens a tool through the window, waits for its widget and its settled preview, acts on it as a
 * user would, and waits until it is destroyed. Every wait goes through waitUntil(), which keeps
 * the event loop running and turns a timeout into an exception.
 */
#include "drive/hostdriver.h"

#include "app/hostwindow.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "player/kxmediapreviewwidget.h"
#include "threed/kx3dwizard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace HostDriver {

namespace {

template <typename Tool>
QPointer<Tool> toolOf(const HostWindow& window)
{
    QPointer<Tool> tool;
    // The assignment is also the test: it stays null until the window has such a child. A QPointer
    // clears itself when the tool is deleted, which is what the callers wait for at the end.
    waitUntil([&] { return bool(tool = window.findChild<Tool*>()); });
    return tool;
}

void click(const QWidget& tool, const char* button)
{
    auto* found = tool.findChild<QAbstractButton*>(button);
    if (!found)
        throw std::runtime_error(std::string("There is no button ") + button);
    found->click();
}

} // namespace

void waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience)
{
    QTimer timer;
    timer.setSingleShot(true);
    // More than a clock: when nothing else happens, its timeout is the event that wakes
    // processEvents() below, so that the loop can notice the end of its patience.
    timer.start(patience);
    while (!condition()) {
        if (!timer.isActive())
            throw std::runtime_error("Waited in vain");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void waitForPicture(const QWidget& tool)
{
    const auto* preview = tool.findChild<KxMediaPreviewWidget*>();
    if (!preview)
        throw std::runtime_error("The tool has no preview");
    // Settled covers failure too, so isOpened() is asked only afterwards.
    waitUntil([preview] { return preview->receiverThread()->isSettled(); });
    if (!preview->isOpened())
        throw std::runtime_error("The source cannot be played");
}

void openAndCloseDialog(HostWindow& window)
{
    window.openEffects();
    const QPointer<KxEffectEditDialog> dialog = toolOf<KxEffectEditDialog>(window);
    waitForPicture(*dialog);
    for (const EffectControlItem& record : Catalogue::enabledRecords(KxEffectModel::s_EffectItems))
        dialog->selectCurrentItem(record.name);
    dialog->close();
    // Hiding is not enough: only destruction clears the pointer.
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

} // namespace HostDriver
