#include "media/colourconversion.h"

#include "media/ffmpeg.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/imgutils.h>
}

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

/// The share of red and of blue in the luma of a colour space, as libswscale takes them from a frame's tag.
struct LumaWeights
{
    double red;
    double blue;
};

LumaWeights weightsOf(AVColorSpace space)
{
    switch (space) {
    case AVCOL_SPC_BT709:
        return {0.2126, 0.0722};
    case AVCOL_SPC_FCC:
        return {0.30, 0.11};
    case AVCOL_SPC_SMPTE240M:
        return {0.212, 0.087};
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return {0.2627, 0.0593};
    default:
        return {0.299, 0.114};
    }
}

// RGB to YUV in whole numbers, alike in the vector code and the plain. A channel v of a pixel adds
// ((v << 8) * c) >> 16 to the luma in 256ths, c of 16 bits; the sum s of the channel over the 2 x 4 pixels
// that one chroma value weighs, 1, 3, 3, 1 down and two across, adds ((s << 3) * c) >> 16 to the chroma in
// 64ths, c signed. Each step rounds down by less than a 64th, so the result is the exact one rounded, or
// next to it.

struct RgbToYuv
{
    std::array<uint16_t, 3> luma; ///< Red, green and blue.
    std::array<int16_t, 3> blue;  ///< Cb.
    std::array<int16_t, 3> red;   ///< Cr.
};

constexpr int kLumaOffset = (16 << 8) + (1 << 7);
constexpr int kChromaOffset = (128 << 6) + (1 << 5);

RgbToYuv rgbToYuv(AVColorSpace space)
{
    const LumaWeights weights = weightsOf(space);
    const std::array<double, 3> luma{weights.red, 1 - weights.red - weights.blue, weights.blue};
    constexpr double kLumaRange = 219.0 / 255;
    constexpr double kChromaRange = 224.0 / 255;
    RgbToYuv made{};
    for (size_t channel = 0; channel < 3; ++channel) {
        const double blue = ((channel == 2) - luma[channel]) / (2 * (1 - weights.blue));
        const double red = ((channel == 0) - luma[channel]) / (2 * (1 - weights.red));
        made.luma[channel] = uint16_t(std::lround(luma[channel] * kLumaRange * 65536));
        made.blue[channel] = int16_t(std::lround(blue * kChromaRange * 32768));
        made.red[channel] = int16_t(std::lround(red * kChromaRange * 32768));
    }
    return made;
}

int lumaPart(uint32_t value, uint32_t weight)
{
    return int(((value << 8) * weight) >> 16);
}

int chromaPart(int sum, int weight)
{
    return ((sum << 3) * weight) >> 16;
}

/// The planes of a picture in planar RGB, in the order of their channels rather than of FFmpeg's planes.
struct RgbRows
{
    std::array<const uint8_t*, 3> channel; ///< Red, green and blue.
};

RgbRows rgbRowOf(const AVFrame& picture, int row)
{
    return {{Av::rowOf(picture, 2, row), Av::rowOf(picture, 0, row), Av::rowOf(picture, 1, row)}};
}

void lumaRow(const RgbRows& rgb, uint8_t* luma, int from, int width, const RgbToYuv& weights)
{
    for (int x = from; x < width; ++x) {
        int sum = kLumaOffset;
        for (size_t channel = 0; channel < 3; ++channel)
            sum += lumaPart(rgb.channel[channel][x], weights.luma[channel]);
        luma[x] = uint8_t(sum >> 8);
    }
}

/// The four rows that one row of chroma weighs, 1, 3, 3 and 1.
using ChromaRows = std::array<RgbRows, 4>;

int channelSum(const ChromaRows& rows, size_t channel, int x)
{
    const auto pair = [&](size_t row) {
        return rows[row].channel[channel][2 * x] + rows[row].channel[channel][2 * x + 1];
    };
    return pair(0) + 3 * (pair(1) + pair(2)) + pair(3);
}

