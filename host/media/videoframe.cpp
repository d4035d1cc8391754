#include "media/videoframe.h"

#include "media/ffmpeg.h"

VideoFrame::VideoFrame(std::shared_ptr<const AVFrame> frame)
    : m_frame(std::move(frame))
{}

QSize VideoFrame::size() const
{
    return m_frame ? QSize(m_frame->width, m_frame->height) : QSize();
}

std::chrono::milliseconds VideoFrame::time() const
{
    return std::chrono::floor<std::chrono::milliseconds>(
        std::chrono::microseconds(m_frame ? m_frame->pts : 0));
}
