#include "player/kxmdatareceiverthread.h"

#include "effectdata/sourceinfo.h"
#include "media/parallelfilter.h"
#include "player/framepool.h"
#include "script/avsreader.h"

#include <QCoreApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace std::chrono_literals;

namespace {

constexpr int kQueueLength = 4;
/// How often the reading of a source's index is looked at, which is often enough for a line of progress.
constexpr auto kFollowInterval = 250ms;
/// Long enough that the seek with which a reader of the pool starts it costs little beside its frames.
constexpr auto kPoolStretch = 1s;
/// What the pool may hold of made frames. At 4K, stretches are shorter for it.
constexpr qint64 kPoolBytes = qint64(1) << 30;
constexpr qint64 kFewestStretchFrames = 8;

/// For a pool that holds frames like that one.
std::chrono::milliseconds poolStretch(const PreviewFrame& frame, double frameRate, int threads)
{
    const qint64 bytes = frame.decoded.bytes() + frame.scaled.bytes();
    if (bytes <= 0 || frameRate <= 0)
        return kPoolStretch;
    const qint64 frames =
        std::max(kPoolBytes / bytes / FramePool::mostStretches(threads), kFewestStretchFrames);
    return std::min<std::chrono::milliseconds>(
        kPoolStretch, std::chrono::milliseconds(qRound64(frames * 1000 / frameRate)));
}

/// Each reader of the pool decodes on several threads of its own, and a machine that has room for fewer
/// than two is better off with the one reader.
int poolThreads()
{
    constexpr int kThreadsForEachReader = 4;
    constexpr int kMostReaders = 4;
    const int readers = std::min(QThread::idealThreadCount() / kThreadsForEachReader, kMostReaders);
    return readers >= 2 ? readers : 0;
}

/// Each reader of the pool has a decoder of its own, with its frames. Beyond full HD the readers and what
/// the pool may hold of their frames came to gigabytes, and made a 4K script play no faster.
bool fitsPool(const QSize& size)
{
    return !isBeyondFullHd(size);
}

/// Scaling a 4K frame to the surface takes about 2 ms on one thread, longer than the reader takes for the
/// next one. Four keep up with it, and each more holds a frame more. On a machine with room for one, a frame
/// is scaled on several as before.
int surfaceThreads()
{
    constexpr int kMostThreads = 4;
    return std::clamp(QThread::idealThreadCount() / 2, 1, kMostThreads);
}

/// glibc keeps the memory of freed pictures resident, and each source puts its own in slightly other places.
void releaseMemoryOfLastSource()
{
#ifdef __GLIBC__
    // By then its pictures have left the surfaces too.
    constexpr auto kDelay = 500ms;
    QTimer::singleShot(kDelay, QCoreApplication::instance(), [] { malloc_trim(0); });
#endif
}

/// What is to be played for a location. None on failure, with one plain line in error.
std::optional<PlaybackPlan> planFor(const QString& url, QString* error, const std::atomic_bool* cancelled)
{
    return Avs::isScript(url) ? Avs::readScript(url, error, cancelled) : PlaybackPlan::ofFile(url);
}

} // namespace

KxmDataReceiverThread::KxmDataReceiverThread(QObject* parent)
    : QThread(parent)
{
    m_submitTimer.setSingleShot(true);
    connect(&m_submitTimer, &QTimer::timeout, this, &KxmDataReceiverThread::submit);
}

KxmDataReceiverThread::~KxmDataReceiverThread()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_quit = true;
        m_cancelled = true;
        if (m_pool)
            m_pool->interrupt();
    }
    m_wake.wakeOne();
    wait();
    releaseMemoryOfLastSource();
}

void KxmDataReceiverThread::addPlayer(KxGlVideoPlayer* player)
{
    if (!player || hasPlayer(player))
        return;
    m_players.append(player);
    if (m_shownFrame.decoded)
        player->showFrame(m_shownFrame);
    else
        player->showMessage(m_shownMessage);
}

