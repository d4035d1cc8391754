#pragma once

#include "media/ffmpeg.h"
#include "subtitle/subtitlecue.h"

#include <QSize>

#include <chrono>

/// One subtitle stream of a video, or a subtitle file, read packet by packet and decoded by FFmpeg, with its
/// times on the clock of the picture.
class SubtitleStream
{
public:
    enum class Kind { Text, Pictures };

    /// None unless the source is a stream of that kind or, for text, by its content an SRT, SSA or ASS file.
    /// Reading gives up while cancelled is true; the flag must outlive the result.
    static std::optional<SubtitleStream> open(const SubtitleSource& source, Kind kind,
                                              const std::atomic_bool* cancelled = nullptr);

    struct Freed
    {
        void operator()(AVSubtitle* subtitle) const;
    };
    struct Decoded
    {
        std::unique_ptr<AVSubtitle, Freed> subtitle;
        std::chrono::milliseconds time{};     ///< Of the packet, to which the subtitle's own times are added.
        std::chrono::milliseconds start{};    ///< When it is first shown.
        std::chrono::milliseconds duration{}; ///< Of the packet; 0 when the container gives none.
    };
    /// Passes over what is damaged; none at the end.
    std::optional<Decoded> next();

    const AVCodecContext& codec() const { return *m_codec; }
    const AVFormatContext& input() const { return *m_input; }
    /// The frame in whose pixels the pictures lie: the stream's own, else that of the video.
    QSize canvas() const;

private:
    SubtitleStream() = default;

    Av::Input m_input;
    Av::Codec m_codec;
    int m_stream = 0;
    QSize m_video;
    std::chrono::milliseconds m_origin{};     ///< The time stamp of position 0.
    std::chrono::milliseconds m_firstFrame{}; ///< The position at which the picture begins.
};
