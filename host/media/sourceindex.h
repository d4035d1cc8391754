#pragma once

#include "media/export.h"
#include "media/framerate.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

/// The video frames of a file as a script engine's source makes a clip of them: one for every video
/// packet, decodable or not, in the order in which they are shown, with one rate for all. It is read by
/// demuxing alone, which takes a fraction of the time that decoding would: about a second for ten minutes
/// of an 8 Mbit/s recording that the system has cached.
class KXMMEDIA_EXPORT SourceIndex
{
public:
    using Time = std::chrono::microseconds;

    /// Null when the file cannot be read or has no video, and while cancelled is true. The latest file that
    /// was read is read once for as long as it stays unchanged.
    static std::shared_ptr<const SourceIndex> read(const QString& path,
                                                   const std::atomic_bool* cancelled = nullptr);

    /// The engine's rate, from the stamps of the first and the last frame, and its frame count.
    static FrameRate rateOf(Time first, Time last, qint64 frames);
    /// A rate that is close to one of television's and film's is taken for it.
    static FrameRate snapped(FrameRate rate);

    qint64 frameCount() const { return m_frameCount; }
    /// The stamp of the first frame shown, since the file's start, where the engine starts the file's sound.
    Time start() const { return m_start; }
    FrameRate rate() const { return m_rate; }
    /// How long the clip lasts at its rate, whatever the stamps and the other streams say.
    std::chrono::milliseconds duration() const;

    /// When frame n is shown: n over the rate, since frame 0 is at 0.
    Time timeOfFrame(qint64 frame) const;
    /// The frame that is on show at that time, which is the last beyond the end.
    qint64 frameAt(Time time) const;

    /// The file's own stamp of the packet whose picture is frame n, as time since the file's start.
    Time stampOfFrame(qint64 frame) const;
    /// The frame of a decoded picture with that stamp: the latest whose own stamp is not after it.
    qint64 frameOfStamp(Time stamp) const;

private:
    static std::shared_ptr<const SourceIndex> readFile(const QString& path,
                                                       const std::atomic_bool* cancelled);

    qint64 m_frameCount = 0;
    Time m_start{};
    /// The stamps of the pictures that frames 0, 1, … show, as many as there are pictures to show.
    std::vector<Time> m_stamps;
    FrameRate m_rate;
};