void KxmDataReceiverThread::removePlayer(KxGlVideoPlayer* player)
{
    if (player && m_players.removeOne(player))
        player->showMessage({});
}

void KxmDataReceiverThread::open(const PreviewCellInfo& source)
{
    m_nextRequest.source = source;
    seek({});
    m_openingSerial = m_nextRequest.serial;
    releaseMemoryOfLastSource();
}

void KxmDataReceiverThread::seek(Time position)
{
    m_nextRequest.position = position;
    ++m_nextRequest.serial;
    // Not at once: a seek that follows an opening is to be part of it, or the first frame would flash by.
    m_submitTimer.start();
}

void KxmDataReceiverThread::close()
{
    open({});
    m_closedSerial = m_settledSerial = m_nextRequest.serial;
    submit();
}

std::optional<KxmDataReceiverThread::Time> KxmDataReceiverThread::nextFrameTime() const
{
    const QMutexLocker lock(&m_mutex);
    return !isSettled() || m_queue.isEmpty() ? std::nullopt : std::optional(m_queue.head().decoded.time());
}

bool KxmDataReceiverThread::showNextFrame()
{
    QMutexLocker lock(&m_mutex);
    if (!isSettled() || m_queue.isEmpty())
        return false;
    const PreviewFrame frame = m_queue.dequeue();
    lock.unlock();
    m_wake.wakeOne();
    showFrame(frame);
    return true;
}

bool KxmDataReceiverThread::atEnd() const
{
    const QMutexLocker lock(&m_mutex);
    return isSettled() && m_ended && m_queue.isEmpty();
}

void KxmDataReceiverThread::submit()
{
    m_submitTimer.stop();
    Request request = m_nextRequest;
    m_nextRequest.source.reset();
    {
        const QMutexLocker lock(&m_mutex);
        if (m_request && !request.source)
            request.source = m_request->source;
        m_request = request;
        m_queue.clear();
        if (request.serial == m_closedSerial)
            m_cancelled = true;
        if (m_pool)
            m_pool->interrupt();
    }
    m_wake.wakeOne();
    start();
}

void KxmDataReceiverThread::receive(const Answer& answer)
{
    if (answer.serial <= m_closedSerial)
        return;
    if (answer.frame.decoded)
        showFrame(answer.frame);
    if (answer.serial != m_nextRequest.serial)
        return;

    m_settledSerial = answer.serial;
    if (answer.frame.decoded) {
        emit settled(answer.format, answer.sound);
    } else {
        showMessage(answer.error);
        emit failed();
    }
}

void KxmDataReceiverThread::showFrame(const PreviewFrame& frame)
{
    m_shownFrame = frame;
    if (!m_sourceSize.isEmpty())
        m_shownFrame.sourceSize = m_sourceSize;
    m_players.removeAll(nullptr);
    for (KxGlVideoPlayer* player : std::as_const(m_players))
        player->showFrame(m_shownFrame);

    const QSize pixelSize = m_players.isEmpty() ? QSize() : m_players.first()->pixelSize();
    const QMutexLocker lock(&m_mutex);
    m_pixelSize = pixelSize;
}

void KxmDataReceiverThread::showMessage(const QString& message)
{
    m_shownFrame = {};
    m_shownMessage = message;
    m_players.removeAll(nullptr);
    for (KxGlVideoPlayer* player : std::as_const(m_players))
        player->showMessage(message);
}

void KxmDataReceiverThread::run()
{
    Decoding decoding;
    for (;;) {
        QMutexLocker lock(&m_mutex);
        while (!m_quit && !m_request && (m_ended || m_queue.size() >= kQueueLength)) {
            if (!decoding.growing) {
                m_wake.wait(&m_mutex);
            } else if (!m_wake.wait(&m_mutex, kFollowInterval)) {
                lock.unlock();
                followSource(decoding);
                lock.relock();
            }
        }
        if (m_quit) {
            m_pool = nullptr;
            return;
        }
        const std::optional<Request> request = std::exchange(m_request, std::nullopt);
        if (request)
            m_cancelled = false;
        lock.unlock();

        if (request) {
            serve(decoding, *request);
        } else {
            followSource(decoding);
            decodeAhead(decoding);
        }
    }
}

