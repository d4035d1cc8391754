/*
 * Checks that ColourConversion makes the same pictures as libavfilter does from the same filter
 * string, and that it declines what it does not cover. A test builds a picture with newPicture and
 * asks ColourConversion::of for a conversion, which is empty where the scaler has to do the work.
 * Where there is one, the picture is filled with repeatable values, and the result of apply is set
 * against that of filtered, with a step of one allowed per value. Another test sets the conversion
 * against itself on shifted pixels, so that a pixel's place in its row must not matter.
 */
#include "media/colourconversion.h"
#include "support/kxtest.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

#include <random>

namespace {

using Picture = std::shared_ptr<AVFrame>;

// The planes are sized from the format, width and height, which therefore have to be set before
// av_frame_get_buffer. Rows may be padded, so the loops here step by linesize and not by width.
Picture newPicture(const QSize& size, AVPixelFormat format)
{
    Picture picture(av_frame_alloc(), [](AVFrame* owned) { av_frame_free(&owned); });
    picture->format = format;
    picture->width = size.width();
    picture->height = size.height();
    if (av_frame_get_buffer(picture.get(), 0) < 0)
        qFatal("No memory for a picture");
    picture->pts = 40'000;
    return picture;
}

/// The pixels of a plane: those of the picture, or fewer where the plane holds chroma at a lower resolution.
QSize planeSize(const AVFrame& picture, int plane)
{
    const AVPixFmtDescriptor& format = *av_pix_fmt_desc_get(AVPixelFormat(picture.format));
    if (plane == 0 || (format.flags & AV_PIX_FMT_FLAG_RGB))
        return {picture.width, picture.height};
    // Rounded up, as an odd side still needs chroma for its last pixel: 7 pixels at half the
    // resolution take 4 values, not 3.
    return {AV_CEIL_RSHIFT(picture.width, format.log2_chroma_w),
            AV_CEIL_RSHIFT(picture.height, format.log2_chroma_h)};
}

enum class Content { Noise, Gradients };

/// Each plane of the picture filled with noise, or with slopes that differ from plane to plane; YUV within
/// the television's range, beyond which libswscale's numbers overflow.
void fill(AVFrame& picture, Content content)
{
    std::mt19937 noise(7);
    const AVPixFmtDescriptor& format = *av_pix_fmt_desc_get(AVPixelFormat(picture.format));
    const bool rgb = format.flags & AV_PIX_FMT_FLAG_RGB;
    const int bits = format.comp[0].depth;
    // Takes each component to have a plane of its own, which holds for the planar formats filled
    // here but not for packed ones such as RGB24.
    for (int plane = 0; plane < format.nb_components; ++plane) {
        const bool chroma = plane > 0 && !rgb;
        // With 8 bits, luma runs from 16 to 235 and chroma from 16 to 240; with 10 bits the shift
        // by 2 makes that 64 to 940 and 64 to 960. RGB of 8 bits takes all of 0 to 255.
        const int bottom = rgb ? 0 : 16 << (bits - 8);
        const int top = rgb ? (1 << bits) - 1 : (chroma ? 240 : 235) << (bits - 8);
        const int width = planeSize(picture, plane).width();
        const int height = planeSize(picture, plane).height();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int range = top - bottom;
                // Noise can reach both ends of the range, hence the one added. A slope wraps
                // before the top: in 8-bit luma 134 pixels wide, column 67 of the first row has 67
                // * 2 * 219 / 134 = 219, which the remainder turns into 0, so the value falls back
                // to 16 there.
                const int value =
                    bottom
                    + (content == Content::Noise
                           ? int(noise() % uint32_t(range + 1))
                           : (x * (plane + 2) * range / width + y * (3 - plane) * range / height) % range);
                // linesize counts bytes at any depth, so the row is found before the pointer is
                // cast to 16-bit values.
                uint8_t* row = picture.data[plane] + y * picture.linesize[plane];
                if (format.comp[0].depth > 8)
                    reinterpret_cast<uint16_t*>(row)[x] = uint16_t(value);
                else
                    row[x] = uint8_t(value);
            }
        }
    }
}

