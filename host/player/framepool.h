#pragma once

#include "media/videoreader.h"
#include "player/kxglvideoplayer.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

/// Makes the frames of a script from a position on, in their order, several at once, as a script engine
/// prefetches them. Each thread has a reader of its own and makes a stretch of frames at a time; since a
/// script's frames are the same pictures whichever reader makes them, the stretches join up seamlessly. It
/// keeps at most one stretch for each thread besides the one being taken, so what it holds is bounded.
///
/// start, stop, next and holdsFirst are one thread's; interrupt may come from any.
class KXMPLAYER_EXPORT FramePool
{
public:
    using Time = std::chrono::milliseconds;
    /// Takes a frame to the surfaces, with a scaler of the thread's own.
    using Prepare = std::function<PreviewFrame(PictureFilter& scaler, const VideoFrame& frame)>;

    /// Each thread opens its reader of the plan when it first has a stretch to make.
    FramePool(PlaybackPlan plan, int threads, Prepare prepare);
    ~FramePool();

    bool isRunning() const { return m_running; }
    /// Makes the frames from that time on, a stretch of that length at a time. The first stretch is made
    /// by first, whose next frame is the first of them, so that playing on costs no seek. It is lent until
    /// holdsFirst turns false.
    void start(VideoReader& first, Time from, Time stretch);
    /// At most the stretches that a pool of that many threads holds.
    static int mostStretches(int threads) { return threads + 1; }
    /// Gives up whatever is under way, as soon as the readers can. Whoever lent the first reader makes it
    /// give up too, through the flag that it was opened with.
    void stop();
    bool holdsFirst() const;
    /// The next frame in order, once it is made; one without a picture at the end, and none when
    /// interrupted.
    std::optional<PreviewFrame> next();
    /// Lets the waiting next return now; the pool goes on. Cleared by start.
    void interrupt();

private:
    struct Stretch
    {
        qint64 number = 0;
        std::deque<PreviewFrame> frames;
        bool done = false;
        bool last = false; ///< The source ends in it.
    };

    /// The reader of a thread, and where it was left.
    struct Maker
    {
        std::unique_ptr<VideoReader> reader;
        PictureFilter scaler;
        std::optional<Time> end;
        VideoFrame ahead; ///< The first frame after the end.
    };

    void work();
    void make(Maker& maker, qint64 number, quint64 generation, std::unique_lock<std::mutex>& lock);
    Time startOf(qint64 number) const;
    Stretch* stretchOf(qint64 number);

    const PlaybackPlan m_plan;
    const int m_threadCount;
    const Prepare m_prepare;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_running = false;
    bool m_quit = false;
    bool m_interrupted = false;
    quint64 m_generation = 0;
    int m_busy = 0;
    Time m_from{};
    Time m_stretch{};
    VideoReader* m_first = nullptr; ///< Until its stretch is made.
    bool m_firstBusy = false;
    qint64 m_nextNumber = 0;    ///< Of the stretch to make next.
    qint64 m_consumed = 0;      ///< Stretches whose frames have all been taken.
    std::deque<Stretch> m_made; ///< From the one being taken on.
    bool m_endClaimed = false;  ///< No stretch beyond the one that ends the source.
    std::atomic_bool m_cancelled = false;
    std::vector<std::thread> m_threads;
};
