#include "media/ratechange.h"

#include "media/ffmpeg.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace {

// Frame numbers times the terms of two rates outgrow 64 bits in a long film with unusual rates.
using Wide = __int128;

constexpr qint64 kMicroseconds = 1'000'000;
// A new frame less than a sixteenth of the way from an old one is that old one.
constexpr int kNearParts = 16;

/// The division rounded down, for a positive divisor.
qint64 floorDivided(Wide dividend, Wide divisor)
{
    const Wide quotient = dividend / divisor;
    return qint64(dividend % divisor < 0 ? quotient - 1 : quotient);
}

VideoFrame stamped(const VideoFrame& frame, std::chrono::microseconds time)
{
    Av::Frame copy(frame ? av_frame_clone(frame.avFrame()) : nullptr);
    if (!copy)
        return {};
    copy->pts = time.count();
    return VideoFrame(std::move(copy));
}

bool canMix(const AVFrame& first, const AVFrame& second)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(first.format));
    if (!format || first.format != second.format || first.width != second.width
        || first.height != second.height
        || (format->flags & (AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL)))
        return false;
    for (int component = 0; component < format->nb_components; ++component) {
        if (format->comp[component].depth != 8)
            return false;
    }
    return true;
}

} // namespace

qint64 RateChange::frameCount(qint64 oldFrames) const
{
    const Wide whole = Wide(to.denominator) * from.numerator;
    return floorDivided(2 * Wide(oldFrames) * to.numerator * from.denominator + whole, 2 * whole);
}

RateChange::Mix RateChange::mixOf(qint64 frame) const
{
    // The place is frame × step / whole in old frames.
    const Wide step = Wide(from.numerator) * to.denominator;
    const Wide whole = Wide(from.denominator) * to.numerator;
    const Wide place = frame * step;
    const qint64 old = floorDivided(place, whole);
    const Wide beyond = place - old * whole;
    if (kNearParts * beyond < whole)
        return {old, 0};
    if (kNearParts * beyond > (kNearParts - 1) * whole)
        return {old + 1, 0};
    return {old, int(floorDivided(2 * beyond * kWholeWeight + whole, 2 * whole))};
}

qint64 RateChange::firstFrameFrom(qint64 oldFrame) const
{
    // A new frame that stands at oldFrame - 1 or before takes nothing from oldFrame on, and the search counts
    // on from the last of those.
    qint64 frame = std::max<qint64>(floorDivided(Wide(oldFrame - 1) * from.denominator * to.numerator,
                                                 Wide(from.numerator) * to.denominator),
                                    0);
    while (mixOf(frame).frame < oldFrame)
        ++frame;
    return frame;
}

std::chrono::microseconds RateChange::timeOf(qint64 frame) const
{
    return std::chrono::microseconds(floorDivided(
        2 * Wide(frame) * kMicroseconds * to.denominator + to.numerator, 2 * Wide(to.numerator)));
}

qint64 RateChange::frameAt(std::chrono::microseconds time) const
{
    return std::max<qint64>(
        floorDivided(Wide(time.count()) * to.numerator, Wide(kMicroseconds) * to.denominator), 0);
}

RateChanger::RateChanger(const RateChange& change, qint64 firstWanted)
    : m_change(change)
    , m_next(std::max<qint64>(firstWanted, 0))
{}

std::vector<VideoFrame> RateChanger::add(qint64 number, const VideoFrame& frame)
{
    if (!frame || (m_latest && number <= m_latestNumber))
        return {};
    if (!m_latest)
        m_next = std::max(m_next, m_change.firstFrameFrom(number));
    m_previous = std::exchange(m_latest, frame);
    m_latestNumber = number;

    // Since the new rate is more than half the old one, no frame is made here that the end would not
    // have made: one that falls beyond the last old frame needs the one after it.
    std::vector<VideoFrame> made;
    for (;; ++m_next) {
        const RateChange::Mix mix = m_change.mixOf(m_next);
        if (mix.frame + (mix.weight > 0 ? 1 : 0) > m_latestNumber)
            return made;
        made.push_back(makeNext());
        m_hasMade = true;
    }
}

std::vector<VideoFrame> RateChanger::finish()
{
    std::vector<VideoFrame> made;
    if (!m_latest)
        return made;
    const qint64 end = m_change.frameCount(m_latestNumber + 1);
    if (!m_hasMade)
        m_next = std::min(m_next, std::max<qint64>(end - 1, 0));
    for (; m_next < end; ++m_next)
        made.push_back(makeNext());
    m_hasMade = m_hasMade || !made.empty();
    return made;
}

VideoFrame RateChanger::makeNext() const
{
    const RateChange::Mix mix = m_change.mixOf(m_next);
    const VideoFrame& first = held(mix.frame);
    const VideoFrame& second = held(mix.frame + 1);
    const bool alone = mix.weight == 0 || first == second;
    return stamped(alone ? first : mixedFrames(first, second, mix.weight), m_change.timeOf(m_next));
}

const VideoFrame& RateChanger::held(qint64 number) const
{
    return number >= m_latestNumber || !m_previous ? m_latest : m_previous;
}

VideoFrame mixedFrames(const VideoFrame& first, const VideoFrame& second, int weight)
{
    if (!first || !second || !canMix(*first.avFrame(), *second.avFrame()))
        return 2 * weight < RateChange::kWholeWeight ? first : second;

    // libavfilter's own mixes of two frames weigh in steps of 1/128 or cut the fraction off, and the
    // engine's bytes come out only with its steps of 1/32768 and its rounding.
    const AVFrame& a = *first.avFrame();
    const AVFrame& b = *second.avFrame();
    Av::Frame mixed(av_frame_alloc());
    mixed->format = a.format;
    mixed->width = a.width;
    mixed->height = a.height;
    if (av_frame_get_buffer(mixed.get(), 0) < 0 || av_frame_copy_props(mixed.get(), &a) < 0)
        return {};

    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(a.format));
    const int firstWeight = RateChange::kWholeWeight - weight;
    for (int plane = 0; plane < av_pix_fmt_count_planes(AVPixelFormat(a.format)); ++plane) {
        const int bytes = av_image_get_linesize(AVPixelFormat(a.format), a.width, plane);
        const bool chroma = plane == 1 || plane == 2;
        const int rows = chroma ? AV_CEIL_RSHIFT(a.height, format->log2_chroma_h) : a.height;
        for (int row = 0; row < rows; ++row) {
            const uint8_t* from = Av::rowOf(a, plane, row);
            const uint8_t* to = Av::rowOf(b, plane, row);
            uint8_t* out = Av::rowOf(*mixed, plane, row);
            for (int x = 0; x < bytes; ++x)
                out[x] = uint8_t((from[x] * firstWeight + to[x] * weight + RateChange::kWholeWeight / 2)
                                 / RateChange::kWholeWeight);
        }
    }
    return VideoFrame(std::move(mixed));
}
