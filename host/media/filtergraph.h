#pragma once

#include "media/ffmpeg.h"

extern "C" {
#include <libavfilter/avfilter.h>
}

/// A libavfilter graph of video filters with one input and one output, built for frames of one size and
/// pixel format. Stamps are microseconds on both sides.
class FilterGraph
{
public:
    /// With 0 threads the graph takes as many as suit the machine; a frame rate of 0 is an unknown one.
    FilterGraph(const QString& description, const AVFrame& sample, int threads, double frameRate = 0);

    /// A graph that could not be built gives no frames.
    bool isValid() const { return m_sink; }
    bool accepts(const AVFrame& frame) const;
    AVPixelFormat inputFormat() const { return m_format; }

    /// The frame is left as it is.
    void push(const AVFrame* frame);
    /// No frame follows, and the last one lasts until then.
    void finish(std::chrono::microseconds end);
    /// Null until more has been pushed.
    Av::Frame pull();

private:
    bool connect(const QString& description, AVFilterContext* sink);

    const std::unique_ptr<AVFilterGraph, Av::Releaser<avfilter_graph_free>> m_graph;
    const QSize m_size;
    const AVPixelFormat m_format;
    AVFilterContext* m_source = nullptr; ///< The graph owns both ends.
    AVFilterContext* m_sink = nullptr;
};
