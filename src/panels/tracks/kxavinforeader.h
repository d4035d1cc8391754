#pragma once

#include <QStringList>
#include <QThread>

#include <atomic>
#include <chrono>

class QProcess;

/// Reads one batch of files on a thread of its own: it runs the media-information tool for each, and
/// reports the XML that the tool prints. It touches neither the model nor a widget.
class KxAVInfoReader : public QThread
{
    Q_OBJECT

public:
    /// A tool that takes longer than timeLimit over one file is killed, and that file fails.
    KxAVInfoReader(const QStringList& files, QObject* parent,
                   std::chrono::milliseconds timeLimit = std::chrono::seconds(20));
    /// Gives up the batch, the file being read included, and waits for the thread to end.
    ~KxAVInfoReader() override;

    /// Ends the batch after the file being read, and returns at once.
    void Stop() { m_stop = true; }

signals:
    void audioinfoReady(const QString& file, const QString& xmlIfo);
    /// The thread's last act. Files left unread after Stop count in nCout, but have not failed.
    void audioinfoReadFinished(int nCout, int errCount);

protected:
    void run() override;

private:
    /// Empty when the file has failed.
    QString getAudioinfo(const QString& file) const;
    bool waitForTool(QProcess& process) const;
    static QString readxmlString(QProcess& process);

    QStringList m_files;
    std::atomic_bool m_stop = false;
    const QString m_appDir;
    const std::chrono::milliseconds m_timeLimit;
};