void KxmDataReceiverThread::openSource(Decoding& decoding, const PreviewCellInfo& source)
{
    setPool(nullptr);
    decoding.pool.reset();
    decoding.plan.reset();
    decoding.reader.reset();
    decoding.growing = false;
    const std::optional<PlaybackPlan> plan = planFor(source.url, &decoding.error, &m_cancelled);
    if (plan)
        decoding.reader = VideoReader::open(*plan, &decoding.error, &m_cancelled);
    if (!decoding.reader)
        return;

    const VideoReader::Format& format = decoding.reader->format();
    const bool hasOwnRatio = source.displayAspectRatio > 0 && std::isfinite(source.displayAspectRatio);
    decoding.sourceSize =
        displaySize(format.size, hasOwnRatio ? source.displayAspectRatio : format.displayAspectRatio);
    decoding.sound = plan->sound;
    decoding.error = tr("The video cannot be played.");
    decoding.growing = !format.final;
    decoding.followed.invalidate();

    if (plan->graph && poolThreads() > 0 && fitsPool(format.size))
        decoding.plan = plan;
}

void KxmDataReceiverThread::serve(Decoding& decoding, const Request& request)
{
    stopPool(decoding);
    forgetAhead(decoding);
    if (request.source) {
        decoding.openingSerial = request.serial;
        openSource(decoding, *request.source);
    }

    Answer answer;
    answer.serial = request.serial;
    answer.error = decoding.error;
    if (decoding.reader) {
        answer.frame =
            prepare(decoding.scaler, decoding.reader->frameAt(request.position), decoding.sourceSize);
        decoding.framesSinceSeek = 0;
        decoding.lastTime = answer.frame.decoded ? answer.frame.decoded.time() : Time();
        answer.format = decoding.reader->format();
        answer.sound = decoding.sound;
    }
    {
        const QMutexLocker lock(&m_mutex);
        m_ended = !answer.frame.decoded;
    }
    QMetaObject::invokeMethod(
        this, [this, answer] { receive(answer); }, Qt::QueuedConnection);
}

void KxmDataReceiverThread::decodeAhead(Decoding& decoding)
{
    PreviewFrame frame;
    // The pool starts once the queue has been filled, so that a seek while paused costs what it did.
    if (decoding.plan && decoding.framesSinceSeek >= kQueueLength) {
        // Only a script that plays has its threads.
        if (!decoding.pool) {
            const QSize sourceSize = decoding.sourceSize;
            decoding.pool = std::make_unique<FramePool>(
                *decoding.plan, poolThreads(),
                [this, sourceSize](PictureFilter& scaler, const VideoFrame& frame) {
                    return prepare(scaler, frame, sourceSize);
                });
            setPool(decoding.pool.get());
        }
        FramePool* const pool = decoding.pool.get();
        if (!pool->isRunning()) {
            pool->start(*decoding.reader, decoding.lastTime + 1ms,
                        poolStretch(decoding.lastFrame, decoding.reader->format().frameRate, poolThreads()));
        }
        std::optional<PreviewFrame> made = pool->next();
        if (!made)
            return;
        frame = std::move(*made);
    } else if (const QSize pixelSize = surfacePixelSize();
               !decoding.beingScaled.empty()
               || (isBeyondFullHd(decoding.reader->format().size) && !pixelSize.isEmpty())) {
        frame = prepareAhead(decoding, pixelSize);
    } else {
        frame = prepare(decoding.scaler, decoding.reader->next(), decoding.sourceSize);
    }
    if (frame.decoded) {
        ++decoding.framesSinceSeek;
        decoding.lastTime = frame.decoded.time();
        decoding.lastFrame = frame;
    }

    const QMutexLocker lock(&m_mutex);
    if (m_request)
        return;
    if (m_queue.isEmpty())
        QMetaObject::invokeMethod(this, &KxmDataReceiverThread::frameReady, Qt::QueuedConnection);
    if (frame.decoded)
        m_queue.enqueue(frame);
    else
        m_ended = true;
}

