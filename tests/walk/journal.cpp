#include "walk/journal.h"

#include <algorithm>
#include <array>
#include <cstdio>

using namespace std::chrono_literals;

// Left to themselves, the sanitizers exit without a signal.
extern "C" Q_DECL_EXPORT const char* __asan_default_options()
{
    return "abort_on_error=1";
}

extern "C" Q_DECL_EXPORT const char* __ubsan_default_options()
{
    return "abort_on_error=1";
}

namespace {

constexpr int kKeptActions = 40;
constexpr auto kLongestStep = 90s;

Journal* current = nullptr;

/// What comes of running without a display and a sound server, and what two of Qt's picture readers say
/// when it is their turn to try a file that is no picture.
bool isExpected(const QString& message)
{
    return std::ranges::any_of(
        std::array{"This plugin does not support", "PulseAudioService", "QICNSHandler::", "QTgaHandler::"},
        [&](const char* start) { return message.startsWith(start); });
}

} // namespace

Journal::Journal(const QString& heading)
    : m_heading(heading)
{
    current = this;
    m_previousMessageHandler = qInstallMessageHandler(onMessage);

    struct sigaction action = {};
    action.sa_handler = onCrash;
    action.sa_flags = SA_ONSTACK;
    sigaction(SIGABRT, &action, &m_previousOnAbort);
    sigaction(SIGSEGV, &action, &m_previousOnSegv);
    m_watchdog = std::thread(&Journal::watchForHang, this);
}

Journal::~Journal()
{
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_progress.notify_one();
    }
    m_watchdog.join();
    sigaction(SIGABRT, &m_previousOnAbort, nullptr);
    sigaction(SIGSEGV, &m_previousOnSegv, nullptr);
    qInstallMessageHandler(m_previousMessageHandler);
    current = nullptr;
}

void Journal::beginStep(int step)
{
    note(QString("Step %1").arg(step));
    m_progress.notify_one();
}

void Journal::note(const QString& action)
{
    const std::lock_guard lock(current->m_mutex);
    current->m_actions << action;
    if (current->m_actions.size() > kKeptActions)
        current->m_actions.removeFirst();
}

void Journal::fail(const QString& fault)
{
    note("FAULT: " + fault);
    const std::lock_guard lock(current->m_mutex);
    if (current->m_fault.isEmpty())
        current->m_fault = fault;
}

QString Journal::fault() const
{
    const std::lock_guard lock(m_mutex);
    return m_fault;
}

void Journal::print() const
{
    // Without the lock, which a thread that has crashed may hold.
    std::fprintf(stderr, "%s\nThe last actions:\n%s\n", qPrintable(m_heading),
                 qPrintable(m_actions.join('\n')));
}

void Journal::onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        current->m_previousMessageHandler(type, context, message);
    else if (type != QtDebugMsg && type != QtInfoMsg && !isExpected(message))
        fail("Warning: " + message);
}

void Journal::onCrash(int /*signal*/)
{
    // On return the signal is raised again, and goes to whoever reports the stack.
    sigaction(SIGABRT, &current->m_previousOnAbort, nullptr);
    sigaction(SIGSEGV, &current->m_previousOnSegv, nullptr);
    current->print();
}

void Journal::watchForHang()
{
    std::unique_lock lock(m_mutex);
    while (!m_finished) {
        if (m_progress.wait_for(lock, kLongestStep) == std::cv_status::timeout) {
            std::fputs("The walk hangs.\n", stderr);
            std::abort();
        }
    }
}