void chromaRow(const ChromaRows& rows, uint8_t* blue, uint8_t* red, int from, int width,
               const RgbToYuv& weights)
{
    for (int x = from; x < width; ++x) {
        int cb = kChromaOffset;
        int cr = kChromaOffset;
        for (size_t channel = 0; channel < 3; ++channel) {
            const int sum = channelSum(rows, channel, x);
            cb += chromaPart(sum, weights.blue[channel]);
            cr += chromaPart(sum, weights.red[channel]);
        }
        blue[x] = uint8_t(std::clamp(cb >> 6, 0, 255));
        red[x] = uint8_t(std::clamp(cr >> 6, 0, 255));
    }
}

#if defined(__x86_64__)

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Code for the vector unit of most machines of the last ten years; the plain code makes the same numbers.
#define AVX2 __attribute__((target("avx2")))

AVX2 __m256i load(const uint8_t* bytes)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

/// As lumaRow, 32 pixels at a time; returns where it stopped.
AVX2 int lumaRowAvx2(const RgbRows& rgb, uint8_t* luma, int width, const RgbToYuv& weights)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i offset = _mm256_set1_epi16(kLumaOffset);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        __m256i low = offset;
        __m256i high = offset;
        for (size_t channel = 0; channel < 3; ++channel) {
            const __m256i values = load(rgb.channel[channel] + x);
            const __m256i weight = _mm256_set1_epi16(int16_t(weights.luma[channel]));
            // Unpacked into the high byte of a 16-bit lane, a value is shifted by 8.
            low = _mm256_add_epi16(low, _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, values), weight));
            high = _mm256_add_epi16(high, _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, values), weight));
        }
        const __m256i packed = _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(luma + x), packed);
    }
    return x;
}

/// The sums of the pairs of values of one channel in a row.
AVX2 __m256i pairsOf(const uint8_t* values)
{
    return _mm256_maddubs_epi16(load(values), _mm256_set1_epi8(1));
}

AVX2 void storeChroma(uint8_t* to, __m256i sum)
{
    const __m256i values = _mm256_srai_epi16(sum, 6);
    // Packing works in halves of 128 bits, so the two halves of the result are put next to each other.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(values, values), 0b1000);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(packed));
}

/// As chromaRow, 16 values at a time; returns where it stopped.
AVX2 int chromaRowAvx2(const ChromaRows& rows, uint8_t* blue, uint8_t* red, int width,
                       const RgbToYuv& weights)
{
    const __m256i offset = _mm256_set1_epi16(kChromaOffset);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        __m256i cb = offset;
        __m256i cr = offset;
        for (size_t channel = 0; channel < 3; ++channel) {
            const __m256i inner = _mm256_add_epi16(pairsOf(rows[1].channel[channel] + 2 * x),
                                                   pairsOf(rows[2].channel[channel] + 2 * x));
            const __m256i outer = _mm256_add_epi16(pairsOf(rows[0].channel[channel] + 2 * x),
                                                   pairsOf(rows[3].channel[channel] + 2 * x));
            const __m256i sum =
                _mm256_add_epi16(outer, _mm256_add_epi16(inner, _mm256_add_epi16(inner, inner)));
            const __m256i shifted = _mm256_slli_epi16(sum, 3);
            cb = _mm256_add_epi16(cb, _mm256_mulhi_epi16(shifted, _mm256_set1_epi16(weights.blue[channel])));
            cr = _mm256_add_epi16(cr, _mm256_mulhi_epi16(shifted, _mm256_set1_epi16(weights.red[channel])));
        }
        storeChroma(blue + x, cb);
        storeChroma(red + x, cr);
    }
    return x;
}

#endif

void convertRgbToYuv(const AVFrame& from, AVFrame& to)
{
    const RgbToYuv weights = rgbToYuv(from.colorspace);
    const int width = from.width;
    const int height = from.height;
    for (int y = 0; y < height; ++y) {
        const RgbRows rgb = rgbRowOf(from, y);
        uint8_t* luma = Av::rowOf(to, 0, y);
        int x = 0;
#if defined(__x86_64__)
        if (hasAvx2())
            x = lumaRowAvx2(rgb, luma, width, weights);
#endif
        lumaRow(rgb, luma, x, width, weights);
    }
    for (int y = 0; y < height / 2; ++y) {
        // The rows beyond the picture are its edge.
        const ChromaRows rows{rgbRowOf(from, std::max(2 * y - 1, 0)), rgbRowOf(from, 2 * y),
                              rgbRowOf(from, 2 * y + 1), rgbRowOf(from, std::min(2 * y + 2, height - 1))};
        uint8_t* blue = Av::rowOf(to, 1, y);
        uint8_t* red = Av::rowOf(to, 2, y);
        int x = 0;
#if defined(__x86_64__)
        if (hasAvx2())
            x = chromaRowAvx2(rows, blue, red, width / 2, weights);
#endif
        chromaRow(rows, blue, red, x, width / 2, weights);
    }
}