PreviewFrame KxmDataReceiverThread::prepare(PictureFilter& scaler, const VideoFrame& frame,
                                            const QSize& sourceSize)
{
    const QSize pixelSize = surfacePixelSize();
    return {frame, pixelSize.isEmpty() ? VideoFrame() : scaler.scaled(frame, pixelSize), sourceSize};
}

PreviewFrame KxmDataReceiverThread::prepareAhead(Decoding& decoding, const QSize& pixelSize)
{
    const QString scaling = PictureFilter::scaling(pixelSize);
    if (!decoding.surfaceWork)
        decoding.surfaceWork = std::make_unique<ParallelFilter>(scaling, surfaceThreads(), 0);
    ParallelFilter& work = *decoding.surfaceWork;
    // Right after a seek, the first frame is wanted now rather than several soon. Without a surface, what is
    // under way comes out, and the frames after it are made as they are without one.
    decoding.scalingAhead = std::min(decoding.scalingAhead + 1, work.threads());
    while (!decoding.readerEnded && !pixelSize.isEmpty() && work.pending() < decoding.scalingAhead) {
        const VideoFrame next = decoding.reader->next();
        if (!next) {
            decoding.readerEnded = true;
            break;
        }
        work.give(next, scaling);
        decoding.beingScaled.push_back(next);
    }
    if (decoding.beingScaled.empty())
        return {};
    PreviewFrame frame{decoding.beingScaled.front(), work.take(), decoding.sourceSize};
    decoding.beingScaled.pop_front();
    return frame;
}

void KxmDataReceiverThread::forgetAhead(Decoding& decoding)
{
    if (decoding.surfaceWork)
        decoding.surfaceWork->clear();
    decoding.beingScaled.clear();
    decoding.scalingAhead = 0;
    decoding.readerEnded = false;
}

QSize KxmDataReceiverThread::surfacePixelSize() const
{
    const QMutexLocker lock(&m_mutex);
    return m_pixelSize;
}

void KxmDataReceiverThread::stopPool(Decoding& decoding)
{
    if (!decoding.pool || !decoding.pool->isRunning())
        return;
    // The reader that the pool borrowed heeds the thread's own flag.
    const bool borrowed = decoding.pool->holdsFirst();
    if (borrowed)
        m_cancelled = true;
    decoding.pool->stop();
    const QMutexLocker lock(&m_mutex);
    if (borrowed && !m_request)
        m_cancelled = false;
}

void KxmDataReceiverThread::followSource(Decoding& decoding)
{
    // The pool's first stretch is made with the reader.
    if (!decoding.growing || !decoding.reader || (decoding.pool && decoding.pool->holdsFirst())
        || (decoding.followed.isValid() && decoding.followed.elapsed() < kFollowInterval.count())) {
        return;
    }
    decoding.followed.start();
    const std::optional<double> progress = decoding.reader->sourceProgress();
    const bool changed = decoding.reader->refreshFormat();
    const VideoReader::Format format = decoding.reader->format();
    decoding.growing = !format.final;
    const quint64 serial = decoding.openingSerial;
    QMetaObject::invokeMethod(
        this,
        [this, serial, changed, format, progress] {
            if (serial < m_openingSerial)
                return;
            if (changed)
                emit formatChanged(format);
            emit sourceProgressed(format.final ? std::nullopt : progress);
        },
        Qt::QueuedConnection);
}

void KxmDataReceiverThread::setPool(FramePool* pool)
{
    const QMutexLocker lock(&m_mutex);
    m_pool = pool;
}
