#include "media/sourceindex.h"

#include "media/ffmpeg.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <optional>

namespace {

using Time = SourceIndex::Time;

constexpr qint64 kMicroseconds = 1'000'000;
/// Checked in this order; each stands for itself and, unless it is a multiple of 25, for its NTSC form.
constexpr int kStandardRates[] = {24, 25, 30, 48, 50, 60, 100, 120};

struct Packet
{
    int64_t stamp; ///< In the stream's time base.
    bool key;
};

} // namespace

std::shared_ptr<const SourceIndex> SourceIndex::read(const QString& path, const std::atomic_bool* cancelled)
{
    // A script is read again at each change in the 3D wizard, and a long recording takes seconds to read.
    static QMutex mutex;
    static std::pair<QString, std::shared_ptr<const SourceIndex>> latest;
    const QFileInfo file(path);
    const QString key = QString("%1|%2|%3")
                            .arg(file.absoluteFilePath())
                            .arg(file.size())
                            .arg(file.lastModified().toMSecsSinceEpoch());
    {
        const QMutexLocker lock(&mutex);
        if (latest.first == key)
            return latest.second;
    }
    std::shared_ptr<const SourceIndex> index = readFile(path, cancelled);
    if (index) {
        const QMutexLocker lock(&mutex);
        latest = {key, index};
    }
    return index;
}

std::shared_ptr<const SourceIndex> SourceIndex::readFile(const QString& path,
                                                         const std::atomic_bool* cancelled)
{
    const Av::Input input = Av::openInput(path, nullptr, cancelled);
    const int video = input ? Av::videoStreamOf(*input) : -1;
    if (video < 0)
        return nullptr;
    for (unsigned index = 0; index < input->nb_streams; ++index)
        input->streams[index]->discard = int(index) == video ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    // In the order of decoding. A packet without a stamp of its own comes just after the one before it.
    std::vector<Packet> packets;
    std::optional<int64_t> firstDecoded;
    std::optional<int64_t> lastDecoded;
    bool everyPacketDecoded = true;
    const Av::Packet packet(av_packet_alloc());
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (cancelled && *cancelled)
            return nullptr;
        if (packet->stream_index == video) {
            int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (stamp == AV_NOPTS_VALUE)
                stamp = packets.empty() ? 0 : packets.back().stamp + 1;
            packets.push_back({stamp, (packet->flags & AV_PKT_FLAG_KEY) != 0});
            everyPacketDecoded = everyPacketDecoded && packet->dts != AV_NOPTS_VALUE;
            if (packet->dts != AV_NOPTS_VALUE) {
                firstDecoded = firstDecoded.value_or(packet->dts);
                lastDecoded = packet->dts;
            }
        }
        av_packet_unref(packet.get());
    }
    if (packets.empty())
        return nullptr;

    const AVRational timeBase = input->streams[video]->time_base;
    const int64_t fileStart = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
    // As the decoder's stamps are reckoned, so that a picture finds its frame.
    const auto sinceStart = [&](int64_t stamp) {
        return Time(std::llround(double(stamp) * av_q2d(timeBase) * AV_TIME_BASE - double(fileStart)));
    };

    std::vector<int64_t> shown;
    shown.reserve(packets.size());
    for (const Packet& each : packets)
        shown.push_back(each.stamp);
    std::ranges::sort(shown);

    // The decoder makes no picture of the packets before the first key frame, nor of that frame's leading
    // pictures (shown before it, decoded after it) when the group that they lean on was cut away. One rule
    // fills the frames as the engine does: frame n shows the picture that bears the stamp of the frame
    // shown (n + s)-th, or where none does the one before, or at the very start the first picture; s is 0
    // unless the first key frame has leading pictures, when it is the count of frames shown before that
    // key frame. So a cut H.264 group keeps each picture at its stamp, the first one repeated before it,
    // and a cut MPEG-2 group shows its pictures from frame 0 on, the last one repeated at the end.
    qint64 shift = 0;
    const auto key = std::ranges::find_if(packets, &Packet::key);
    if (key != packets.end()) {
        const auto nextKey = std::ranges::find_if(key + 1, packets.end(), &Packet::key);
        if (std::any_of(key + 1, nextKey, [&](const Packet& each) { return each.stamp < key->stamp; }))
            shift = std::ranges::lower_bound(shown, key->stamp) - shown.begin();
    }

    std::shared_ptr<SourceIndex> index(new SourceIndex);
    index->m_frameCount = qint64(shown.size());
    index->m_start = sinceStart(shown.front());
    // A cut leaves gaps among the stamps at which pictures are shown, where a picture that it cut away
    // had stood, but none among the stamps of decoding. Not every format stores those.
    index->m_rate = everyPacketDecoded
                        ? rateOf(sinceStart(*firstDecoded), sinceStart(*lastDecoded), index->m_frameCount)
                        : rateOf(sinceStart(shown.front()), sinceStart(shown.back()), index->m_frameCount);
    if (!index->m_rate.isValid()) {
        const AVRational guessed = av_guess_frame_rate(input.get(), input->streams[video], nullptr);
        index->m_rate = guessed.num > 0 && guessed.den > 0 ? FrameRate::reduced(guessed.num, guessed.den)
                                                           : FrameRate{25, 1};
    }
    for (auto stamp = shown.begin() + shift; stamp != shown.end(); ++stamp)
        index->m_stamps.push_back(sinceStart(*stamp));
    return index;
}

FrameRate SourceIndex::rateOf(Time first, Time last, qint64 frames)
{
    if (frames < 2 || last <= first)
        return {};
    const qint64 interval = (last - first).count() / (frames - 1);
    return interval > 0 ? snapped(FrameRate::reduced(kMicroseconds, interval)) : FrameRate{};
}

FrameRate SourceIndex::snapped(FrameRate rate)
{
    const double value = rate.toDouble();
    for (const int standard : kStandardRates) {
        const double ntsc = standard / 1.001;
        const double tolerance = (standard - ntsc) / 2;
        if (std::abs(value - standard) < tolerance)
            return {standard, 1};
        if (standard % 25 != 0 && std::abs(value - ntsc) < tolerance)
            return FrameRate::reduced(standard * 1000, 1001);
    }
    return rate;
}

std::chrono::milliseconds SourceIndex::duration() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(timeOfFrame(m_frameCount));
}

Time SourceIndex::timeOfFrame(qint64 frame) const
{
    // Rounded up, so that the millisecond that a frame reports finds that frame again.
    return Time(av_rescale_rnd(frame, m_rate.denominator * kMicroseconds, m_rate.numerator, AV_ROUND_UP));
}

qint64 SourceIndex::frameAt(Time time) const
{
    if (time < Time::zero())
        return 0;
    const qint64 frame =
        av_rescale_rnd(time.count(), m_rate.numerator, m_rate.denominator * kMicroseconds, AV_ROUND_DOWN);
    return std::min(frame, m_frameCount - 1);
}

Time SourceIndex::stampOfFrame(qint64 frame) const
{
    if (m_stamps.empty())
        return {};
    return m_stamps[std::clamp<qint64>(frame, 0, qint64(m_stamps.size()) - 1)];
}

qint64 SourceIndex::frameOfStamp(Time stamp) const
{
    const auto after = std::ranges::upper_bound(m_stamps, stamp);
    return std::max<qint64>(after - m_stamps.begin() - 1, 0);
}
