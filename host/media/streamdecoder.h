#pragma once

#include "media/ffmpeg.h"
#include "media/sourceindex.h"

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

/// Decodes the video of a file by the numbers of its packets in the file's source index, so that its
/// pictures are counted in the order in which they come, never placed by their stamps.
class IndexedDecoder
{
public:
    /// Null when there is no decoder for the index's stream. The input is the one opened from that path.
    static std::unique_ptr<IndexedDecoder> open(Av::Input input, const QString& path,
                                                std::shared_ptr<const SourceIndex> index,
                                                const std::atomic_bool* cancelled);

    /// Decodes from the way's first packet on, so that the next picture is the first one that it counts.
    void start(const SourceIndex::Way& way);
    /// The next picture that the decoder returns, counted from the way on; null at the end, and while
    /// cancelled. Its pts is the number of the packet that it was made of.
    Av::Frame next();

private:
    IndexedDecoder(Av::Input input, const QString& path, std::shared_ptr<const SourceIndex> index,
                   const std::atomic_bool* cancelled);

    bool isCancelled() const { return m_cancelled && *m_cancelled; }
    void jump(int stepsBack);
    void rewind();
    bool sendPacket();

    Av::Input m_input;
    const QString m_path;
    const std::shared_ptr<const SourceIndex> m_index;
    const int m_stream;
    const std::atomic_bool* const m_cancelled;
    Av::Codec m_codec;
    const Av::Packet m_packet;
    /// Of the next video packet that the input gives, or none after a jump, until one is recognised.
    std::optional<qint64> m_nextNumber = 0;
    SourceIndex::Way m_way;
    int m_stepsBack = 0;
    int m_unrecognised = 0;
    bool m_flushed = false;
};
