#pragma once

#include "media/playbackplan.h"

#include <QThread>

#include <chrono>

class SoundOutput;

/// Plays a sound on the default device. Decoding and the device have a thread of their own, so a busy
/// window is not heard, and no function waits. Without a device, or without such a sound, nothing happens.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    SoundPlayer();
    ~SoundPlayer() override;

    void play(const SoundSource& source, std::chrono::milliseconds position);
    void stop();
    /// Stops, and lets go of the file.
    void close();
    /// From 0 to 1, as loudness is perceived.
    void setVolume(double volume);
    /// What the device is given to multiply the samples by.
    double level() const;

signals:
    /// Going by what the device has played, the sound's time line began at that moment.
    void originMeasured(SoundPlayer::Clock::time_point origin);

private:
    friend class SoundOutput;

    QThread m_thread;
    SoundOutput* m_output = nullptr; ///< Lives in the thread, and is deleted when that ends.
    double m_volume = 1;
    std::atomic<quint64> m_serial = 0; ///< Of the newest play or stop; older ones are dropped.
    std::atomic_bool m_cancelled = false;
};
