/*
 * Puts each frame through either a ColourConversion or a FilterGraph and keeps the one it built
 * for the next frame. A new filter string or another kind of frame replaces it, so taking turns
 * with different filters on one object rebuilds each time. toImage goes through apply too and
 * shares what is kept.
 */
#include "media/picturefilter.h"

#include "media/colourconversion.h"
#include "media/filtergraph.h"

PictureFilter::PictureFilter(int threads)
    : m_threads(threads)
{}
PictureFilter::~PictureFilter() = default;

VideoFrame PictureFilter::apply(const VideoFrame& frame, const QString& filters)
{
    if (!frame)
        return {};
    const AVFrame& pixels = *frame.avFrame();
    // Before the first frame both pointers are null, so this is false whatever the filters are.
    const bool kept = filters == m_filters
                      && (m_conversion ? m_conversion->accepts(pixels) : m_graph && m_graph->accepts(pixels));
    if (!kept) {
        m_filters = filters;
        std::optional<ColourConversion> conversion = ColourConversion::of(filters, pixels);
        m_conversion = conversion ? std::make_unique<ColourConversion>(std::move(*conversion)) : nullptr;
        m_graph = m_conversion ? nullptr : std::make_unique<FilterGraph>(filters, pixels, m_threads);
    }
    if (m_conversion)
        return m_conversion->apply(pixels);
    m_graph->push(&pixels);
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
    // The image only points at the rows, so the VideoFrame on the heap lives until QImage calls
    // the deleter. QImage needs the lowest address: with 4 rows and a linesize of -64 that is
    // topRow - 192, the bottom row.
    const QImage image(
        bottomUp ? topRow + qsizetype(pixels.height - 1) * pixels.linesize[0] : topRow, pixels.width,
        pixels.height, std::abs(pixels.linesize[0]), QImage::Format_RGB32,
        [](void* owner) { delete static_cast<VideoFrame*>(owner); }, new VideoFrame(result));
    return bottomUp ? image.mirrored() : image;
}
