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

RgbRows rowOf(const AVFrame& picture, int row)
{
    const auto at = [&](int plane) { return picture.data[plane] + qsizetype(row) * picture.linesize[plane]; };
    return {{at(2), at(0), at(1)}};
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
        const RgbRows rgb = rowOf(from, y);
        uint8_t* luma = to.data[0] + qsizetype(y) * to.linesize[0];
        int x = 0;
#if defined(__x86_64__)
        if (hasAvx2())
            x = lumaRowAvx2(rgb, luma, width, weights);
#endif
        lumaRow(rgb, luma, x, width, weights);
    }
    for (int y = 0; y < height / 2; ++y) {
        // The rows beyond the picture are its edge.
        const ChromaRows rows{rowOf(from, std::max(2 * y - 1, 0)), rowOf(from, 2 * y), rowOf(from, 2 * y + 1),
                              rowOf(from, std::min(2 * y + 2, height - 1))};
        uint8_t* blue = to.data[1] + qsizetype(y) * to.linesize[1];
        uint8_t* red = to.data[2] + qsizetype(y) * to.linesize[2];
        int x = 0;
#if defined(__x86_64__)
        if (hasAvx2())
            x = chromaRowAvx2(rows, blue, red, width / 2, weights);
#endif
        chromaRow(rows, blue, red, x, width / 2, weights);
    }
}

// YUV to RGB, widened, in single precision, alike in the vector code and the plain: both multiply and add
// in separate steps, round to the nearest even, and widen a row before they convert it.

/// Where each pixel of a row widened to a length lies in the row that it is made of, which is as long or
/// shorter: between a value and the next, a share of the way from the one to the other. Centred, as
/// libswscale's are, with the pixels beyond the ends taken from the ends.
struct Widening
{
    explicit Widening(int length, int widened)
    {
        from.reserve(size_t(widened));
        share.reserve(size_t(widened));
        for (int x = 0; x < widened; ++x) {
            const double at = std::clamp((x + 0.5) * length / widened - 0.5, 0.0, double(length - 1));
            const int before = int(at);
            from.push_back(before);
            share.push_back(float(at - before));
        }
    }

    std::vector<int> from;
    std::vector<float> share;
};

/// A value of the widened row.
float widened(const float* row, const Widening& widening, int x)
{
    const float before = row[widening.from[size_t(x)]];
    const float after = row[widening.from[size_t(x)] + 1];
    return before + (after - before) * widening.share[size_t(x)];
}

/// From YUV in the television's range, of 10 bits, to RGB of 8.
struct YuvToRgb
{
    float luma;
    float redOfV;
    float greenOfU;
    float greenOfV;
    float blueOfU;
};

constexpr float kBlack = 16 << 2;
constexpr float kNoColour = 128 << 2;

YuvToRgb yuvToRgb(AVColorSpace space)
{
    const LumaWeights weights = weightsOf(space);
    const double green = 1 - weights.red - weights.blue;
    constexpr double kChroma = 255.0 / (224 << 2);
    return {float(255.0 / (219 << 2)), float(2 * (1 - weights.red) * kChroma),
            float(-2 * (1 - weights.blue) * weights.blue / green * kChroma),
            float(-2 * (1 - weights.red) * weights.red / green * kChroma),
            float(2 * (1 - weights.blue) * kChroma)};
}

uint8_t channelOf(float value)
{
    return uint8_t(std::nearbyint(std::clamp(value, 0.0f, 255.0f)));
}

/// Rows of YUV as numbers of 10 bits, with the last value repeated beyond the end for the widening.
struct YuvRows
{
    static constexpr int kBeyond = 8;

    YuvRows(int width, int chromaWidth)
        : luma(size_t(width + kBeyond))
        , blue(size_t(chromaWidth + kBeyond))
        , red(size_t(chromaWidth + kBeyond))
    {}

    std::vector<float> luma;
    std::vector<float> blue;
    std::vector<float> red;
};

template <typename Value>
const Value* rowAt(const AVFrame& picture, int plane, int row)
{
    return reinterpret_cast<const Value*>(picture.data[plane] + qsizetype(row) * picture.linesize[plane]);
}

void endRow(std::vector<float>& row, int length)
{
    std::fill(row.begin() + length, row.end(), row[size_t(length - 1)]);
}

