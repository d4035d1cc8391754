#pragma once

#include "media/ffmpeg.h"

#include <deque>

/// Decodes one stream of a file, passing over whatever is damaged. Each stream gets a decoder, and so a
/// place in the file, of its own: picture and sound never wait for each other. All times, the frames'
/// stamps included, are microseconds since the file's start.
class StreamDecoder
{
public:
    using Time = std::chrono::microseconds;

    /// Null when there is no decoder for that stream. The input is the one opened from that path.
    static std::unique_ptr<StreamDecoder> open(Av::Input input, const QString& path, int stream,
                                               const std::atomic_bool* cancelled);

    /// Makes the frame that is on show at that time the next one.
    void seek(Time time);
    /// Null at the end, and while cancelled.
    Av::Frame next();

    static Time timeOf(const AVFrame& frame) { return Time(frame.pts); }

private:
    StreamDecoder(Av::Input input, const QString& path, int stream, const std::atomic_bool* cancelled);

    const AVStream& stream() const { return *m_input->streams[m_stream]; }
    Time fromStamp(int64_t stamp) const;
    void ignoreOtherStreams();
    bool jumpTo(Time time);
    void rewind();
    Av::Frame decode();
    bool sendPacket();
    bool isOvertaken(const AVPacket& packet);
    void stamp(AVFrame& frame);

    Av::Input m_input;
    const QString m_path;
    const int m_stream;
    const std::atomic_bool* const m_cancelled;
    const Time m_fileStart;
    Av::Codec m_codec;
    const Av::Packet m_packet;

    bool m_atStart = true;
    Time m_expectedTime{};               ///< For a frame that has no stamp.
    std::optional<Time> m_seekTarget;    ///< While frames are decoded only to get there.
    std::optional<Time> m_bestCandidate; ///< The latest packet so far that is not after the target.
    std::deque<Av::Frame> m_decodedAhead;
};
