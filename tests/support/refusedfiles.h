#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QProcess;

/// Paths that no program of ours may open, each with the line that says why: a pipe, a device, a folder, a
/// name that is no UTF-8, and files that name the pipe or the folder for FFmpeg to open. Opening the pipe
/// would wait for ever, so a test that may open it needs a limit of its own.
class RefusedFiles
{
public:
    struct File
    {
        const char* row;
        QString path;
        QString reason;
    };

    RefusedFiles();
    ~RefusedFiles();

    const QList<File>& files() const { return m_files; }
    /// Files of a picture's or a sound's name that are no regular files: a pipe, a device, and links to
    /// devices, one of which never ends.
    const QList<File>& specialFiles() const { return m_specialFiles; }
    QStringList paths() const;
    /// The columns "path" and "reason" of a test's data, with a row for each file.
    void addRows() const;

    /// Gives whatever waits to read the pipe an end of file, so that it goes on.
    void releasePipe() const;

    /// Long enough for any refusal, short enough for a hang to fail the test soon.
    static constexpr std::chrono::seconds kLimit{10};
    /// Whether the process ended within the limit. One that did not is stopped.
    static bool endsInTime(QProcess& process);

private:
    QString write(const QString& name, const QByteArray& contents) const;

    QTemporaryDir m_folder;
    QString m_pipe;
    QString m_picturePipe;
    QByteArray m_oddName; ///< Qt cannot name it, so it cannot remove it with the folder either.
    QList<File> m_files;
    QList<File> m_specialFiles;
};

/// Ends the test program with a failure when the thread that made it is still busy after the limit: for a
/// fault that would hold that thread for ever, or grow its memory until the system ends it.
class HangGuard
{
public:
    explicit HangGuard(const char* what, std::chrono::seconds limit = RefusedFiles::kLimit);
    ~HangGuard();

private:
    std::mutex m_mutex;
    std::condition_variable m_dismissed;
    bool m_done = false;
    std::thread m_watch;
};

/// A name that a thread keeps turning from a regular file into a pipe and back, each time at once, so that
/// any look at the name apart from its opening sooner or later sees the file and opens the pipe.
class SwappingName
{
public:
    /// The name is made in the folder, and is at first a copy of the file.
    SwappingName(const QString& folder, const QString& name, const QString& file);
    /// Stops, and leaves the name to the pipe.
    ~SwappingName();

    QString path() const { return m_path; }
    /// Stops the swapping, leaving the name to the pipe, whose waiting readers releaseReaders lets go on.
    void stop();
    void releaseReaders() const;

private:
    QString m_path;
    QByteArray m_name, m_staged, m_regular, m_pipe;
    std::atomic_bool m_stopped = false;
    std::thread m_swapper;
};