/// What libavfilter makes of the picture through those filters, on one thread.
Picture filtered(const AVFrame& picture, const QString& filters)
{
    const std::unique_ptr<AVFilterGraph, void (*)(AVFilterGraph*)> graph(
        avfilter_graph_alloc(), [](AVFilterGraph* owned) { avfilter_graph_free(&owned); });
    graph->nb_threads = 1;
    const QByteArray input =
        QString::asprintf("video_size=%dx%d:pix_fmt=%d:time_base=1/1000000:pixel_aspect=1/1", picture.width,
                          picture.height, picture.format)
            .toLatin1();
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", input, nullptr, graph.get());
    avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                 graph.get());
    // The lists are seen from outside the parsed filters: the source's output feeds their open
    // input, and their open output feeds the sink. The labels "in" and "out" are those libavfilter
    // gives to ends that the string leaves unnamed.
    AVFilterInOut* outputs = avfilter_inout_alloc();
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source;
    AVFilterInOut* inputs = avfilter_inout_alloc();
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink;
    const bool built =
        avfilter_graph_parse_ptr(graph.get(), filters.toLatin1(), &inputs, &outputs, nullptr) >= 0
        && avfilter_graph_config(graph.get(), nullptr) >= 0;
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    // Only the frame and its deleter are wanted: the buffers are dropped again at once, because
    // the sink puts its own reference into an empty frame.
    Picture made = newPicture({2, 2}, AV_PIX_FMT_GRAY8);
    av_frame_unref(made.get());
    if (!built || av_buffersrc_write_frame(source, &picture) < 0
        || av_buffersink_get_frame(sink, made.get()) < 0)
        qFatal("libavfilter cannot make %s", qPrintable(filters));
    return made;
}

/// The most by which a value of one picture differs from the same of the other, or a line on what else
/// differs between them.
QString difference(const AVFrame& ours, const AVFrame& theirs, int* most)
{
    const auto shape = [](const AVFrame& picture) {
        return QString::asprintf("%dx%d %s, space %d, range %d, aspect %d:%d, stamp %lld", picture.width,
                                 picture.height, av_get_pix_fmt_name(AVPixelFormat(picture.format)),
                                 picture.colorspace, picture.color_range, picture.sample_aspect_ratio.num,
                                 picture.sample_aspect_ratio.den, static_cast<long long>(picture.pts));
    };
    // Sizes and formats have to agree before the planes are walked, or the loops could read past
    // the smaller picture. On this way out the caller's number is left untouched.
    if (shape(ours) != shape(theirs))
        return shape(ours) + " against " + shape(theirs);
    *most = 0;
    const AVPixFmtDescriptor& format = *av_pix_fmt_desc_get(AVPixelFormat(ours.format));
    for (int plane = 0; plane < format.nb_components; ++plane) {
        const QSize size = planeSize(ours, plane);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // Reads one byte per value, so both pictures have to be 8 bits deep, as yuv420p
                // and gbrp are.
                const int a = ours.data[plane][y * ours.linesize[plane] + x];
                const int b = theirs.data[plane][y * theirs.linesize[plane] + x];
                *most = std::max(*most, std::abs(a - b));
            }
        }
    }
    return {};
}

} // namespace

// Lets the enumeration travel through QTest's columns, which hold QVariants. It has to stand
// outside any namespace and before the first addColumn that uses it.
Q_DECLARE_METATYPE(AVPixelFormat)

class ColourConversionTest : public KxTest
{
    Q_OBJECT

private slots:
    void initTestCase() { av_log_set_level(AV_LOG_ERROR); }