// YUV to RGB, widened, in 16-bit whole numbers, alike in the vector code and the plain. Values are kept in
// 16ths of a step of 10 bits; a product with a share or a weight below 1 in 32768ths is rounded as
// (v * w + 16384) >> 15, and the result in 16ths of a step of 8 bits is rounded half up.

/// Where each pixel of a row widened to a length lies in the row that it is made of, which is as long or
/// shorter: between a value and the next, a share of the way from the one to the other. Centred, as
/// libswscale's are, with the pixels beyond the ends taken from the ends. For the vector code, the values
/// of each run of 8 pixels made come of at most 8 in a row: where the first of those lies, and which of them
/// each pixel takes, as a byte shuffle.
struct Widening
{
    static constexpr int kRun = 8;

    explicit Widening(int length, int widened)
    {
        from.reserve(size_t(widened));
        share.reserve(size_t(widened));
        for (int x = 0; x < widened; ++x) {
            const double at = std::clamp((x + 0.5) * length / widened - 0.5, 0.0, double(length - 1));
            const int before = int(at);
            from.push_back(before);
            share.push_back(int16_t(std::min(std::lround((at - before) * 32768), 32767L)));
        }
        for (int run = 0; run + kRun <= widened; run += kRun) {
            runStart.push_back(from[size_t(run)]);
            for (int x = run; x < run + kRun; ++x) {
                const auto offset = uint8_t(2 * (from[size_t(x)] - from[size_t(run)]));
                shuffle.insert(shuffle.end(), {offset, uint8_t(offset + 1)});
            }
        }
    }

    std::vector<int> from;
    std::vector<int16_t> share;
    std::vector<int> runStart;
    std::vector<uint8_t> shuffle;
};

int16_t product(int value, int weight)
{
    return int16_t((value * weight + (1 << 14)) >> 15);
}

/// A value of the widened row.
int16_t widened(const int16_t* row, const Widening& widening, int x)
{
    const int before = row[widening.from[size_t(x)]];
    const int after = row[widening.from[size_t(x)] + 1];
    return int16_t(before + product(after - before, widening.share[size_t(x)]));
}

/// From YUV in the television's range to RGB of 8 bits, in 32768ths.
struct YuvToRgb
{
    int16_t luma;
    int16_t redOfV;
    int16_t greenOfU;
    int16_t greenOfV;
    int16_t blueOfU;
};

constexpr int kBlack = 16 << 6;
constexpr int kNoColour = 128 << 6;
/// Half a step of the result.
constexpr int kHalf = 8;

YuvToRgb yuvToRgb(AVColorSpace space)
{
    const LumaWeights weights = weightsOf(space);
    const double green = 1 - weights.red - weights.blue;
    // From 10 bits to 8, and from the television's range to the full one.
    constexpr double kLuma = 255.0 / (219 << 2);
    constexpr double kChroma = 255.0 / (224 << 2);
    const auto weight = [](double value) { return int16_t(std::lround(value * 32768)); };
    return {weight(kLuma), weight(2 * (1 - weights.red) * kChroma),
            weight(-2 * (1 - weights.blue) * weights.blue / green * kChroma),
            weight(-2 * (1 - weights.red) * weights.red / green * kChroma),
            weight(2 * (1 - weights.blue) * kChroma)};
}

uint8_t channelOf(int sixteenths)
{
    return uint8_t(std::clamp((sixteenths + kHalf) >> 4, 0, 255));
}

/// Rows of YUV in 16ths of a step of 10 bits, with the last value repeated beyond the end for the widening.
struct YuvRows
{
    static constexpr int kBeyond = 16;

