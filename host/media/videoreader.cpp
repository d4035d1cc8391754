#include "media/videoreader.h"

#include "media/filtergraph.h"
#include "media/parallelfilter.h"
#include "media/streamdecoder.h"

#include <QCoreApplication>
#include <QThread>

using namespace std::chrono_literals;

namespace {

/// A graph that changes the rate may make the frame for a time out of slightly earlier ones.
constexpr int kGraphLeadFrames = 2;
/// Longer than any frame that a graph holds back.
constexpr auto kPastEnd = 1s;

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

/// How many frames are made at once of each frame's own work. Up to full HD, one thread keeps up with the
/// decoder; beyond, a frame's conversions take longer than decoding it. Half the machine's threads for each
/// end leaves the decoder its own; more made 4K play no faster.
int workThreads(const QSize& size)
{
    constexpr int kMostThreads = 8;
    if (!isBeyondFullHd(size))
        return 1;
    return std::clamp(QThread::idealThreadCount() / 2, 1, kMostThreads);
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
        reader->m_mixedPlanes = graph->mixedPlanes;
        const QSize largest = info.videoSize.expandedTo(graph->size);
        const auto work = [&largest](const QString& filters) {
            return std::make_unique<ParallelFilter>(filters, workThreads(largest), graphThreads(largest));
        };
        reader->m_sourceWork = work(graph->sourceFilters);
        reader->m_shownWork = work(graph->shownFilters);
        reader->m_format = {graph->size, graph->displayAspectRatio, graph->frameRate.toDouble(), length,
                            reader->m_fileFormat.final};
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

std::chrono::milliseconds VideoReader::withinReach(std::chrono::milliseconds time) const
{
    // Past its source's end a graph repeats what it made last, so a while beyond its end shows what an hour
    // beyond does, without making every frame in between, which took minutes for a large picture.
    if (m_graphDescription.isEmpty() || !m_clip)
        return time;
    // Whether the source reaches that far is known once its index is read to there, as the seek waits for
    // anyway; a container may promise more than it holds.
    if (!m_format.final)
        m_clip->hasFrame(SourceIndex::frameAt(time, m_clipRate, std::numeric_limits<qint64>::max()),
                         m_cancelled);
    if (!m_clip->isFinal())
        return time;
    // Until the figures are announced, those of the plan are estimates too.
    const auto end = m_format.final    ? m_format.duration
                     : m_measureLength ? m_measureLength()
                                       : m_clip->duration();
    return end > 0ms ? std::min(time, end + kPastEnd) : time;
}

VideoFrame VideoReader::frameAt(std::chrono::milliseconds time)
{
    time = withinReach(time);
    // The end of that millisecond, since a frame's time is rounded down.
    m_graphEnd = time + 999us;
    m_graphStart = m_graphEnd;
    if (!m_graphDescription.isEmpty()) {
        auto lead = frameDuration(m_format.frameRate);
        if (m_sourceRateChange)
            lead = std::max(lead, frameDuration(m_sourceRateChange->to.toDouble()));
        m_graphStart = std::max(m_graphEnd - kGraphLeadFrames * lead, 0us);
    }
    seekSource(m_graphStart);
    m_graph.reset();
    m_mixed = {};
    m_mixBegun = false;
    m_firstFedTime.reset();
    m_framesFed = 0;
    m_framesChanged = 0;
    m_graphHasAll = false;
    m_sourceEnded = false;
    m_sourceFormat = -1;
    m_readAhead = {};
    // One frame is wanted now; those after it are made ahead once play goes on.
    m_ahead = 1;
    if (m_sourceWork) {
        m_sourceWork->clear();
        m_shownWork->clear();
    }
    if (m_sourceRateChange)
        m_rateChanger.emplace(*m_sourceRateChange, m_sourceRateChange->frameAt(m_graphStart));

    VideoFrame shown = nextFrame();
    // A graph may make several frames of the one that the decoder has found.
    while (m_graph && shown && shown.time() < time && (m_readAhead = nextFrame())
           && m_readAhead.time() <= time)
        shown = std::exchange(m_readAhead, {});
    return shown;
}

VideoFrame VideoReader::next()
{
    if (m_sourceWork)
        m_ahead = std::min(m_ahead + 1, m_sourceWork->threads());
    return nextFrame();
}

VideoFrame VideoReader::nextFrame()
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
        // Shown frames leave in their order, once as many are under way as may be.
        if (m_shownWork->pending() >= m_ahead)
            return m_shownWork->take();
        if (std::shared_ptr<AVFrame> frame = pullGraph()) {
            m_shownWork->give(VideoFrame(std::move(frame)));
            continue;
        }
        if (m_graphHasAll || (m_graph && !m_graph->isValid()))
            return m_shownWork->pending() > 0 ? m_shownWork->take() : VideoFrame();
        feedSource();
    }
}

