#pragma once

#include "player/kxmdatareceiverthread.h"
#include "player/soundplayer.h"

/// The state of a preview and its clock: shows each frame when it is due, in step with the sound. The wall
/// clock leads, and is set right by the sound device where there is one. Nothing runs unless it plays.
///
/// A source counts as open, and a position as reached, from the moment they are asked for.
class Playback : public QObject
{
    Q_OBJECT

public:
    using Time = std::chrono::milliseconds;
    enum class State { Closed, Stopped, Paused, Playing };

    Playback();

    KxmDataReceiverThread& frames() { return m_frames; }
    State state() const { return m_state; }
    Time position() const { return m_position; }
    /// The previous source's until a new one has been read; 0 when unknown.
    Time duration() const { return m_format.duration; }
    /// False while the source's length and rate may still change.
    bool isFormatFinal() const { return m_format.final; }
    /// How far the source's index has been read while it is; none otherwise.
    std::optional<double> sourceProgress() const { return m_sourceProgress; }
    const std::optional<SoundSource>& sound() const { return m_soundSource; }

    void open(const PreviewCellInfo& source);
    void close();
    void play();
    void pause();
    void stop();
    void seek(Time position);
    void setVolume(double volume) { m_sound.setVolume(volume); }
    double soundLevel() const { return m_sound.level(); }

signals:
    /// The state, the position or the duration has.
    void changed();

private:
    using Clock = SoundPlayer::Clock;

    void onSettled(const VideoReader::Format& format, const std::optional<SoundSource>& sound);
    void onFormatChanged(const VideoReader::Format& format);
    void onSourceProgressed(std::optional<double> progress);
    void forgetSource();
    void startClock();
    void stopClock();
    void followSound(Clock::time_point origin);
    void tick();

    KxmDataReceiverThread m_frames;
    SoundPlayer m_sound;
    QTimer m_timer;

    State m_state = State::Closed;
    VideoReader::Format m_format;
    std::optional<SoundSource> m_soundSource;
    std::optional<double> m_sourceProgress;
    Time m_position{};
    Time m_shownTime{};
    std::optional<Clock::time_point> m_origin; ///< When position 0 was due; none while the clock stands.
};
