#pragma once

#include "subtitle/export.h"
#include "subtitle/subtitlecue.h"

#include <QMutex>
#include <QThread>

#include <atomic>

/// Reads a text track in the background. A stream's cues lie scattered over the whole film, so they are
/// handed over as they are found. What cannot be read, such as a stream of pictures, gives no signal.
class KXMSUBTITLE_EXPORT SubtitleLoader : public QObject
{
    Q_OBJECT

public:
    /// Starts at once. The signals come from the event loop of the creating thread.
    explicit SubtitleLoader(const SubtitleSource& source);
    /// Breaks the reading off.
    ~SubtitleLoader() override;

signals:
    /// Comes first, with the track's own styles.
    void headerRead(const QByteArray& header);
    void cuesRead(const QList<SubtitleCue>& cues);
    /// Comes after the last cues, once the whole track is read.
    void trackRead();

private:
    void read(const SubtitleSource& source);
    void handOverCues();

    std::atomic_bool m_cancelled = false;
    QMutex m_mutex;
    QList<SubtitleCue> m_waiting; ///< Read but not handed over; guarded by the mutex.
    std::unique_ptr<QThread> m_thread;
};
