#pragma once

#include <chrono>
#include <functional>

class HostWindow;
class QWidget;

/// Plays the user of kxhost's window. Each throws std::runtime_error when a tool does not come, show its
/// picture or go.
namespace HostDriver {

using namespace std::chrono_literals;

/// Runs the event loop, asleep between events, until the condition holds.
void waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience = 30s);

/// Until the tool's preview shows the source.
void waitForPicture(const QWidget& tool);

/// Opens the effect dialog, visits every panel and closes it with nothing changed, until it has gone.
void openAndCloseDialog(HostWindow& window);

/// Opens the 3D wizard, chooses 2D to 3D and finishes, until it has gone.
void runWizardToFinish(HostWindow& window);

} // namespace HostDriver
