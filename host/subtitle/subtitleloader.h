#pragma once

#include "subtitle/attachedfonts.h"
#include "subtitle/export.h"
#include "subtitle/subtitlecue.h"

#include <QMutex>
#include <QThread>

#include <atomic>

/// Reads a track of text or of pictures in the background. A stream's cues lie scattered over the whole
/// film, so they are handed over as they are found. What cannot be read gives no signal.
class KXMSUBTITLE_EXPORT SubtitleLoader : public QObject
{
    Q_OBJECT

public:
    /// Starts at once. The signals come from the event loop of the creating thread.
    explicit SubtitleLoader(const SubtitleSource& source);
    /// Breaks the reading off.
    ~SubtitleLoader() override;

signals:
    /// Comes first, with the track's own styles and the fonts that its file carries for them.
    void headerRead(const QByteArray& header, const QList<AttachedFont>& fonts);
    void cuesRead(const QList<SubtitleCue>& cues);
    /// Of a track of pictures, which has no header.
    void picturesRead(const QList<SubtitlePicture>& pictures);
    /// Comes after the last cues or pictures, once the whole track is read.
    void trackRead();

private:
    void read(const SubtitleSource& source);
    template <typename Decoder, typename Item>
    void readAll(Decoder& decoder, QList<Item>& waiting, void (SubtitleLoader::*signal)(const QList<Item>&));

    std::atomic_bool m_cancelled = false;
    QMutex m_mutex;
    // Read but not handed over; guarded by the mutex.
    QList<SubtitleCue> m_waitingCues;
    QList<SubtitlePicture> m_waitingPictures;
    std::unique_ptr<QThread> m_thread;
};
