#pragma once

#include "media/videoreader.h"
#include "player/kxglvideoplayer.h"
#include "player/previewcellinfo.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QQueue>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <deque>

class FramePool;
class ParallelFilter;

/// Opens, decodes and scales a source on a thread of its own, a few frames ahead, and hands each frame to
/// all of its surfaces. It has no clock: frames are shown when the owner says so.
///
/// All functions and signals are the user-interface thread's, and no function waits for the source.
/// Requests that pile up are merged into the newest. The one under way is finished and its picture shown,
/// so that a dragged slider is followed by pictures.
class KXMPLAYER_EXPORT KxmDataReceiverThread : public QThread
{
    Q_OBJECT

public:
    using Time = std::chrono::milliseconds;

    explicit KxmDataReceiverThread(QObject* parent = nullptr);
    ~KxmDataReceiverThread() override;

    /// A surface that is added shows at once what the others do. Surfaces are not owned.
    void addPlayer(KxGlVideoPlayer* player);
    void removePlayer(KxGlVideoPlayer* player);
    bool hasPlayer(const KxGlVideoPlayer* player) const { return m_players.contains(player); }

    /// The size that the following pictures stand for; an empty one for the source's own.
    void setSourceSize(const QSize& size) { m_sourceSize = size; }

    /// Both end in settled or failed, unless another request follows.
    void open(const PreviewCellInfo& source);
    void seek(Time position);
    /// Gives up whatever is under way.
    void close();
    void clearPlayers() { showMessage({}); }

    /// Whether the picture of the newest request is on the surfaces.
    bool isSettled() const { return m_settledSerial == m_nextRequest.serial; }
    /// None while no frame is ready.
    std::optional<Time> nextFrameTime() const;
    /// False when no frame is ready; unless that is the end, frameReady follows.
    bool showNextFrame();
    bool atEnd() const;

signals:
    void settled(const VideoReader::Format& format, const std::optional<SoundSource>& sound);
    /// The surfaces show the reason.
    void failed();
    /// A frame, or the end, has come when none was ready.
    void frameReady();
    /// The source's index is done, and its length or rate are final, after a settled whose format was not.
    void formatChanged(const VideoReader::Format& format);
    /// How far the index of the source has been read, from 0 to 1; none once it is done.
    void sourceProgressed(std::optional<double> progress);

protected:
    void run() override;

private:
    struct Request
    {
        quint64 serial = 0;
        std::optional<PreviewCellInfo> source; ///< To be opened first. One without a location closes.
        Time position{};
    };

    /// What the thread keeps for itself.
    struct Decoding
    {
        std::unique_ptr<VideoReader> reader;
        std::optional<SoundSource> sound;
        QSize sourceSize;
        QString error;
        /// On threads, since it keeps its graph from frame to frame and a 4K frame takes long on one.
        PictureFilter scaler{0};
        /// Beyond full HD, scaling a frame to the surface takes about as long as the reader takes to make the
        /// next, so while it plays several are scaled at once, each on one thread, and leave in their order.
        std::unique_ptr<ParallelFilter> surfaceWork;
        std::deque<VideoFrame> beingScaled; ///< Given to it, the oldest first.
        int scalingAhead = 0;               ///< How many may be under way; grows as play goes on.
        bool readerEnded = false;           ///< The reader has no frame after those.
        /// For a script, which it pays to make ahead on several threads once it plays. The pool is declared
        /// after the reader that it borrows, so that it goes first.
        std::optional<PlaybackPlan> plan;
        std::unique_ptr<FramePool> pool;
        int framesSinceSeek = 0;
        Time lastTime{};
        PreviewFrame lastFrame;
        quint64 openingSerial = 0;
        bool growing = false; ///< Its index is still being read.
        QElapsedTimer followed;
    };

    struct Answer
    {
        quint64 serial = 0;
        PreviewFrame frame;
        VideoReader::Format format;
        std::optional<SoundSource> sound;
        QString error;
    };

    void submit();
    void receive(const Answer& answer);
    void showFrame(const PreviewFrame& frame);
    void showMessage(const QString& message);

    void openSource(Decoding& decoding, const PreviewCellInfo& source);
    void serve(Decoding& decoding, const Request& request);
    void decodeAhead(Decoding& decoding);
    PreviewFrame prepare(PictureFilter& scaler, const VideoFrame& frame, const QSize& sourceSize);
    PreviewFrame prepareAhead(Decoding& decoding, const QSize& pixelSize);
    void forgetAhead(Decoding& decoding);
    QSize surfacePixelSize() const;
    void stopPool(Decoding& decoding);
    void followSource(Decoding& decoding);
    void setPool(FramePool* pool);

    // The user-interface thread's.
    QList<QPointer<KxGlVideoPlayer>> m_players;
    QSize m_sourceSize;
    PreviewFrame m_shownFrame;
    QString m_shownMessage;
    Request m_nextRequest;
    QTimer m_submitTimer;
    quint64 m_settledSerial = 0;
    quint64 m_closedSerial = 0;
    quint64 m_openingSerial = 0;

    // Shared, under the mutex.
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    std::optional<Request> m_request;
    QQueue<PreviewFrame> m_queue;
    QSize m_pixelSize;
    bool m_ended = true;
    bool m_quit = false;
    FramePool* m_pool = nullptr; ///< Interrupted by every request.
    std::atomic_bool m_cancelled = false;
};