/// Row y of the picture, its chroma weighed 3 to 1 between the nearer row and the farther.
template <typename Value>
[[gnu::always_inline]] inline void readRows(const AVFrame& picture, int y, YuvRows& rows)
{
    const float scale = sizeof(Value) == 1 ? 4 : 1;
    const int width = picture.width;
    const int chromaWidth = width / 2;
    const int chromaHeight = picture.height / 2;
    const Value* luma = rowAt<Value>(picture, 0, y);
    for (int x = 0; x < width; ++x)
        rows.luma[size_t(x)] = float(luma[x]) * scale;
    const int nearer = y / 2;
    const int farther = std::clamp(y % 2 ? nearer + 1 : nearer - 1, 0, chromaHeight - 1);
    for (const auto& [plane, row] : {std::pair{1, &rows.blue}, std::pair{2, &rows.red}}) {
        const Value* near = rowAt<Value>(picture, plane, nearer);
        const Value* far = rowAt<Value>(picture, plane, farther);
        for (int x = 0; x < chromaWidth; ++x)
            (*row)[size_t(x)] = float(3 * near[x] + far[x]) * (scale / 4);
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
        const float y = (widened(rows.luma.data(), luma, x) - kBlack) * matrix.luma;
        const float u = widened(rows.blue.data(), chroma, x) - kNoColour;
        const float v = widened(rows.red.data(), chroma, x) - kNoColour;
        out.red[x] = channelOf(y + v * matrix.redOfV);
        out.green[x] = channelOf(y + u * matrix.greenOfU + v * matrix.greenOfV);
        out.blue[x] = channelOf(y + u * matrix.blueOfU);
    }
}

#if defined(__x86_64__)

/// Where the widened row's values at x and the 7 after lie, which come of at most 8 in a row.
struct Places
{
    AVX2 Places(const Widening& widening, int x)
        : first(widening.from[size_t(x)])
        , offsets(
              _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(widening.from.data() + x)),
                               _mm256_set1_epi32(first)))
        , share(_mm256_loadu_ps(widening.share.data() + x))
    {}

    int first;
    __m256i offsets;
    __m256 share;
};

AVX2 __m256 widenedAvx2(const float* row, const Places& places)
{
    const __m256 before = _mm256_permutevar8x32_ps(_mm256_loadu_ps(row + places.first), places.offsets);
    const __m256 after = _mm256_permutevar8x32_ps(_mm256_loadu_ps(row + places.first + 1), places.offsets);
    return _mm256_add_ps(before, _mm256_mul_ps(_mm256_sub_ps(after, before), places.share));
}

struct Rgb8
{
    __m256i red;
    __m256i green;
    __m256i blue;
};

/// The 8 pixels from x on, rounded.
AVX2 Rgb8 rgbAvx2(const YuvRows& rows, const Widening& luma, const Widening& chroma, const YuvToRgb& matrix,
                  int x)
{
    const Places chromaPlaces(chroma, x);
    const __m256 y =
        _mm256_mul_ps(_mm256_sub_ps(widenedAvx2(rows.luma.data(), Places(luma, x)), _mm256_set1_ps(kBlack)),
                      _mm256_set1_ps(matrix.luma));
    const __m256 u = _mm256_sub_ps(widenedAvx2(rows.blue.data(), chromaPlaces), _mm256_set1_ps(kNoColour));
    const __m256 v = _mm256_sub_ps(widenedAvx2(rows.red.data(), chromaPlaces), _mm256_set1_ps(kNoColour));
    const __m256 green = _mm256_add_ps(_mm256_add_ps(y, _mm256_mul_ps(u, _mm256_set1_ps(matrix.greenOfU))),
                                       _mm256_mul_ps(v, _mm256_set1_ps(matrix.greenOfV)));
    return {_mm256_cvtps_epi32(_mm256_add_ps(y, _mm256_mul_ps(v, _mm256_set1_ps(matrix.redOfV)))),
            _mm256_cvtps_epi32(green),
            _mm256_cvtps_epi32(_mm256_add_ps(y, _mm256_mul_ps(u, _mm256_set1_ps(matrix.blueOfU))))};
}

/// Two runs of 8 values as 16 bytes, which saturating makes what clamping before rounding does.
AVX2 void storeChannel(uint8_t* to, __m256i first, __m256i second)
{
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(first, second), _mm256_setzero_si256());
    // Packing works in halves of 128 bits, each with four values of either run.
    const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 0, 0, 0, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(ordered));
}

/// As rgbRow, 16 pixels at a time; returns where it stopped.
AVX2 int rgbRowAvx2(const YuvRows& rows, const Widening& luma, const Widening& chroma, const YuvToRgb& matrix,
                    const RgbOut& out, int width)
{
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const Rgb8 first = rgbAvx2(rows, luma, chroma, matrix, x);
        const Rgb8 second = rgbAvx2(rows, luma, chroma, matrix, x + 8);
        storeChannel(out.red + x, first.red, second.red);
        storeChannel(out.green + x, first.green, second.green);
        storeChannel(out.blue + x, first.blue, second.blue);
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
    const auto rowOfPlane = [&to](int plane, int y) {
        return to.data[plane] + qsizetype(y) * to.linesize[plane];
    };
    for (int y = 0; y < from.height; ++y) {
        const RgbOut out{rowOfPlane(2, y), rowOfPlane(0, y), rowOfPlane(1, y)};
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
