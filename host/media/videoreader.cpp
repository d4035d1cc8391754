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
    const int decoded = plan.sourceClip ? plan.sourceClip->stream() : stream;
    const int pixelFormat =
        decoded >= 0 && decoded < int(input->nb_streams) ? input->streams[decoded]->codecpar->format : -1;

    std::unique_ptr<VideoReader> reader(new VideoReader);
    reader->m_cancelled = cancelled;
    if (plan.sourceClip) {
        reader->m_clip = plan.sourceClip;
        reader->m_clipDecoder =
            IndexedDecoder::open(std::move(input), plan.videoFile, plan.sourceClip, cancelled);
    } else {
        reader->m_decoder = StreamDecoder::open(std::move(input), plan.videoFile, stream, cancelled);
    }
    if (!reader->m_decoder && !reader->m_clipDecoder)
        return failure(QCoreApplication::translate("Media", "The video's format is not supported."));

    reader->m_fileFormat = {info.videoSize, info.displayAspectRatio, info.frameRate, info.duration};
    if (reader->m_clip)
        reader->adoptClip();
    const auto length = plan.length > 0ms ? plan.length : reader->m_fileFormat.duration;
    reader->m_measureLength = plan.measureLength;
    reader->m_format = reader->m_fileFormat;
    reader->m_format.duration = length;
    if (const auto& graph = plan.graph) {
        reader->m_graphDescription = graph->description;
        reader->m_sourceRateChange = graph->sourceRateChange;
        reader->m_rateChangeInput.emplace(graphThreads(info.videoSize.expandedTo(graph->size)));
        reader->m_format = {graph->size, graph->displayAspectRatio, graph->frameRate.toDouble(), length,
                            reader->m_fileFormat.final};
        // A changed rate gives the graph frames of its own making.
        if (!reader->m_sourceRateChange && pixelFormat >= 0)
            reader->buildGraphAhead(pixelFormat);
    }
    return reader;
}

void VideoReader::adoptClip()
{
    // A final index announces its figures once, so that all that is read meanwhile is timed alike.
    m_fileFormat.final = m_clip->isFinal();
    m_clipRate = m_clip->rate();
    m_clipFrames = m_clip->frameCount();
    m_fileFormat.frameRate = m_clipRate.toDouble();
    m_fileFormat.duration = std::chrono::duration_cast<std::chrono::milliseconds>(
        SourceIndex::timeOfFrame(m_clipFrames, m_clipRate));
}

std::optional<double> VideoReader::sourceProgress() const
{
    return m_clip ? m_clip->progress() : std::nullopt;
}

bool VideoReader::refreshFormat()
{
    if (!m_clip || m_format.final || !m_clip->isFinal())
        return false;
    const bool ownRate = m_format.frameRate == m_fileFormat.frameRate;
    adoptClip();
    m_format.final = true;
    m_format.duration = m_measureLength ? m_measureLength() : m_fileFormat.duration;
    // A graph's rate was set by the script from the estimate, and so it stays.
    if (!m_graphDescription.isEmpty() && !ownRate)
        return true;
    m_format.frameRate = m_fileFormat.frameRate;
    return true;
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
    seekSource(m_graphStart);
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
    return m_graphDescription.isEmpty() ? VideoFrame(nextOfSource()) : nextOfGraph();
}

void VideoReader::seekSource(std::chrono::microseconds time)
{
    if (!m_clip) {
        m_decoder->seek(time);
        return;
    }
    m_nextClipFrame = SourceIndex::frameAt(time, m_clipRate, m_clipFrames);
    const std::optional<SourceIndex::Way> way = m_clip->wayTo(m_nextClipFrame, m_cancelled);
    if (!way) {
        m_decoderEnded = true;
        m_clipPicture.reset();
        return;
    }
    // Decoding on from where it is gives the same pictures, where the wanted one lies ahead in its group.
    if (m_clipStarted && m_clipRank <= way->rank && m_clipRank + 1 >= way->firstRank)
        return;
    m_clipDecoder->start(*way);
    m_clipStarted = true;
    m_clipPicture.reset();
    m_clipRank = way->firstRank - 1;
    m_decoderEnded = false;
}