    YuvRows(int width, int chromaWidth)
        : luma(size_t(width + kBeyond))
        , blue(size_t(chromaWidth + kBeyond))
        , red(size_t(chromaWidth + kBeyond))
    {}

    std::vector<int16_t> luma;
    std::vector<int16_t> blue;
    std::vector<int16_t> red;
};

template <typename Value>
const Value* rowAt(const AVFrame& picture, int plane, int row)
{
    return reinterpret_cast<const Value*>(Av::rowOf(picture, plane, row));
}

void endRow(std::vector<int16_t>& row, int length)
{
    std::fill(row.begin() + length, row.end(), row[size_t(length - 1)]);
}

/// Row y of the picture, its chroma weighed 3 to 1 between the nearer row and the farther. A value beyond
/// 10 bits, which only a damaged frame has, is taken as the largest.
template <typename Value>
[[gnu::always_inline]] inline void readRows(const AVFrame& picture, int y, YuvRows& rows)
{
    constexpr int kShift = sizeof(Value) == 1 ? 6 : 4;
    constexpr int kLargest = sizeof(Value) == 1 ? 255 : 1023;
    const int width = picture.width;
    const int chromaWidth = width / 2;
    const int chromaHeight = picture.height / 2;
    const Value* luma = rowAt<Value>(picture, 0, y);
    for (int x = 0; x < width; ++x)
        rows.luma[size_t(x)] = int16_t(std::min<int>(luma[x], kLargest) << kShift);
    const int nearer = y / 2;
    const int farther = std::clamp(y % 2 ? nearer + 1 : nearer - 1, 0, chromaHeight - 1);
    for (const auto& [plane, row] : {std::pair{1, &rows.blue}, std::pair{2, &rows.red}}) {
        const Value* near = rowAt<Value>(picture, plane, nearer);
        const Value* far = rowAt<Value>(picture, plane, farther);
        for (int x = 0; x < chromaWidth; ++x) {
            const int sum = 3 * std::min<int>(near[x], kLargest) + std::min<int>(far[x], kLargest);
            (*row)[size_t(x)] = int16_t(sum << (kShift - 2));
        }
    }
    endRow(rows.luma, width);
    endRow(rows.blue, chromaWidth);
    endRow(rows.red, chromaWidth);
}

struct RgbOut
{
    uint8_t* red;
    uint8_t* green;
    uint8_t* blue;
};

void rgbRow(const YuvRows& rows, const Widening& luma, const Widening& chroma, const YuvToRgb& matrix,
            const RgbOut& out, int from, int width)
{
    for (int x = from; x < width; ++x) {
        const int y = product(widened(rows.luma.data(), luma, x) - kBlack, matrix.luma);
        const int u = widened(rows.blue.data(), chroma, x) - kNoColour;
        const int v = widened(rows.red.data(), chroma, x) - kNoColour;
        out.red[x] = channelOf(y + product(v, matrix.redOfV));
        out.green[x] = channelOf(y + product(u, matrix.greenOfU) + product(v, matrix.greenOfV));
        out.blue[x] = channelOf(y + product(u, matrix.blueOfU));
    }
}

#if defined(__x86_64__)

AVX2 __m256i loadRuns(const int16_t* row, int first, int second)
{
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + first))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + second)), 1);
}

/// The values of the widened row at x and the 15 after, two runs.
AVX2 __m256i widenedAvx2(const int16_t* row, const Widening& widening, int x)
{
    const auto run = size_t(x / Widening::kRun);
    const int first = widening.runStart[run];
    const int second = widening.runStart[run + 1];
    const __m256i shuffle =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(widening.shuffle.data() + 16 * run));
    const __m256i before = _mm256_shuffle_epi8(loadRuns(row, first, second), shuffle);
    const __m256i after = _mm256_shuffle_epi8(loadRuns(row, first + 1, second + 1), shuffle);
    const __m256i share = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(widening.share.data() + x));
    return _mm256_add_epi16(before, _mm256_mulhrs_epi16(_mm256_sub_epi16(after, before), share));
}

