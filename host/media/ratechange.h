#pragma once

#include "media/export.h"
#include "media/framerate.h"
#include "media/videoframe.h"

#include <vector>

/// Frames at another rate, made as a script engine's ConvertFPS makes them: new frame n stands at the place
/// n × from / to among the old frames, and is the old frame there, or the two about it mixed by how far
/// between them it falls. Frames are counted from 0 at the start of the clip.
struct KXMMEDIA_EXPORT RateChange
{
    /// The weight of a whole frame in a mix.
    static constexpr int kWholeWeight = 32768;

    /// What one new frame is made of.
    struct Mix
    {
        qint64 frame = 0; ///< An old one.
        int weight = 0;   ///< Of the old frame after it, out of kWholeWeight; 0 for that frame alone.

        bool operator==(const Mix&) const = default;
    };

    FrameRate from;
    FrameRate to;

    /// Of new frames, out of that many old ones; half a frame counts as a whole one.
    qint64 frameCount(qint64 oldFrames) const;
    Mix mixOf(qint64 frame) const;
    /// The first new frame that takes nothing from the old frames before that one.
    qint64 firstFrameFrom(qint64 oldFrame) const;

    /// When a new frame is shown, rounded to the microsecond.
    std::chrono::microseconds timeOf(qint64 frame) const;
    /// The new frame that is on show at that time.
    qint64 frameAt(std::chrono::microseconds time) const;

    bool operator==(const RateChange&) const = default;
};

/// Makes the new frames while the old ones come in their order, starting from any of them. For one thread.
class KXMMEDIA_EXPORT RateChanger
{
public:
    /// Makes none before firstWanted.
    explicit RateChanger(const RateChange& change, qint64 firstWanted = 0);

    /// The new frames that are complete now that the old frame of that number has come, stamped with their
    /// times. Numbers follow each other.
    std::vector<VideoFrame> add(qint64 number, const VideoFrame& frame);
    /// The new frames that are left after the last old one, which stands in for any beyond the end. When
    /// none has been made before, the last new frame is made at least.
    std::vector<VideoFrame> finish();
    /// Where the new frames that have been made end.
    std::chrono::microseconds end() const { return m_change.timeOf(m_next); }

private:
    VideoFrame makeNext() const;
    const VideoFrame& held(qint64 number) const;

    RateChange m_change;
    qint64 m_next; ///< The next new frame to make.
    VideoFrame m_previous;
    VideoFrame m_latest;
    qint64 m_latestNumber = -1;
    bool m_hasMade = false;
};

/// Each byte of the first frame mixed with the same byte of the second, which has that weight out of
/// RateChange::kWholeWeight, rounded. The frames have one size and a pixel format of 8-bit components;
/// where they have not, the result is the frame that weighs more.
KXMMEDIA_EXPORT VideoFrame mixedFrames(const VideoFrame& first, const VideoFrame& second, int weight);
