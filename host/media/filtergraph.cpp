#include "media/filtergraph.h"

#include "media/videoframe.h"

#include <QRegularExpression>
#include <QThread>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace {

constexpr int kLargestRateTerm = 1'001'000;
/// Each one scales a slice of the picture; more gain nothing on a picture of 4K.
constexpr int kMostScalerThreads = 8;

AVFilterInOut* padOf(AVFilterContext* filter, const char* name)
{
    AVFilterInOut* pad = avfilter_inout_alloc();
    pad->name = av_strdup(name);
    pad->filter_ctx = filter;
    return pad;
}

/// A scaler works on one thread unless it is told otherwise, and converting a large picture between RGB
/// and YUV then costs more than decoding it. Its slices make the same pixels on any number of threads. The
/// scalers that the graph puts in by itself are told through the graph.
QString withScalerThreads(const QString& description, AVFilterGraph& graph)
{
    if (graph.nb_threads == 1)
        return description;
    const int threads =
        graph.nb_threads > 0 ? graph.nb_threads : std::min(QThread::idealThreadCount(), kMostScalerThreads);
    const QByteArray option = "threads=" + QByteArray::number(threads);
    graph.scale_sws_opts = av_strdup(option.constData());
    static const QRegularExpression scaler(R"(((?:^|[,;\]])scale=[^,;\[]*))");
    return QString(description).replace(scaler, "\\1:" + QString::fromLatin1(option));
}

} // namespace

FilterGraph::FilterGraph(const QString& description, const AVFrame& sample, int threads, double frameRate,
                         int outputs)
    : m_graph(avfilter_graph_alloc())
    , m_size(sample.width, sample.height)
    , m_format(AVPixelFormat(sample.format))
{
    // Up to full HD a graph has no more threads than a scaler either. With a thread for each core of a large
    // machine, its scalers took as many slices whatever they were told, each set up on its own, and building
    // the graph and making its first pictures cost more than scaling them did, at every seek. A 4K picture
    // played a little faster with them all.
    const bool fewThreads = !isBeyondFullHd({sample.width, sample.height});
    m_graph->nb_threads =
        threads > 0 || !fewThreads ? threads : std::min(QThread::idealThreadCount(), kMostScalerThreads);
    QString format = QString::asprintf("video_size=%dx%d:pix_fmt=%d:time_base=1/%d:pixel_aspect=1/1",
                                       sample.width, sample.height, sample.format, AV_TIME_BASE);
    if (const AVRational rate = av_d2q(frameRate, kLargestRateTerm); rate.num > 0)
        format += QString::asprintf(":frame_rate=%d/%d", rate.num, rate.den);

    const auto create = [this](AVFilterContext** filter, const char* name, const char* arguments) {
        return avfilter_graph_create_filter(filter, avfilter_get_by_name(name), name, arguments, nullptr,
                                            m_graph.get())
               >= 0;
    };
    if (!create(&m_source, "buffer", format.toLatin1()))
        return;
    std::vector<AVFilterContext*> sinks(size_t(std::max(outputs, 1)));
    for (AVFilterContext*& sink : sinks) {
        if (!create(&sink, "buffersink", nullptr))
            return;
    }
    if (connect(description, sinks))
        m_sinks = std::move(sinks);
}

bool FilterGraph::accepts(const AVFrame& frame) const
{
    return QSize(frame.width, frame.height) == m_size && frame.format == m_format;
}

void FilterGraph::push(const AVFrame* frame)
{
    // A frame that is refused shows as one that never comes out.
    if (isValid())
        std::ignore = av_buffersrc_write_frame(m_source, frame);
}

void FilterGraph::finish(std::chrono::microseconds end)
{
    if (isValid())
        av_buffersrc_close(m_source, end.count(), 0);
}

Av::Frame FilterGraph::pull(int output)
{
    Av::Frame frame(av_frame_alloc());
    AVFilterContext* const sink = size_t(output) < m_sinks.size() ? m_sinks[size_t(output)] : nullptr;
    if (!sink || av_buffersink_get_frame(sink, frame.get()) < 0)
        return nullptr;
    frame->pts = av_rescale_q(frame->pts, av_buffersink_get_time_base(sink), {1, AV_TIME_BASE});
    return frame;
}

bool FilterGraph::connect(const QString& description, const std::vector<AVFilterContext*>& sinks)
{
    AVFilterInOut* outputs = padOf(m_source, "in");
    AVFilterInOut* inputs = nullptr;
    for (size_t i = sinks.size(); i-- > 0;) {
        AVFilterInOut* pad = padOf(sinks[i], sinks.size() == 1 ? "out" : qPrintable(QString("out%1").arg(i)));
        pad->next = inputs;
        inputs = pad;
    }
    const int parsed = avfilter_graph_parse_ptr(
        m_graph.get(), withScalerThreads(description, *m_graph).toLatin1(), &inputs, &outputs, nullptr);
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    return parsed >= 0 && avfilter_graph_config(m_graph.get(), nullptr) >= 0;
}
