/*
 * Reads figures off a shared frame, which may be null.
 */
#include "media/videoframe.h"

#include "media/ffmpeg.h"

extern "C" {
#include <libavutil/imgutils.h>
}

VideoFrame::VideoFrame(std::shared_ptr<const AVFrame> frame)
    : m_frame(std::move(frame))
{}

QSize VideoFrame::size() const
{
    return m_frame ? QSize(m_frame->width, m_frame->height) : QSize();
}

qint64 VideoFrame::bytes() const
{
    const int bytes =
        m_frame ? av_image_get_buffer_size(AVPixelFormat(m_frame->format), m_frame->width, m_frame->height, 1)
                : 0;
    // FFmpeg reports an invalid format or size as a negative error.
    return std::max(bytes, 0);
}

std::chrono::milliseconds VideoFrame::time() const
{
    // Rounds down below zero too: -1500 us gives -2 ms, not -1.
    return std::chrono::floor<std::chrono::milliseconds>(
        std::chrono::microseconds(m_frame ? m_frame->pts : 0));
}
