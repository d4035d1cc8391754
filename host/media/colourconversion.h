#pragma once

#include "media/videoframe.h"

#include <QString>

#include <optional>

struct AVBufferPool;
struct AVFrame;

/// The filters with which a script converts its frames to that size and pixel format, bilinear and in the
/// television's range. ColourConversion makes some of them itself.
KXMMEDIA_EXPORT QString conversionFilters(const QSize& size, const char* pixelFormat);

/// Makes the conversions between YUV 4:2:0 and planar RGB with which a script begins and ends, as
/// libavfilter's bilinear scaler does to within one step in a value, in a fraction of its time: at 4K the
/// scaler took longer for the two than decoding took. It makes the same pixels on every machine.
///
/// For one thread at a time.
class KXMMEDIA_EXPORT ColourConversion
{
public:
    /// For frames like the sample through those filters; none where it makes no such conversion.
    static std::optional<ColourConversion> of(const QString& filters, const AVFrame& sample);

    ColourConversion(ColourConversion&& other) noexcept;
    ColourConversion& operator=(ColourConversion&& other) noexcept;
    ~ColourConversion();

    /// Whether it converts that frame too.
    bool accepts(const AVFrame& frame) const;
    /// Null where memory runs out. Only of a frame that it accepts.
    VideoFrame apply(const AVFrame& frame);

private:
    enum class Kind { RgbToYuv, YuvToRgb };
    struct Widenings;
    struct PoolReleaser
    {
        void operator()(AVBufferPool* pool) const;
    };

    ColourConversion(Kind kind, const AVFrame& sample, const QSize& size);

    Kind m_kind;
    QSize m_from;
    int m_format;                                 ///< Of what it converts.
    QSize m_size;                                 ///< Of what it makes.
    std::unique_ptr<const Widenings> m_widenings; ///< Of the rows of YUV into RGB.
    std::unique_ptr<AVBufferPool, PoolReleaser> m_pictures;
};