AVX2 void storeChannel(uint8_t* to, __m256i sixteenths)
{
    const __m256i values = _mm256_srai_epi16(_mm256_add_epi16(sixteenths, _mm256_set1_epi16(kHalf)), 4);
    // Packing works in halves of 128 bits, so the two halves of the result are put next to each other.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(values, values), 0b1000);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(packed));
}

/// As rgbRow, 16 pixels at a time; returns where it stopped.
AVX2 int rgbRowAvx2(const YuvRows& rows, const Widening& luma, const Widening& chroma, const YuvToRgb& matrix,
                    const RgbOut& out, int width)
{
    const __m256i black = _mm256_set1_epi16(kBlack);
    const __m256i noColour = _mm256_set1_epi16(kNoColour);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i y = _mm256_mulhrs_epi16(_mm256_sub_epi16(widenedAvx2(rows.luma.data(), luma, x), black),
                                              _mm256_set1_epi16(matrix.luma));
        const __m256i u = _mm256_sub_epi16(widenedAvx2(rows.blue.data(), chroma, x), noColour);
        const __m256i v = _mm256_sub_epi16(widenedAvx2(rows.red.data(), chroma, x), noColour);
        storeChannel(out.red + x,
                     _mm256_add_epi16(y, _mm256_mulhrs_epi16(v, _mm256_set1_epi16(matrix.redOfV))));
        const __m256i green =
            _mm256_add_epi16(_mm256_add_epi16(y, _mm256_mulhrs_epi16(u, _mm256_set1_epi16(matrix.greenOfU))),
                             _mm256_mulhrs_epi16(v, _mm256_set1_epi16(matrix.greenOfV)));
        storeChannel(out.green + x, green);
        storeChannel(out.blue + x,
                     _mm256_add_epi16(y, _mm256_mulhrs_epi16(u, _mm256_set1_epi16(matrix.blueOfU))));
    }
    return x;
}

/// readRows, compiled for the vector unit.
template <typename Value>
AVX2 void readRowsAvx2(const AVFrame& picture, int y, YuvRows& rows)
{
    readRows<Value>(picture, y, rows);
}

#endif

template <typename Value>
void convertYuvToRgb(const AVFrame& from, AVFrame& to, const Widening& luma, const Widening& chroma)
{
    const YuvToRgb matrix = yuvToRgb(from.colorspace);
    YuvRows rows(from.width, from.width / 2);
    for (int y = 0; y < from.height; ++y) {
        const RgbOut out{Av::rowOf(to, 2, y), Av::rowOf(to, 0, y), Av::rowOf(to, 1, y)};
        int x = 0;
#if defined(__x86_64__)
        if (hasAvx2()) {
            readRowsAvx2<Value>(from, y, rows);
            x = rgbRowAvx2(rows, luma, chroma, matrix, out, to.width);
        } else {
            readRows<Value>(from, y, rows);
        }
#else
        readRows<Value>(from, y, rows);
#endif
        rgbRow(rows, luma, chroma, matrix, out, x, to.width);
    }
}

struct Conversion
{
    QSize size;
    QString format;
};

std::optional<Conversion> conversionOf(const QString& filters)
{
    static const QRegularExpression pattern(
        R"(^scale=(\d+):(\d+):flags=bilinear:out_range=tv,format=(\w+),setsar=1$)");
    const QRegularExpressionMatch match = pattern.match(filters);
    if (!match.hasMatch())
        return std::nullopt;
    return Conversion{{match.captured(1).toInt(), match.captured(2).toInt()}, match.captured(3)};
}

} // namespace

QString conversionFilters(const QSize& size, const char* pixelFormat)
{
    return QString("scale=%1:%2:flags=bilinear:out_range=tv,format=%3,setsar=1")
        .arg(size.width())
        .arg(size.height())
        .arg(pixelFormat);
}