std::shared_ptr<AVFrame> VideoReader::nextOfSource()
{
    return m_clip ? nextOfClip() : std::shared_ptr<AVFrame>(m_decoder->next());
}

std::shared_ptr<AVFrame> VideoReader::nextOfClip()
{
    const bool known =
        m_fileFormat.final ? m_nextClipFrame < m_clipFrames : m_clip->hasFrame(m_nextClipFrame, m_cancelled);
    if (!known)
        return nullptr;
    // Frame k shows the (k - lead)-th picture that the decoder returns, and the last one beyond those.
    const qint64 rank = std::max<qint64>(m_nextClipFrame - m_clip->lead(), 0);
    while (m_clipRank < rank && !m_decoderEnded) {
        Av::Frame picture = m_clipDecoder->next();
        if (!picture) {
            m_decoderEnded = true;
            break;
        }
        m_clipPicture = std::move(picture);
        ++m_clipRank;
    }
    if (!m_clipPicture)
        return nullptr;
    std::shared_ptr<AVFrame> frame(Av::Frame(av_frame_clone(m_clipPicture.get())));
    if (frame)
        frame->pts = SourceIndex::timeOfFrame(m_nextClipFrame, m_clipRate).count();
    ++m_nextClipFrame;
    return frame;
}

VideoFrame VideoReader::nextOfGraph()
{
    for (;;) {
        if (Av::Frame frame = m_graph ? m_graph->pull() : nullptr)
            return VideoFrame(std::move(frame));
        if (m_graphHasAll || (m_graph && !m_graph->isValid()))
            return {};

        if (const std::shared_ptr<AVFrame> frame = nextOfSource()) {
            const auto stamp = StreamDecoder::timeOf(*frame);
            m_firstFedTime = m_firstFedTime.value_or(stamp);
            if (m_rateChanger) {
                changeRate(VideoFrame(frame), m_framesFed++);
                continue;
            }
            // Without a clip, a file's frames are taken in their order at the file's rate, whatever their
            // stamps say, so that a file with gaps between its stamps is not drawn out to the length of
            // the gaps. A clip's frames are already so, and start within a frame of the seek.
            const auto inOrder = !m_clip && m_fileFormat.frameRate > 0
                                     ? *m_firstFedTime + timeOfFrame(m_framesFed++, m_fileFormat.frameRate)
                                     : stamp;
            // A picture that has stood for minutes would be repeated for all of them.
            const auto time = m_clip ? stamp : std::max(inOrder, m_graphStart);
            frame->pts = time.count();
            m_graphEnd = std::max(m_graphEnd, time + frameDuration(m_fileFormat.frameRate));
            const VideoFrame input(frame);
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

void VideoReader::buildGraphAhead(int pixelFormat)
{
    const auto build = [description = m_graphDescription, size = m_fileFormat.size, pixelFormat,
                        threads = graphThreadCount(), rate = graphRate()] {
        const Av::Frame sample(av_frame_alloc());
        if (!sample)
            return ReadyGraph{};
        sample->width = size.width();
        sample->height = size.height();
        sample->format = pixelFormat;
        return ReadyGraph{std::make_unique<FilterGraph>(description, *sample, threads, rate), rate};
    };
    try {
        m_readyGraph = std::async(std::launch::async, build);
    } catch (const std::system_error&) {
        // Without a thread for it, the graph is built when the first picture is there.
    }
}

double VideoReader::graphRate() const
{
    return m_sourceRateChange ? m_sourceRateChange->change.to.toDouble() : m_fileFormat.frameRate;
}

int VideoReader::graphThreadCount() const
{
    return graphThreads(m_fileFormat.size.expandedTo(m_format.size));
}

void VideoReader::feedGraph(const VideoFrame& frame)
{
    if (!frame)
        return;
    if (!m_graph && m_readyGraph.valid()) {
        ReadyGraph ready = m_readyGraph.get();
        if (ready.graph && ready.graph->accepts(*frame.avFrame()) && ready.rate == graphRate())
            m_graph = std::move(ready.graph);
    }
    if (!m_graph)
        m_graph = std::make_unique<FilterGraph>(m_graphDescription, *frame.avFrame(), graphThreadCount(),
                                                graphRate());
    m_graph->push(frame.avFrame());
}
