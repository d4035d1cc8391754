#include "media/picturefilter.h"

#include "media/filtergraph.h"

PictureFilter::PictureFilter(int threads)
    : m_threads(threads)
{}
PictureFilter::~PictureFilter() = default;

VideoFrame PictureFilter::apply(const VideoFrame& frame, const QString& filters)
{
    if (!frame)
        return {};
    if (!m_graph || filters != m_filters || !m_graph->accepts(*frame.avFrame())) {
        m_graph = std::make_unique<FilterGraph>(filters, *frame.avFrame(), m_threads);
        m_filters = filters;
    }
    m_graph->push(frame.avFrame());
    return VideoFrame(m_graph->pull());
}

QString PictureFilter::scaling(const QSize& size)
{
    return QString::asprintf("scale=%d:%d:flags=bilinear:out_range=tv,format=yuv420p", size.width(),
                             size.height());
}

QImage PictureFilter::toImage(const VideoFrame& frame, QStringList filters)
{
    filters.append("format=rgb32");
    const VideoFrame result = apply(frame, filters.join(','));
    if (!result)
        return {};

    const AVFrame& pixels = *result.avFrame();
    const uchar* topRow = pixels.data[0];
    // A vertical flip hands out the same rows, counted backwards.
    const bool bottomUp = pixels.linesize[0] < 0;
    const QImage image(
        bottomUp ? topRow + qsizetype(pixels.height - 1) * pixels.linesize[0] : topRow, pixels.width,
        pixels.height, std::abs(pixels.linesize[0]), QImage::Format_RGB32,
        [](void* owner) { delete static_cast<VideoFrame*>(owner); }, new VideoFrame(result));
    return bottomUp ? image.mirrored() : image;
}
