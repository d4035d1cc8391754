/*
 * Keeps the picture and the sound of a preview on one time line. While it plays, m_origin holds
 * the moment at which position 0 was due, and each tick shows the frames that are due by it and
 * sets the timer for the next. Opening and seeking only ask m_frames for work; onSettled reports
 * back and starts the clock if the state is Playing by then. Measured sound origins move m_origin
 * through followSound, and stopClock clears it, so that a tick that comes late does nothing.
 */
#include "player/playback.h"

using namespace std::chrono_literals;

namespace {

/// The position moves on at least this often, also in a video of few frames.
constexpr auto kLongestTick = 100ms;
/// Less than this between picture and sound goes unnoticed, and following it would make the picture judder.
constexpr auto kSoundTolerance = 25ms;
/// When the pictures come later than this, the machine cannot keep up and the clock waits for them.
constexpr auto kLongestLag = 500ms;

// 25 frames a second give 40 ms, 29.97 give 33; an unknown rate gives 0 rather than a division by
// zero.
Playback::Time frameDuration(double frameRate)
{
    return Playback::Time(frameRate > 0.01 ? qRound(1000 / frameRate) : 0);
}

} // namespace

Playback::Playback()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Playback::tick);
    connect(&m_frames, &KxmDataReceiverThread::frameReady, this, &Playback::tick);
    connect(&m_frames, &KxmDataReceiverThread::settled, this, &Playback::onSettled);
    connect(&m_frames, &KxmDataReceiverThread::failed, this, &Playback::forgetSource);
    connect(&m_frames, &KxmDataReceiverThread::formatChanged, this, &Playback::onFormatChanged);
    connect(&m_frames, &KxmDataReceiverThread::sourceProgressed, this, &Playback::onSourceProgressed);
    connect(&m_sound, &SoundPlayer::originMeasured, this, &Playback::followSound);
}

void Playback::open(const PreviewCellInfo& source)
{
    stopClock();
    m_sound.close();
    m_frames.open(source);
    m_sourceProgress.reset();
    m_state = State::Stopped;
    m_position = {};
    emit changed();
}

void Playback::close()
{
    m_frames.close();
    forgetSource();
}

void Playback::play()
{
    if (m_state == State::Closed || m_state == State::Playing)
        return;
    m_state = State::Playing;
    // Before the source has settled only the state changes; onSettled then starts the clock.
    if (m_frames.isSettled())
        startClock();
    emit changed();
}

void Playback::pause()
{
    if (m_state != State::Playing)
        return;
    stopClock();
    m_state = State::Paused;
    emit changed();
}

void Playback::stop()
{
    if (m_state == State::Closed)
        return;
    // Set before the seek, or onSettled would find Playing and start the clock again.
    m_state = State::Stopped;
    seek({});
}

void Playback::seek(Time position)
{
    if (m_state == State::Closed)
        return;
    // The state is kept, so a seek during play goes on from the new position once onSettled comes.
    stopClock();
    m_position = std::max(position, 0ms);
    m_frames.seek(m_position);
    emit changed();
}

void Playback::onSettled(const VideoReader::Format& format, const std::optional<SoundSource>& sound)
{
    m_format = format;
    m_soundSource = sound;
    if (format.final)
        m_sourceProgress.reset();
    else
        m_sourceProgress = m_sourceProgress.value_or(0);
    if (duration() > 0ms)
        m_position = std::min(m_position, duration());
    // Has to go back too after a seek backwards, since tick only ever raises it.
    m_shownTime = m_position;
    if (m_state == State::Playing)
        startClock();
    emit changed();
}

void Playback::onFormatChanged(const VideoReader::Format& format)
{
    // The picture and the position stay; only what was not final changes.
    m_format = format;
    if (m_format.final)
        m_sourceProgress.reset();
    emit changed();
}

void Playback::onSourceProgressed(std::optional<double> progress)
{
    if (m_state == State::Closed || m_sourceProgress == progress)
        return;
    m_sourceProgress = progress;
    emit changed();
}

void Playback::forgetSource()
{
    stopClock();
    m_sound.close();
    m_state = State::Closed;
    m_format = {};
    m_soundSource.reset();
    m_sourceProgress.reset();
    m_position = {};
    emit changed();
}

void Playback::startClock()
{
    // From position 2000 ms the origin lies two seconds back, so the first tick reads about 2000.
    m_origin = Clock::now() - m_position;
    if (m_soundSource)
        m_sound.play(*m_soundSource, m_position);
    m_timer.start(0ms);
}

void Playback::stopClock()
{
    m_origin.reset();
    m_timer.stop();
    m_sound.stop();
}

void Playback::followSound(Clock::time_point origin)
{
    if (m_origin && std::chrono::abs(origin - *m_origin) > kSoundTolerance)
        m_origin = origin;
}

void Playback::tick()
{
    if (!m_origin)
        return;
    const Time now = std::chrono::floor<Time>(Clock::now() - *m_origin);

    // Of several frames that are due, only the last is painted.
    bool advanced = false;
    std::optional<Time> next;
    while ((next = m_frames.nextFrameTime()) && *next <= now) {
        m_frames.showNextFrame();
        m_shownTime = std::max(m_shownTime, *next);
        advanced = true;
    }

    const Time shownUntil = m_shownTime + frameDuration(m_format.frameRate);
    // The last frame stays for its full duration; stop() then rewinds to 0 and emits changed
    // itself.
    if (m_frames.atEnd() && now >= shownUntil) {
        stop();
        return;
    }
    // At 25 frames a second, with the frame of 1000 ms shown last and now at 1600, the lag is 1600
    // - 1040 = 560 ms, so clock and sound start again from 1000.
    if (advanced && !next && now - shownUntil > kLongestLag) {
        m_position = m_shownTime;
        startClock();
    } else {
        // An origin moved later by the sound must not make the position run backwards.
        m_position = std::max(m_position, now);
        m_timer.start(std::min(next ? *next - now : kLongestTick, kLongestTick));
    }
    emit changed();
}
