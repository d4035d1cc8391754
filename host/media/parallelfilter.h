#pragma once

#include "media/picturefilter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

/// Runs frames through filters that give one frame for each, several frames at once, and gives them back
/// in the order in which they came: a frame's work that needs no other frame is shared out among threads,
/// each with a graph of its own, as a script engine makes the frames ahead. With one thread, or no filters,
/// the frames are filtered when they are taken, on the caller's thread, by a filter with the threads that
/// are given for one frame.
///
/// For one thread at a time, besides its own.
class KXMMEDIA_EXPORT ParallelFilter
{
public:
    ParallelFilter(QString filters, int threads, int threadsForOneFrame);
    ~ParallelFilter();

    /// How many frames it pays to give before the first is taken.
    int threads() const { return m_threadCount; }
    /// Given and not yet taken.
    int pending() const { return int(m_jobs.size()); }

    void give(const VideoFrame& frame) { give(frame, m_filters); }
    /// Through other filters than its own, such as those of a surface that has changed its size.
    void give(const VideoFrame& frame, const QString& filters);
    /// The oldest frame given, filtered; null where the filters fail. Waits for it, if need be. Only while
    /// pending is more than 0.
    VideoFrame take();
    /// Forgets every frame given; those under way are finished and dropped.
    void clear();

private:
    struct Job
    {
        VideoFrame frame;
        QString filters;
        VideoFrame made;
        bool done = false;
    };

    void work();

    const QString m_filters;
    const int m_threadCount;
    PictureFilter m_ownFilter; ///< For the caller's thread.

    std::deque<std::shared_ptr<Job>> m_jobs; ///< The caller's, in the order given.
    std::mutex m_mutex;
    std::condition_variable m_given;
    std::condition_variable m_made;
    std::deque<std::shared_ptr<Job>> m_waiting; ///< Not yet started.
    bool m_quit = false;
    std::vector<std::thread> m_threads;
};