    void itMakesWhatTheScalerMakes_data()
    {
        QTest::addColumn<AVPixelFormat>("from");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QSize>("toSize");

        // Sides that end in a part of what the vector code takes at once.
        QTest::newRow("RGB to YUV") << AV_PIX_FMT_GBRP << QSize(134, 38) << "yuv420p" << QSize(134, 38);
        QTest::newRow("RGB to YUV, small") << AV_PIX_FMT_GBRP << QSize(6, 8) << "yuv420p" << QSize(6, 8);
        QTest::newRow("YUV to RGB") << AV_PIX_FMT_YUV420P << QSize(134, 38) << "gbrp" << QSize(134, 38);
        // An odd target width leaves no whole ratio: 67 chroma values are spread over 137 pixels
        // instead of 134.
        QTest::newRow("YUV to RGB, widened")
            << AV_PIX_FMT_YUV420P << QSize(134, 38) << "gbrp" << QSize(137, 38);
        QTest::newRow("10 bits to RGB, widened")
            << AV_PIX_FMT_YUV420P10 << QSize(120, 38) << "gbrp" << QSize(123, 38);
        QTest::newRow("YUV to RGB, twice as wide")
            << AV_PIX_FMT_YUV420P << QSize(66, 38) << "gbrp" << QSize(132, 38);
    }
    void itMakesWhatTheScalerMakes()
    {
        QFETCH(AVPixelFormat, from);
        QFETCH(QSize, size);
        QFETCH(QString, to);
        QFETCH(QSize, toSize);
        const QString filters = conversionFilters(toSize, qPrintable(to));

        // A script's RGB comes marked as in the television's range, as the scaler marks what it makes.
        for (const auto& [content, range] : {std::pair{Content::Noise, AVCOL_RANGE_UNSPECIFIED},
                                             std::pair{Content::Gradients, AVCOL_RANGE_MPEG}}) {
            // Every colour space that a frame may be tagged with, and one beyond.
            for (int space = AVCOL_SPC_RGB; space <= AVCOL_SPC_NB; ++space) {
                const Picture picture = newPicture(size, from);
                fill(*picture, content);
                picture->colorspace = AVColorSpace(space);
                picture->color_range = range;
                std::optional<ColourConversion> conversion = ColourConversion::of(filters, *picture);
                QVERIFY(conversion);
                const VideoFrame ours = conversion->apply(*picture);
                QVERIFY(ours);

                // Stays at -1 if the pictures differ in shape, and that is checked first, since
                // the number then means nothing.
                int most = -1;
                const QString unlike = difference(*ours.avFrame(), *filtered(*picture, filters), &most);
                QVERIFY2(unlike.isEmpty(), qPrintable(QString("space %1: %2").arg(space).arg(unlike)));
                QVERIFY2(most <= 1, qPrintable(QString("space %1: by %2").arg(space).arg(most)));
            }
        }
    }

    void everyPixelIsMadeAlike_data()
    {
        QTest::addColumn<AVPixelFormat>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("RGB to YUV") << AV_PIX_FMT_GBRP << "yuv420p";
        QTest::newRow("YUV to RGB") << AV_PIX_FMT_YUV420P << "gbrp";
        QTest::newRow("10 bits to RGB") << AV_PIX_FMT_YUV420P10 << "gbrp";
    }
    void everyPixelIsMadeAlike()
    {
        QFETCH(AVPixelFormat, from);
        QFETCH(QString, to);
        // The vector code takes several pixels at once and the plain code those left at the end: of two
        // pictures, one a pair of pixels shorter at its left end, the same pixels are made by either.
        const Picture wide = newPicture({96, 8}, from);
        fill(*wide, Content::Noise);
        const Picture narrow = newPicture({94, 8}, from);
        const int bytesPerValue = (av_pix_fmt_desc_get(from)->comp[0].depth + 7) / 8;
        for (int plane = 0; plane < 3; ++plane) {
            const QSize size = planeSize(*narrow, plane);
            // How many values of this plane the two pixels cut off at the left amount to: 2 in
            // luma and RGB, and 48 - 47 = 1 in halved chroma.
            const int shift = planeSize(*wide, plane).width() - size.width();
            for (int y = 0; y < size.height(); ++y)
                std::memcpy(narrow->data[plane] + y * narrow->linesize[plane],
                            wide->data[plane] + y * wide->linesize[plane] + shift * bytesPerValue,
                            size_t(size.width() * bytesPerValue));
        }
        // The conversion is used unchecked, so a row of this test may name only a pair that
        // ColourConversion::of accepts.
        const auto converted = [&to](const Picture& picture) {
            const QString filters = conversionFilters({picture->width, picture->height}, qPrintable(to));
            return ColourConversion::of(filters, *picture)->apply(*picture);
        };
        const VideoFrame madeOfWide = converted(wide);
        const VideoFrame madeOfNarrow = converted(narrow);
        const AVFrame& a = *madeOfWide.avFrame();
        const AVFrame& b = *madeOfNarrow.avFrame();

        // Where the narrow picture's own left edge does not reach.
        const int first = to == "gbrp" ? 2 : 0;
        for (int plane = 0; plane < 3; ++plane) {
            const QSize size = planeSize(b, plane);
            const int shift = planeSize(a, plane).width() - size.width();
            for (int y = 0; y < size.height(); ++y) {
                // The result has one byte per value, so offsets in pixels serve as offsets in
                // bytes. For gbrp, column 2 of the narrow picture is set against column 2 + 2 = 4
                // of the wide one.
                const uint8_t* rowA = a.data[plane] + y * a.linesize[plane] + shift + first;
                const uint8_t* rowB = b.data[plane] + y * b.linesize[plane] + first;
                QVERIFY2(std::memcmp(rowA, rowB, size_t(size.width() - first)) == 0,
                         qPrintable(QString("plane %1, row %2").arg(plane).arg(y)));
            }
        }
    }

