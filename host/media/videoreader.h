#pragma once

#include "media/picturefilter.h"
#include "media/playbackplan.h"

#include <atomic>

struct AVFrame;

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
        /// False while the frame count, length and rate of the plan's source clip are not yet final, as its
        /// index is still being read; they may change once, when it is done.
        bool final = true;
    };

    /// Null on failure, with one plain line in error. While cancelled is true, everything gives up as
    /// soon as it can; the flag must outlive the reader.
    static std::unique_ptr<VideoReader> open(const PlaybackPlan& plan, QString* error = nullptr,
                                             const std::atomic_bool* cancelled = nullptr);
    ~VideoReader();

    const Format& format() const { return m_format; }
    /// None when no index is being read, else how far the reading has come, from 0 to 1.
    std::optional<double> sourceProgress() const;
    /// Whether the format has changed since the last call, as it does when the index is done.
    bool refreshFormat();

    /// The frame that is on show at that time, which beyond the end is the last. Reading goes on after it.
    VideoFrame frameAt(std::chrono::milliseconds time);
    /// None at the end.
    VideoFrame next();

private:
    VideoReader();

    void seekSource(std::chrono::microseconds time);
    /// The next frame of the file or of its clip, which is the caller's to change.
    std::shared_ptr<AVFrame> nextOfSource();
    std::shared_ptr<AVFrame> nextOfClip();
    VideoFrame nextOfGraph();
    void changeRate(const VideoFrame& frame, qint64 framesSinceSeek);
    /// At the size of the file's frames and in that pixel format.
    VideoFrame fitted(const VideoFrame& frame, int format);
    void feedGraph(const VideoFrame& frame);

    std::unique_ptr<StreamDecoder> m_decoder;
    std::shared_ptr<const SourceIndex> m_clip; ///< Null for a file that is read by its own stamps.
    qint64 m_nextClipFrame = 0;
    std::shared_ptr<AVFrame> m_clipPicture;  ///< The picture of the frame before, or none after a seek.
    std::shared_ptr<AVFrame> m_laterPicture; ///< Decoded for a frame after the next.
    qint64 m_laterFrame = 0;
    bool m_decoderEnded = false;
    Format m_format;
    Format m_fileFormat;

    QString m_graphDescription; ///< Empty for a plan without a graph.
    std::optional<PictureGraph::SourceRateChange> m_sourceRateChange;
    std::unique_ptr<FilterGraph> m_graph;
    PictureFilter m_graphInput;
    std::optional<PictureFilter> m_rateChangeInput; ///< With the threads of the graph.
    std::optional<RateChanger> m_rateChanger;       ///< Anew after each seek.
    qint64 m_firstNumber = 0;                 ///< Of the first frame since the seek, at the source's rate.
    std::chrono::microseconds m_graphStart{}; ///< The stretch of the file that the graph has been fed.
    std::chrono::microseconds m_graphEnd{};
    std::optional<std::chrono::microseconds> m_firstFedTime; ///< Of the first frame since the seek.
    qint64 m_framesFed = 0;
    bool m_graphHasAll = false;
    VideoFrame m_readAhead;
};
