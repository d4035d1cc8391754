#pragma once

#include "media/export.h"

#include <QSize>

#include <chrono>
#include <memory>

struct AVFrame;

/// Whether a picture of that size has more pixels than a full HD frame, up to which one thread keeps up with
/// most of the work of showing it.
inline bool isBeyondFullHd(const QSize& size)
{
    constexpr qint64 kFullHd = 1920 * 1088;
    return qint64(size.width()) * size.height() > kFullHd;
}

/// One decoded picture, or none. It never changes, and copies share it, also between threads.
class KXMMEDIA_EXPORT VideoFrame
{
public:
    VideoFrame() = default;
    /// The frame's stamp is in microseconds.
    explicit VideoFrame(std::shared_ptr<const AVFrame> frame);

    explicit operator bool() const { return bool(m_frame); }
    /// Whether both are copies of the same one.
    bool operator==(const VideoFrame&) const = default;

    /// Invalid for none.
    QSize size() const;
    /// What its pixels take; 0 for none.
    qint64 bytes() const;
    /// When it is shown, rounded down. A seek to that time finds this frame.
    std::chrono::milliseconds time() const;
    const AVFrame* avFrame() const { return m_frame.get(); }

private:
    std::shared_ptr<const AVFrame> m_frame;
};
