#pragma once

#include "media/export.h"
#include "media/framerate.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

struct AVFormatContext;
struct AVStream;

/// The video frames of a file as a script engine's source makes a clip of them. Frame k is the
/// (k + 1)-th picture that the decoder returns, with one frame for every video packet that counts, and one
/// rate for all; no stamp places a picture. It is read by demuxing alone, in the background: the first
/// group of pictures is enough for frame 0, and a reader asks whether a frame is known yet. Once whole, it
/// is kept in memory for the recent files and on disk in the user's cache folder.
class KXMMEDIA_EXPORT SourceIndex
{
public:
    using Time = std::chrono::microseconds;

    /// One video packet in decoding order, in 16 bytes, since a film has hundreds of thousands.
    class Packet
    {
    public:
        enum Flag : quint8 {
            Key = 1,
            Discard = 2,    ///< Fed to the decoder, which makes no picture of it.
            Counted = 4,    ///< Makes a frame: neither discarded nor a picture's second field.
            Leading = 8,    ///< Shown before the key frame that comes before it in decoding order.
            Unstamped = 16, ///< Of a track whose stamps do not tell where its pictures are shown.
        };

        Packet() = default;
        Packet(qint64 stamp, qint64 position, quint8 flags)
            : m_stamp(stamp)
            , m_positionAndFlags(quint64(position + 1) << 8 | flags)
        {}

        /// In the stream's time base: what the engine reckons the rate with.
        qint64 stamp() const { return m_stamp; }
        /// Where the packet starts in the file, or -1 where the format does not tell.
        qint64 position() const { return qint64(m_positionAndFlags >> 8) - 1; }
        quint8 flags() const { return quint8(m_positionAndFlags & 0xff); }
        bool has(Flag flag) const { return (flags() & flag) != 0; }
        Packet with(Flag flag) const { return {m_stamp, position(), quint8(flags() | flag)}; }

        bool operator==(const Packet&) const = default;

    private:
        qint64 m_stamp = 0;
        quint64 m_positionAndFlags = 0;
    };

    /// What is kept of a file: enough to number its frames and to find the packets of any of them.
    struct Table
    {
        int stream = -1;
        int timeBaseNumerator = 0;
        int timeBaseDenominator = 1;
        qint64 fileStart = 0; ///< Microseconds, as the file's start time, which stamps are counted from.
        /// The earliest stamp at which a picture is shown, where the packets tell it, as the sound starts
        /// there.
        std::optional<qint64> firstShown;
        std::vector<Packet> packets;

        bool operator==(const Table&) const = default;
    };

    /// Where to start decoding so that the picture of a frame can be counted out, once the frame is known.
    struct Way
    {
        qint64 firstPacket = 0;    ///< A key packet, where decoding starts.
        qint64 countedFrom = 0;    ///< Pictures made of packets before this one are dropped.
        qint64 firstRank = 0;      ///< The place among the returned pictures of the first one that is kept.
        qint64 rank = 0;           ///< The place of the wanted picture among them.
        qint64 firstPosition = -1; ///< Of the first packet in the file, for a jump to it.
        qint64 firstStamp = 0;     ///< Likewise, in the stream's time base.
    };

    /// Null when the file cannot be read or has no video, and while cancelled is true. It returns once the
    /// first group of pictures is read, and a short file whole; the rest is read in the background until
    /// the last holder lets it go.
    static std::shared_ptr<const SourceIndex> read(const QString& path,
                                                   const std::atomic_bool* cancelled = nullptr);
    ~SourceIndex();

    /// The engine's rate, from the stamps of the first and the last frame, and its frame count.
    static FrameRate rateOf(Time first, Time last, qint64 frames);
    /// A rate that is close to one of television's and film's is taken for it.
    static FrameRate snapped(FrameRate rate);

    /// Until the whole index is read, the count, rate and duration are estimates that change once.
    bool isFinal() const;
    /// How far the reading has come, 0 to 1; none once it is done.
    std::optional<double> progress() const;

    qint64 frameCount() const;
    /// Where the engine starts the file's sound, since the file's start: where the first picture is shown.
    Time start() const;
    FrameRate rate() const;
    /// How long the clip lasts at its rate, whatever the stamps and the other streams say.
    std::chrono::milliseconds duration() const;

    /// When frame n is shown: n over the rate, since frame 0 is at 0.
    Time timeOfFrame(qint64 frame) const;
    /// The frame that is on show at that time, which is the last beyond the end.
    qint64 frameAt(Time time) const;
    /// The same at a rate and count of frames that a reader holds to until it announces new ones.
    static Time timeOfFrame(qint64 frame, FrameRate rate);
    static qint64 frameAt(Time time, FrameRate rate, qint64 frameCount);

    /// Frames shown before the first returned picture is shown a second time: the discarded packets,
    /// and those before a first key frame that has no leading pictures.
    qint64 lead() const;
    /// Whether the clip has that frame, once the index knows; false when cancelled first.
    bool hasFrame(qint64 frame, const std::atomic_bool* cancelled) const;
    /// How to decode the picture of that frame, which is clamped to the clip. It waits until the frame's
    /// group is known, and is none when cancelled first.
    std::optional<Way> wayTo(qint64 frame, const std::atomic_bool* cancelled) const;
    /// The number of the packet that starts at that byte of the file.
    std::optional<qint64> packetAt(qint64 position) const;
    int stream() const;

    /// Where kept indexes go: the desktop's cache folder of the user.
    static QString cacheFolder();
    /// Holds every reading in the background between two packets while held is true, so that a test can
    /// tell what comes before an index is whole.
    static void holdReadings(bool held);

private:
    struct State;
    class Reading;

    SourceIndex(std::shared_ptr<State> state, std::shared_ptr<Reading> reading);
    static bool readSampleTable(State& state, AVFormatContext& input, const AVStream& stream);
    /// The whole index, kept on disk and among the recent ones in memory unless it was cut short.
    static std::shared_ptr<const SourceIndex> keep(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
    std::shared_ptr<Reading> m_reading; ///< None once the index was whole when this was made.
};