    void whatItDoesNotMakeIsLeftToTheScaler_data()
    {
        QTest::addColumn<AVPixelFormat>("from");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("filters");

        QTest::newRow("uneven sides")
            << AV_PIX_FMT_GBRP << QSize(7, 8) << conversionFilters({7, 8}, "yuv420p");
        QTest::newRow("few rows") << AV_PIX_FMT_GBRP << QSize(8, 6) << conversionFilters({8, 6}, "yuv420p");
        QTest::newRow("resized RGB") << AV_PIX_FMT_GBRP << QSize(8, 8)
                                     << conversionFilters({16, 8}, "yuv420p");
        QTest::newRow("to full colour")
            << AV_PIX_FMT_GBRP << QSize(8, 8) << conversionFilters({8, 8}, "yuv444p");
        QTest::newRow("packed RGB") << AV_PIX_FMT_RGB24 << QSize(8, 8)
                                    << conversionFilters({8, 8}, "yuv420p");
        // Size and format are the usual ones, but the string does not come from conversionFilters,
        // and that alone is to be reason enough to decline.
        QTest::newRow("other filters") << AV_PIX_FMT_GBRP << QSize(8, 8) << "scale=8:8,format=yuv420p";
        QTest::newRow("YUV narrowed")
            << AV_PIX_FMT_YUV420P << QSize(16, 8) << conversionFilters({8, 8}, "gbrp");
        QTest::newRow("YUV made taller")
            << AV_PIX_FMT_YUV420P << QSize(8, 8) << conversionFilters({8, 16}, "gbrp");
        QTest::newRow("YUV of 4:2:2")
            << AV_PIX_FMT_YUV422P << QSize(8, 8) << conversionFilters({8, 8}, "gbrp");
    }
    // The picture is left unfilled, as no pixel is needed to decide. Its range is the unspecified
    // one that av_frame_alloc sets, so the range is not what causes the refusal.
    void whatItDoesNotMakeIsLeftToTheScaler()
    {
        QFETCH(AVPixelFormat, from);
        QFETCH(QSize, size);
        QFETCH(QString, filters);
        QVERIFY(!ColourConversion::of(filters, *newPicture(size, from)));
    }

    // A range can change after a conversion has been made, so the refusal is checked twice: by
    // accepts on the conversion at hand, and by asking for a new one. The first conversion has to
    // be made before the range is changed, as afterwards there is none to be had.
    void yuvInTheFullRangeIsLeftToTheScaler()
    {
        const Picture picture = newPicture({8, 8}, AV_PIX_FMT_YUV420P);
        const QString filters = conversionFilters({8, 8}, "gbrp");
        std::optional<ColourConversion> conversion = ColourConversion::of(filters, *picture);
        QVERIFY(conversion && conversion->accepts(*picture));
        picture->color_range = AVCOL_RANGE_JPEG;
        QVERIFY(!conversion->accepts(*picture));
        QVERIFY(!ColourConversion::of(filters, *picture));
    }
};

KX_TEST_MAIN(ColourConversionTest)
#include "tst_colourconversion.moc"
