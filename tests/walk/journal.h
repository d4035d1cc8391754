#pragma once

#include <QStringList>

#include <condition_variable>
#include <csignal>
#include <thread>

/// Keeps the last actions and the first fault, and prints them. It prints them too when the program crashes
/// or a sanitizer ends it, takes each Qt warning for a fault, and ends a program that hangs. There is one at
/// a time.
class Journal
{
public:
    /// The heading says how to repeat the walk.
    explicit Journal(const QString& heading);
    ~Journal();

    void beginStep(int step);
    static void note(const QString& action);
    static void fail(const QString& fault);

    /// Empty while all is well.
    QString fault() const;
    void print() const;

private:
    static void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void onCrash(int signal);
    void watchForHang();

    const QString m_heading;
    mutable std::mutex m_mutex; ///< Warnings come from any thread.
    QStringList m_actions;
    QString m_fault;
    bool m_finished = false;
    std::condition_variable m_progress;
    std::thread m_watchdog;

    QtMessageHandler m_previousMessageHandler;
    struct sigaction m_previousOnAbort = {};
    struct sigaction m_previousOnSegv = {};
};
