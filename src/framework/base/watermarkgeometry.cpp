/*
 * Computes the sizes and positions that a watermark may take, from the size of its picture and
 * that of the video. heightForWidth() does the proportional arithmetic for the other functions,
 * with widthForHeight() as the same calculation on swapped sides. All of it is integer arithmetic
 * that rounds down.
 */
#include "framework/base/watermarkgeometry.h"

#include "effectdata/effectkeys.h"
#include "effectdata/kxeffectitemdata.h"

#include <algorithm>

namespace Watermark {

namespace {

constexpr int kSmallestSide = 16;
constexpr int kMostShrinking = 8; ///< A small picture may go below kSmallestSide, down to this fraction.
constexpr int kMostGrowth = 2;
constexpr int kTextLinesPerVideo = 12;
constexpr int kSmallestTextSize = 12;
constexpr int kPositionOverrun = 4;
constexpr QSize kOnePixel(1, 1);

} // namespace

QRect rectOf(const KxEffectItemData& row)
{
    return {row.data(WatermarkKey::HPosition).toInt(), row.data(WatermarkKey::VPosition).toInt(),
            row.data(WatermarkKey::Width).toInt(), row.data(WatermarkKey::Height).toInt()};
}

QSize originalSizeOf(const KxEffectItemData& row)
{
    return {row.data(WatermarkKey::OriginalWidth).toInt(), row.data(WatermarkKey::OriginalHeight).toInt()};
}

// For a 400x100 picture the sides may shrink to 16 and 12. With the ratio kept, a width of 16
// would give a height of only 4, so the height of 12 decides and the minimum is 48x12; the maximum
// is 800x200.
std::optional<SizeLimits> sizeLimits(const QSize& original, bool keepRatio)
{
    if (original.isEmpty())
        return std::nullopt;

    QSize minimum(std::min(original.width() / kMostShrinking, kSmallestSide),
                  std::min(original.height() / kMostShrinking, kSmallestSide));
    if (keepRatio) {
        if (const int height = heightForWidth(minimum.width(), original); height >= kSmallestSide)
            minimum.setHeight(height);
        else
            minimum.setWidth(widthForHeight(minimum.height(), original));
    }
    // A side below 8 pixels gives 0 when divided by kMostShrinking, hence the floor of one pixel.
    return SizeLimits{minimum.expandedTo(kOnePixel), original * kMostGrowth};
}

// The original's width must not be 0, as it is the divisor. The product is formed in 64 bits
// because two int lengths may overflow.
int heightForWidth(int width, const QSize& original)
{
    return std::max(int(qint64(width) * original.height() / original.width()), 1);
}

int widthForHeight(int height, const QSize& original)
{
    return heightForWidth(height, original.transposed());
}

QSize withRatioRestored(const QSize& size, const QSize& original, int minimumHeight)
{
    const int height = heightForWidth(size.width(), original);
    return height >= minimumHeight ? QSize(size.width(), height)
                                   : QSize(widthForHeight(size.height(), original), size.height());
}

// Only the width is compared, so a picture that is merely taller than the video keeps its size, as
// does any picture when the video's size is empty.
QSize fittedSize(const QSize& original, const QSize& video)
{
    if (video.isEmpty() || original.width() <= video.width())
        return original;
    return {video.width(), heightForWidth(video.width(), original)};
}

// The size is rounded up to an even number: a video 900 high gives 75 and thus 76. A video of
// unknown size gives 12.
int textSizeFor(const QSize& video)
{
    const int size = std::max(video.height() / kTextLinesPerVideo, kSmallestTextSize);
    return size + size % 2;
}

// A length of 100 in a video of 1280 may lie from -104 to 1284, so it can be moved just out of
// sight on either side.
Range positionRange(int length, int videoLength)
{
    return {-kPositionOverrun - length, videoLength + kPositionOverrun};
}

} // namespace Watermark
