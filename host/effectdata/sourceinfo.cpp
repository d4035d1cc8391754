/*
 * Works out the size at which a video is shown by recomputing one side of the stored size from the
 * aspect ratio and rounding it down to an even number.
 */
#include "effectdata/sourceinfo.h"

#include <cmath>

namespace {

constexpr double kSmallestRatio = 0.01;
constexpr double kRatioTolerance = 0.001;

int evenBelow(double length)
{
    return int(std::clamp<double>(length, 0, std::numeric_limits<int>::max())) & ~1;
}

} // namespace

QSize displaySize(const QSize& storedSize, double aspectRatio)
{
    // Negated so that NaN, which fails every comparison, also keeps the stored size.
    if (!(aspectRatio >= kSmallestRatio))
        return storedSize;
    const double storedRatio = double(storedSize.width()) / storedSize.height();
    if (std::abs(storedRatio - aspectRatio) <= kRatioTolerance)
        return storedSize;
    // For 720 x 480 and a ratio of 1.782, the width becomes 855.36, cut to 854.
    if (aspectRatio > storedRatio)
        return {evenBelow(storedSize.height() * aspectRatio), storedSize.height()};
    return {storedSize.width(), evenBelow(storedSize.width() / aspectRatio)};
}

QSize displaySize(const QVariantMap& sourceInfo)
{
    return displaySize(
        {sourceInfo.value(SourceKey::Width).toInt(), sourceInfo.value(SourceKey::Height).toInt()},
        sourceInfo.value(SourceKey::AspectRatio).toDouble());
}
