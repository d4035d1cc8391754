#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <chrono>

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
    QByteArray m_oddName; ///< Qt cannot name it, so it cannot remove it with the folder either.
    QList<File> m_files;
};
