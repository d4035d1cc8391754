#pragma once

#include "media/ffmpeg.h"

#include <vector>

extern "C" {
#include <libavfilter/avfilter.h>
}

/// A libavfilter graph of video filters with one input, "in", and one output, "out", or several, "out0" on,
/// built for frames of one size and pixel format. Stamps are microseconds on both sides.
class FilterGraph
{
public:
    /// With 0 threads the graph takes as many as suit the machine; a frame rate of 0 is an unknown one.
    FilterGraph(const QString& description, const AVFrame& sample, int threads, double frameRate = 0,
                int outputs = 1);

    /// A graph that could not be built gives no frames.
    bool isValid() const { return !m_sinks.empty(); }
    bool accepts(const AVFrame& frame) const;
    AVPixelFormat inputFormat() const { return m_format; }

    /// The frame is left as it is.
    void push(const AVFrame* frame);
    /// No frame follows, and the last one lasts until then.
    void finish(std::chrono::microseconds end);
    /// Null until more has been pushed.
    Av::Frame pull(int output = 0);

private:
    bool connect(const QString& description, const std::vector<AVFilterContext*>& sinks);

    const std::unique_ptr<AVFilterGraph, Av::Releaser<avfilter_graph_free>> m_graph;
    const QSize m_size;
    const AVPixelFormat m_format;
    AVFilterContext* m_source = nullptr; ///< The graph owns both ends.
    std::vector<AVFilterContext*> m_sinks;
};
