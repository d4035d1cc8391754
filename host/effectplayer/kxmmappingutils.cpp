/*
 * Scales points and lengths between source and surface, each axis on its own. The divisions go
 * through scaled, which answers 0 if either length is missing; points are then rounded down and
 * lengths to the nearest.
 */
#include "effectplayer/kxmmappingutils.h"

#include <algorithm>
#include <cmath>

namespace {

/// Far beyond any surface, and small enough for callers to add and subtract.
constexpr double kLimit = 1 << 28;

double scaled(double length, int from, int to)
{
    // The clamp keeps the callers' conversion to int in range.
    return from > 0 && to > 0 ? std::clamp(length * to / from, -kLimit, kLimit) : 0;
}

int pixelAt(double position, int from, int to)
{
    // Cutting off the fraction instead would move points left of the picture into it: -0.5 has to
    // give -1, not 0.
    return int(std::floor(scaled(position, from, to)));
}

int sourcePixelAt(int position, int frameStart, int frameLength, int sourceLength)
{
    const double offset = double(position) - frameStart;
    // With 1920 source pixels on a frame of 480, offset 479 would give 1916; here it gives 1919.
    // In a frame one pixel long, offset 0 stays 0.
    if (offset > 0 && offset == frameLength - 1 && sourceLength > 0)
        return sourceLength - 1;
    return pixelAt(offset, frameLength, sourceLength);
}

int sourceLengthOf(int length, int frameLength, int sourceLength)
{
    const double exact = scaled(length, frameLength, sourceLength);
    // A length of 0.6 would otherwise round to 1.
    return std::abs(exact) < 1 ? 0 : int(std::lround(exact));
}

} // namespace

QPoint KxmMappingUtils::mapFromSrcToDispaly(const QSize& sourceSize, const QRect& frameRect,
                                            const QPoint& point)
{
    return {frameRect.x() + pixelAt(point.x(), sourceSize.width(), frameRect.width()),
            frameRect.y() + pixelAt(point.y(), sourceSize.height(), frameRect.height())};
}

QPoint KxmMappingUtils::mapFromDisplayToSrc(const QSize& sourceSize, const QRect& frameRect,
                                            const QPoint& point)
{
    return {sourcePixelAt(point.x(), frameRect.x(), frameRect.width(), sourceSize.width()),
            sourcePixelAt(point.y(), frameRect.y(), frameRect.height(), sourceSize.height())};
}

int KxmMappingUtils::mapWidthFromDisplayToSrc(const QSize& sourceSize, const QRect& frameRect, int width)
{
    return sourceLengthOf(width, frameRect.width(), sourceSize.width());
}

int KxmMappingUtils::mapHeightFromDiplayToSrc(const QSize& sourceSize, const QRect& frameRect, int height)
{
    return sourceLengthOf(height, frameRect.height(), sourceSize.height());
}

qint64 KxmMappingUtils::squareOfDistance(const QPoint& a, const QPoint& b)
{
    // Widened before subtracting, as the difference of two ints may not fit an int.
    const qint64 dx = qint64(a.x()) - b.x();
    const qint64 dy = qint64(a.y()) - b.y();
    return dx * dx + dy * dy;
}
