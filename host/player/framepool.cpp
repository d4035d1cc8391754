/*
 * Cuts a plan's frames into numbered stretches of time, which worker threads decode side by side
 * and next hands out in order. Under the mutex a thread claims a number and queues an empty
 * stretch; it then decodes unlocked and appends each frame, so next can take frames before their
 * stretch is complete. One condition variable serves every wait, hence notify_all throughout. stop
 * raises the generation, and what was made under an older one is dropped.
 */
#include "player/framepool.h"

using namespace std::chrono_literals;

FramePool::FramePool(PlaybackPlan plan, int threads, Prepare prepare)
    : m_plan(std::move(plan))
    , m_threadCount(std::max(threads, 1))
    , m_prepare(std::move(prepare))
{
    // m_threads is the last member, so all that the threads use exists by now; they sleep until
    // start.
    for (int index = 0; index < m_threadCount; ++index)
        m_threads.emplace_back([this] { work(); });
}

FramePool::~FramePool()
{
    stop();
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void FramePool::start(VideoReader& first, Time from, Time stretch)
{
    stop();
    {
        const std::lock_guard lock(m_mutex);
        m_running = true;
        m_interrupted = false;
        m_from = from;
        // With a length of 0 each stretch would end where it starts, and no frame would fit in
        // one.
        m_stretch = std::max(stretch, 1ms);
        m_first = &first;
        m_nextNumber = 0;
        m_consumed = 0;
        m_endClaimed = false;
    }
    m_changed.notify_all();
}

void FramePool::stop()
{
    std::unique_lock lock(m_mutex);
    if (!m_running)
        return;
    m_running = false;
    ++m_generation;
    m_cancelled = true;
    m_changed.notify_all();
    // The flag stays up until the last busy thread is back; lowered earlier, a reader could miss
    // it and go on decoding.
    m_changed.wait(lock, [this] { return m_busy == 0; });
    m_cancelled = false;
    m_first = nullptr;
    m_made.clear();
}

bool FramePool::holdsFirst() const
{
    const std::lock_guard lock(m_mutex);
    return m_first || m_firstBusy;
}

std::optional<PreviewFrame> FramePool::next()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_interrupted || !m_running)
            return std::nullopt;
        if (Stretch* stretch = stretchOf(m_consumed)) {
            if (!stretch->frames.empty()) {
                PreviewFrame frame = std::move(stretch->frames.front());
                stretch->frames.pop_front();
                return frame;
            }
            if (stretch->done) {
                const bool last = stretch->last;
                m_made.pop_front();
                ++m_consumed;
                // Room for another stretch.
                m_changed.notify_all();
                // No stretch is claimed once the end is found, so another next without a start may
                // wait until interrupt.
                if (last)
                    return PreviewFrame();
                continue;
            }
        }
        m_changed.wait(lock);
    }
}

void FramePool::interrupt()
{
    {
        const std::lock_guard lock(m_mutex);
        m_interrupted = true;
    }
    m_changed.notify_all();
}

void FramePool::work()
{
    Maker maker;
    std::unique_lock lock(m_mutex);
    for (;;) {
        // With 3 threads and m_consumed at 5, numbers 5 to 8 may be claimed.
        m_changed.wait(lock, [this] {
            // Each thread makes one while the one before is being taken.
            return m_quit
                   || (m_running && !m_endClaimed
                       && m_nextNumber < m_consumed + mostStretches(m_threadCount));
        });
        if (m_quit)
            return;
        const qint64 number = m_nextNumber++;
        m_made.push_back(Stretch{.number = number, .frames = {}});
        ++m_busy;
        make(maker, number, m_generation, lock);
        --m_busy;
        m_changed.notify_all();
    }
}

void FramePool::make(Maker& maker, qint64 number, quint64 generation, std::unique_lock<std::mutex>& lock)
{
    const Time start = startOf(number);
    const Time end = startOf(number + 1);
    // Taken and marked busy under the same lock, so holdsFirst sees no gap between the two.
    VideoReader* const first = number == 0 ? std::exchange(m_first, nullptr) : nullptr;
    if (first)
        m_firstBusy = true;
    lock.unlock();

    VideoFrame frame;
    VideoReader* reader = first;
    if (first) {
        frame = first->next();
    } else {
        if (!maker.reader) {
            maker.reader = VideoReader::open(m_plan, nullptr, &m_cancelled);
            maker.end.reset();
        }
        reader = maker.reader.get();
        // This thread's last stretch ended where this one begins, so the frame it read past that
        // end comes first, without a seek.
        if (reader && maker.end == start)
            frame = std::exchange(maker.ahead, {});
        else if (reader)
            frame = reader->frameAt(start);
        maker.end.reset();
    }
    // A reader that seeks finds the frame on show at the start, which may belong to the stretch before.
    while (frame && frame.time() < start)
        frame = reader->next();

    bool given = true;
    while (frame && frame.time() < end) {
        PreviewFrame made = m_prepare(maker.scaler, frame);
        lock.lock();
        // stop may have come while the lock was free, which makes this frame stale.
        given = generation == m_generation;
        if (given)
            stretchOf(number)->frames.push_back(std::move(made));
        lock.unlock();
        m_changed.notify_all();
        if (!given)
            break;
        frame = reader->next();
    }

    lock.lock();
    if (first)
        m_firstBusy = false;
    // Checked before the end is judged: a cancelled reader may return no frame, which would pass
    // for the end of the source.
    if (!given || generation != m_generation)
        return;
    Stretch& stretch = *stretchOf(number);
    stretch.done = true;
    // A reader that cannot be opened here ends the frames rather than leave a gap in them.
    stretch.last = !frame;
    m_endClaimed = m_endClaimed || stretch.last;
    if (!first && frame) {
        maker.end = end;
        maker.ahead = frame;
    }
}

FramePool::Time FramePool::startOf(qint64 number) const
{
    // The first reader goes on where it is, while the others seek; the first stretch lasts about as long.
    const Time first = m_stretch / 4;
    // From 1000 ms with stretches of 400 ms, the starts are 1000, 1100, 1500 and 1900.
    return number == 0 ? m_from : Time(m_from + first + (number - 1) * m_stretch);
}

FramePool::Stretch* FramePool::stretchOf(qint64 number)
{
    // m_made begins with stretch m_consumed: with 5 consumed, number 7 is at place 2. The caller
    // holds the lock.
    const qint64 place = number - m_consumed;
    return place >= 0 && place < qint64(m_made.size()) ? &m_made[size_t(place)] : nullptr;
}
