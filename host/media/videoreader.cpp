#include "media/videoreader.h"

#include "media/filtergraph.h"
#include "media/streamdecoder.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

namespace {

/// A graph that changes the rate may make the frame for a time out of slightly earlier ones.
constexpr int kGraphLeadFrames = 2;

std::chrono::microseconds frameDuration(double frameRate)
{
    return std::chrono::microseconds(frameRate > 0 ? std::llround(AV_TIME_BASE / frameRate) : 0);
}

/// Counted from the first frame, so that rounding does not add up over a long film.
std::chrono::microseconds timeOfFrame(qint64 frame, double frameRate)
{
    return std::chrono::microseconds(std::llround(frame * AV_TIME_BASE / frameRate));
}

/// One thread is through with a small picture before several have been woken for it.
int graphThreads(const QSize& size)
{
    constexpr qint64 kSmallPicture = 720 * 576;
    return qint64(size.width()) * size.height() <= kSmallPicture ? 1 : 0;
}

} // namespace

VideoReader::VideoReader() = default;
VideoReader::~VideoReader() = default;

std::unique_ptr<VideoReader> VideoReader::open(const PlaybackPlan& plan, QString* error,
                                               const std::atomic_bool* cancelled)
{
    const auto failure = [error](const QString& reason) {
        if (error)
            *error = reason;
        return nullptr;
    };

    Av::Input input = Av::openInput(plan.videoFile, error, cancelled);
    if (!input)
        return nullptr;
    const int stream = Av::videoStreamOf(*input);
    if (stream < 0)
        return failure(QCoreApplication::translate("Media", "The file has no video."));
    const MediaInfo info = Av::describe(*input);

    std::unique_ptr<VideoReader> reader(new VideoReader);
    reader->m_decoder = StreamDecoder::open(std::move(input), plan.videoFile, stream, cancelled);
    if (!reader->m_decoder)
        return failure(QCoreApplication::translate("Media", "The video's format is not supported."));

    reader->m_fileFormat = {info.videoSize, info.displayAspectRatio, info.frameRate, info.duration};
    reader->m_format = reader->m_fileFormat;
    if (const auto& graph = plan.graph) {
        reader->m_graphDescription = graph->description;
        reader->m_sourceRateChange = graph->sourceRateChange;
        reader->m_rateChangeInput.emplace(graphThreads(info.videoSize.expandedTo(graph->size)));
        reader->m_format = {graph->size, graph->displayAspectRatio, graph->frameRate.toDouble(),
                            info.duration};
    }
    return reader;
}

VideoFrame VideoReader::frameAt(std::chrono::milliseconds time)
{
    // The end of that millisecond, since a frame's time is rounded down.
    m_graphEnd = time + 999us;
    m_graphStart = m_graphEnd;
    if (!m_graphDescription.isEmpty()) {
        auto lead = frameDuration(m_format.frameRate);
        if (m_sourceRateChange)
            lead = std::max(lead, frameDuration(m_sourceRateChange->change.to.toDouble()));
        m_graphStart = std::max(m_graphEnd - kGraphLeadFrames * lead, 0us);
    }
    m_decoder->seek(m_graphStart);
    m_graph.reset();
    m_firstFedTime.reset();
    m_framesFed = 0;
    m_graphHasAll = false;
    m_readAhead = {};
    if (m_sourceRateChange) {
        const RateChange& change = m_sourceRateChange->change;
        m_rateChanger.emplace(change, change.frameAt(m_graphStart));
    }

    VideoFrame shown = next();
    // A graph may make several frames of the one that the decoder has found.
    while (m_graph && shown && shown.time() < time && (m_readAhead = next()) && m_readAhead.time() <= time)
        shown = std::exchange(m_readAhead, {});
    return shown;
}

VideoFrame VideoReader::next()
{
    if (m_readAhead)
        return std::exchange(m_readAhead, {});
    return m_graphDescription.isEmpty() ? VideoFrame(m_decoder->next()) : nextOfGraph();
}

VideoFrame VideoReader::nextOfGraph()
{
    for (;;) {
        if (Av::Frame frame = m_graph ? m_graph->pull() : nullptr)
            return VideoFrame(std::move(frame));
        if (m_graphHasAll || (m_graph && !m_graph->isValid()))
            return {};

        if (Av::Frame frame = m_decoder->next()) {
            // A script's clip is its frames in their order at the file's rate, whatever their stamps say,
            // so that a file with gaps between its stamps is not drawn out to the length of the gaps.
            const auto stamp = StreamDecoder::timeOf(*frame);
            m_firstFedTime = m_firstFedTime.value_or(stamp);
            if (m_rateChanger) {
                changeRate(VideoFrame(std::move(frame)), m_framesFed++);
                continue;
            }
            const auto inOrder = m_fileFormat.frameRate > 0
                                     ? *m_firstFedTime + timeOfFrame(m_framesFed++, m_fileFormat.frameRate)
                                     : stamp;
            // A picture that has stood for minutes would be repeated for all of them.
            const auto time = std::max(inOrder, m_graphStart);
            frame->pts = time.count();
            m_graphEnd = std::max(m_graphEnd, time + frameDuration(m_fileFormat.frameRate));
            const VideoFrame input(std::move(frame));
            feedGraph(fitted(input, m_graph ? m_graph->inputFormat() : input.avFrame()->format));
        } else {
            m_graphHasAll = true;
            if (m_rateChanger) {
                for (const VideoFrame& made : m_rateChanger->finish())
                    feedGraph(made);
                m_graphEnd = m_rateChanger->end();
            }
            if (m_graph)
                m_graph->finish(m_graphEnd);
        }
    }
}

void VideoReader::changeRate(const VideoFrame& frame, qint64 framesSinceSeek)
{
    const RateChange& change = m_sourceRateChange->change;
    // Numbered in their order from the first one, as they are timed.
    if (framesSinceSeek == 0) {
        m_firstNumber = std::llround(double(m_firstFedTime->count()) * change.from.numerator
                                     / change.from.denominator / AV_TIME_BASE);
    }
    const VideoFrame input =
        m_rateChangeInput->apply(fitted(frame, frame.avFrame()->format), m_sourceRateChange->filters);
    for (const VideoFrame& made : m_rateChanger->add(m_firstNumber + framesSinceSeek, input))
        feedGraph(made);
}

VideoFrame VideoReader::fitted(const VideoFrame& frame, int format)
{
    // The graph's numbers hold for one size, and a video may change its size as it goes.
    const QSize size = m_fileFormat.size;
    const bool fits = frame.size() == size && frame.avFrame()->format == format;
    return fits ? frame
                : m_graphInput.apply(
                    frame, QString::asprintf("scale=%d:%d,format=%d", size.width(), size.height(), format));
}

void VideoReader::feedGraph(const VideoFrame& frame)
{
    if (!frame)
        return;
    if (!m_graph) {
        const double rate =
            m_sourceRateChange ? m_sourceRateChange->change.to.toDouble() : m_fileFormat.frameRate;
        m_graph =
            std::make_unique<FilterGraph>(m_graphDescription, *frame.avFrame(),
                                          graphThreads(m_fileFormat.size.expandedTo(m_format.size)), rate);
    }
    m_graph->push(frame.avFrame());
}