std::shared_ptr<AVFrame> VideoReader::pullGraph()
{
    if (!m_graph)
        return nullptr;
    if (!m_mixedPlanes)
        return m_graph->pull();
    // The pictures that are mixed follow each other alike, as the graph has made sure, but after a seek one
    // may begin earlier than another: the mix begins where all have begun, as libavfilter's would.
    for (;;) {
        for (size_t output = 0; output < m_mixed.size(); ++output) {
            if (!m_mixed[output] && !(m_mixed[output] = m_graph->pull(int(output))))
                return nullptr;
        }
        if (m_mixBegun)
            break;
        const qint64 begin =
            std::ranges::max(m_mixed, {}, [](const auto& picture) { return picture->pts; })->pts;
        m_mixBegun = true;
        for (std::shared_ptr<AVFrame>& picture : m_mixed) {
            if (picture->pts < begin) {
                picture.reset();
                m_mixBegun = false;
            }
        }
    }
    const AVFrame& first = *m_mixed.front();
    const std::shared_ptr<AVFrame> frame = Av::Frame(av_frame_alloc());
    if (!frame || av_frame_copy_props(frame.get(), &first) < 0)
        return nullptr;
    frame->width = first.width;
    frame->height = first.height;
    frame->format = AV_PIX_FMT_GBRP;
    frame->pts = first.pts;
    for (size_t plane = 0; plane < m_mixedPlanes->size(); ++plane) {
        const auto [output, from] = (*m_mixedPlanes)[plane];
        AVFrame& picture = *m_mixed[size_t(output)];
        AVBufferRef* const buffer = av_frame_get_plane_buffer(&picture, from);
        if (picture.format != AV_PIX_FMT_GBRP || !buffer || !(frame->buf[plane] = av_buffer_ref(buffer)))
            return nullptr;
        frame->data[plane] = picture.data[from];
        frame->linesize[plane] = picture.linesize[from];
    }
    m_mixed = {};
    return frame;
}

void VideoReader::feedSource()
{
    while (!m_sourceEnded && m_sourceWork->pending() < m_ahead) {
        const std::shared_ptr<AVFrame> frame = nextOfSource();
        if (!frame) {
            m_sourceEnded = true;
            break;
        }
        const auto stamp = StreamDecoder::timeOf(*frame);
        m_firstFedTime = m_firstFedTime.value_or(stamp);
        // The rate changer numbers the frames in their order itself.
        if (!m_rateChanger) {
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
        }
        if (m_sourceFormat < 0)
            m_sourceFormat = frame->format;
        m_sourceWork->give(fitted(VideoFrame(frame), m_sourceFormat));
    }

    if (m_sourceWork->pending() > 0) {
        const VideoFrame frame = m_sourceWork->take();
        if (m_rateChanger)
            changeRate(frame, m_framesChanged++);
        else
            feedGraph(frame);
        return;
    }
    m_graphHasAll = true;
    if (m_rateChanger) {
        for (const VideoFrame& made : m_rateChanger->finish())
            feedGraph(made);
        m_graphEnd = m_rateChanger->end();
    }
    if (m_graph)
        m_graph->finish(m_graphEnd);
}

void VideoReader::changeRate(const VideoFrame& frame, qint64 framesSinceSeek)
{
    const RateChange& change = *m_sourceRateChange;
    // Numbered in their order from the first one, as they are timed.
    if (framesSinceSeek == 0) {
        m_firstNumber = std::llround(double(m_firstFedTime->count()) * change.from.numerator
                                     / change.from.denominator / AV_TIME_BASE);
    }
    for (const VideoFrame& made : m_rateChanger->add(m_firstNumber + framesSinceSeek, frame))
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
        const double rate = m_sourceRateChange ? m_sourceRateChange->to.toDouble() : m_fileFormat.frameRate;
        m_graph = std::make_unique<FilterGraph>(m_graphDescription, *frame.avFrame(),
                                                graphThreads(m_fileFormat.size.expandedTo(m_format.size)),
                                                rate, m_mixedPlanes ? int(m_mixedPlanes->size()) : 1);
    }
    m_graph->push(frame.avFrame());
}
