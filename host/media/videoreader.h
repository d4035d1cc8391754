#pragma once

#include "media/picturefilter.h"
#include "media/playbackplan.h"

#include <atomic>
#include <functional>

struct AVFrame;

class IndexedDecoder;
class ParallelFilter;
class StreamDecoder;

/// The pictures of a plan, one after the other. For one thread at a time.
class KXMMEDIA_EXPORT VideoReader
{
public:
    /// Of the frames that are read, so after the plan's graph.
    struct Format
    {
        QSize size;
        double displayAspectRatio = 0;
        double frameRate = 0;
        std::chrono::milliseconds duration{}; ///< 0 when the file does not tell.
        /// False while the frame count, length and rate of the plan's source clip are not yet final (its
        /// index is still being read); they may change once, when it is done.
        bool final = true;
    };

    /// Null on failure, with one plain line in error. While cancelled is true, everything gives up as
    /// soon as it can; the flag must outlive the reader.
    static std::unique_ptr<VideoReader> open(const PlaybackPlan& plan, QString* error = nullptr,
                                             const std::atomic_bool* cancelled = nullptr);
    ~VideoReader();

    const Format& format() const { return m_format; }
    /// None when no index is being read, else how far the reading has come, 0 to 1.
    std::optional<double> sourceProgress() const;
    /// True when the format changed since the last call, which it does once, when the index is done.
    bool refreshFormat();

    /// The frame that is on show at that time, which beyond the end is the last. Reading goes on after it.
    VideoFrame frameAt(std::chrono::milliseconds time);
    /// None at the end. Frames that follow one after the other are made several at once, where the
    /// picture is large enough for that to pay.
    VideoFrame next();

private:
    VideoReader();

    VideoFrame nextFrame();
    /// The time to seek a graph to in place of that one, which shows the same frame.
    std::chrono::milliseconds withinReach(std::chrono::milliseconds time) const;

    void seekSource(std::chrono::microseconds time);
    /// The next frame of the file or of its clip, which is the caller's to change.
    std::shared_ptr<AVFrame> nextOfSource();
    std::shared_ptr<AVFrame> nextOfClip();
    VideoFrame nextOfGraph();
    /// The next frame that the graph has made, or that the mix makes of those it has made; null for none yet.
    std::shared_ptr<AVFrame> pullGraph();
    /// Gives the graph the next frame of the source, or tells it that there is none.
    void feedSource();
    void changeRate(const VideoFrame& frame, qint64 framesSinceSeek);
    /// At the size of the file's frames and in that pixel format.
    VideoFrame fitted(const VideoFrame& frame, int format);
    void feedGraph(const VideoFrame& frame);

    void adoptClip();

    std::unique_ptr<StreamDecoder> m_decoder;  ///< For a file that is read by its own stamps.
    std::shared_ptr<const SourceIndex> m_clip; ///< Else the file's frames as the engine numbers them.
    std::unique_ptr<IndexedDecoder> m_clipDecoder;
    const std::atomic_bool* m_cancelled = nullptr;
    FrameRate m_clipRate;    ///< As the clip's rate was when the format was last announced.
    qint64 m_clipFrames = 0; ///< Likewise.
    std::function<std::chrono::milliseconds()> m_measureLength;
    qint64 m_nextClipFrame = 0;
    std::shared_ptr<AVFrame> m_clipPicture; ///< The latest picture that the decoder returned.
    qint64 m_clipRank = -1;                 ///< Its place among those that it returns from the start.
    bool m_clipStarted = false;
    bool m_decoderEnded = false;
    Format m_format;
    Format m_fileFormat;

    QString m_graphDescription; ///< Empty for a plan without a graph.
    std::optional<RateChange> m_sourceRateChange;
    std::unique_ptr<FilterGraph> m_graph;
    std::optional<std::array<PictureGraph::Plane, 3>> m_mixedPlanes;
    std::array<std::shared_ptr<AVFrame>, 3> m_mixed; ///< What has been pulled of the pictures to mix.
    bool m_mixBegun = false;                         ///< Since the seek.
    PictureFilter m_graphInput;
    std::unique_ptr<ParallelFilter> m_sourceWork; ///< Of the plan's sourceFilters.
    std::unique_ptr<ParallelFilter> m_shownWork;  ///< Of its shownFilters.
    int m_ahead = 1;                              ///< Frames under way in each; one after a seek.
    int m_sourceFormat = -1;                      ///< Of the first frame since the seek.
    bool m_sourceEnded = false;
    qint64 m_framesChanged = 0;               ///< Source frames that the rate changer has had since the seek.
    std::optional<RateChanger> m_rateChanger; ///< Anew after each seek.
    qint64 m_firstNumber = 0;                 ///< Of the first frame since the seek, at the source's rate.
    std::chrono::microseconds m_graphStart{}; ///< The stretch of the file that the graph has been fed.
    std::chrono::microseconds m_graphEnd{};
    std::optional<std::chrono::microseconds> m_firstFedTime; ///< Of the first frame since the seek.
    qint64 m_framesFed = 0;
    bool m_graphHasAll = false;
    VideoFrame m_readAhead;
};