std::optional<ColourConversion> ColourConversion::of(const QString& filters, const AVFrame& sample)
{
    const std::optional<Conversion> conversion = conversionOf(filters);
    if (!conversion)
        return std::nullopt;
    const QSize from(sample.width, sample.height);
    // The chroma of a picture of uneven sides reaches over its edge, and libswscale weighs the rows of a
    // picture of fewer than 8 otherwise.
    constexpr int kFewestRows = 8;
    const bool even = from.width() % 2 == 0 && from.height() % 2 == 0 && from.height() >= kFewestRows;
    if (sample.format == AV_PIX_FMT_GBRP && conversion->format == "yuv420p" && conversion->size == from
        && even)
        return ColourConversion(Kind::RgbToYuv, sample, from);
    // Only widened, of which a few pixels made come of a few in a row; and of YUV that is not in the full
    // range.
    const bool widened =
        conversion->size.height() == from.height() && conversion->size.width() >= from.width();
    const bool yuv = sample.format == AV_PIX_FMT_YUV420P || sample.format == AV_PIX_FMT_YUV420P10;
    if (yuv && conversion->format == "gbrp" && widened && even && sample.color_range != AVCOL_RANGE_JPEG)
        return ColourConversion(Kind::YuvToRgb, sample, conversion->size);
    return std::nullopt;
}

struct ColourConversion::Widenings
{
    Widening luma;
    Widening chroma;
};

void ColourConversion::PoolReleaser::operator()(AVBufferPool* pool) const
{
    // The pool goes once the last of its pictures has.
    av_buffer_pool_uninit(&pool);
}

ColourConversion::ColourConversion(Kind kind, const AVFrame& sample, const QSize& size)
    : m_kind(kind)
    , m_from(sample.width, sample.height)
    , m_format(sample.format)
    , m_size(size)
{
    if (kind == Kind::YuvToRgb) {
        m_widenings.reset(new Widenings{Widening(m_from.width(), size.width()),
                                        Widening(m_from.width() / 2, size.width())});
    }
}

ColourConversion::ColourConversion(ColourConversion&& other) noexcept = default;
ColourConversion& ColourConversion::operator=(ColourConversion&& other) noexcept = default;
ColourConversion::~ColourConversion() = default;

bool ColourConversion::accepts(const AVFrame& frame) const
{
    const bool fullRange = m_kind == Kind::YuvToRgb && frame.color_range == AVCOL_RANGE_JPEG;
    return QSize(frame.width, frame.height) == m_from && frame.format == m_format && !fullRange;
}

VideoFrame ColourConversion::apply(const AVFrame& frame)
{
    const auto format = m_kind == Kind::RgbToYuv ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_GBRP;
    // Rows that begin at a multiple of 64 bytes, as FFmpeg's own pictures do.
    constexpr int kAlignment = 64;
    const int rowLength = FFALIGN(m_size.width(), kAlignment);
    const int bytes = av_image_get_buffer_size(format, rowLength, m_size.height(), kAlignment);
    // A picture the size of the last takes no new memory, which would be cleared page by page first.
    if (!m_pictures)
        m_pictures.reset(av_buffer_pool_init(bytes, nullptr));
    Av::Frame made(av_frame_alloc());
    if (!m_pictures || !made || !(made->buf[0] = av_buffer_pool_get(m_pictures.get()))
        || av_image_fill_arrays(made->data, made->linesize, made->buf[0]->data, format, rowLength,
                                m_size.height(), kAlignment)
               < 0
        || av_frame_copy_props(made.get(), &frame) < 0)
        return {};
    made->format = format;
    made->width = m_size.width();
    made->height = m_size.height();
    made->sample_aspect_ratio = {1, 1};
    // As libavfilter marks it, whichever the colours.
    made->color_range = AVCOL_RANGE_MPEG;

    if (m_kind == Kind::RgbToYuv) {
        convertRgbToYuv(frame, *made);
        if (made->colorspace == AVCOL_SPC_RGB)
            made->colorspace = AVCOL_SPC_UNSPECIFIED;
        return VideoFrame(std::move(made));
    }
    made->colorspace = AVCOL_SPC_RGB;
    if (frame.format == AV_PIX_FMT_YUV420P) {
        convertYuvToRgb<uint8_t>(frame, *made, m_widenings->luma, m_widenings->chroma);
    } else {
        convertYuvToRgb<uint16_t>(frame, *made, m_widenings->luma, m_widenings->chroma);
    }
    return VideoFrame(std::move(made));
}
