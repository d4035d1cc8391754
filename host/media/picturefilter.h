#pragma once

#include "media/videoframe.h"

#include <QImage>

class ColourConversion;
class FilterGraph;

/// Runs single frames through libavfilter filters that give one frame for each, or makes a script's
/// conversions between YUV and RGB itself where it can, as quickly. It keeps its graph for as long as the
/// filters and the kind of frame stay the same, so use one for each purpose. Where filtering fails, the
/// result is null.
///
/// Filters are made of names and whole numbers only. FFmpeg reads a decimal point by the user's locale,
/// so write a fraction as "3/10".
class KXMMEDIA_EXPORT PictureFilter
{
public:
    /// With 0 threads, as many as suit the machine. Each edit builds a graph, and starting threads for it
    /// would take longer than its one frame.
    explicit PictureFilter(int threads = 1);
    ~PictureFilter();

    VideoFrame apply(const VideoFrame& frame, const QString& filters);
    /// At that size, which must be even, and in the pixel format that toImage is quickest with.
    VideoFrame scaled(const VideoFrame& frame, const QSize& size) { return apply(frame, scaling(size)); }
    /// The filters of scaled.
    static QString scaling(const QSize& size);
    /// The filtered frame, ready to be painted.
    QImage toImage(const VideoFrame& frame, QStringList filters = {});

private:
    const int m_threads;
    std::unique_ptr<ColourConversion> m_conversion; ///< In place of the graph.
    std::unique_ptr<FilterGraph> m_graph;
    QString m_filters;
};
