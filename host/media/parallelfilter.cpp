/*
 * Keeps each frame in a Job that is shared between two queues: m_jobs holds the order for the
 * caller, m_waiting feeds the workers. Whichever worker finishes first, take waits for the front
 * of m_jobs, so results leave in the order given. The mutex guards m_waiting, m_quit and a job's
 * result; m_jobs belongs to the caller alone and needs no lock.
 */
#include "media/parallelfilter.h"

ParallelFilter::ParallelFilter(QString filters, int threads, int threadsForOneFrame)
    : m_filters(std::move(filters))
    , m_threadCount(m_filters.isEmpty() ? 1 : std::max(threads, 1))
    , m_ownFilter(threadsForOneFrame)
{
    // An empty m_threads is what give and take later go by to filter on the caller's thread.
    if (m_threadCount == 1)
        return;
    m_threads.reserve(m_threadCount);
    for (int i = 0; i < m_threadCount; ++i)
        m_threads.emplace_back([this] { work(); });
}

ParallelFilter::~ParallelFilter()
{
    {
        // Set under the lock, so that a worker about to sleep cannot miss the notification. Jobs
        // still waiting are abandoned, but one under way is finished before join returns.
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_given.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void ParallelFilter::give(const VideoFrame& frame, const QString& filters)
{
    auto job = std::make_shared<Job>();
    job->frame = frame;
    job->filters = filters;
    m_jobs.push_back(job);
    // No worker sees such a job; take handles it by itself.
    if (m_threads.empty() || job->filters.isEmpty())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(job));
    }
    m_given.notify_one();
}

VideoFrame ParallelFilter::take()
{
    const std::shared_ptr<Job> job = m_jobs.front();
    m_jobs.pop_front();
    if (job->filters.isEmpty())
        return job->frame;
    if (m_threads.empty())
        return m_ownFilter.apply(job->frame, job->filters);

    std::unique_lock lock(m_mutex);
    // A later job that is done first also wakes this wait, and the condition sends it back to
    // sleep.
    m_made.wait(lock, [&job] { return job->done; });
    return job->made;
}

void ParallelFilter::clear()
{
    // A worker in the middle of a job holds its own reference, so the job outlives both queues.
    m_jobs.clear();
    const std::lock_guard lock(m_mutex);
    m_waiting.clear();
}

void ParallelFilter::work()
{
    // Single-threaded: the threads of the pool are the filter's threads.
    PictureFilter filter(1);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_given.wait(lock, [this] { return m_quit || !m_waiting.empty(); });
        if (m_quit)
            return;
        const std::shared_ptr<Job> job = std::move(m_waiting.front());
        m_waiting.pop_front();
        lock.unlock();
        // Runs unlocked so that workers filter side by side. The job has left m_waiting, so no
        // other worker can take it, and the caller reads only its result, once done is set. Moving
        // the frame out lets go of the job's hold on the source picture.
        VideoFrame made = filter.apply(std::exchange(job->frame, {}), job->filters);
        lock.lock();
        job->made = std::move(made);
        job->done = true;
        m_made.notify_all();
    }
}
