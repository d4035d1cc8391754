#pragma once

#include <QRect>

#include <optional>

class KxEffectItemData;

// The arithmetic of watermarks, which their panel and their assistant share. Lengths are in pixels of the
// video, and "original" is the size of a picture's file. No side of a picture comes out below one pixel.

namespace Watermark {

QRect rectOf(const KxEffectItemData& row);
/// Empty for a text, and for a picture whose size is not known.
QSize originalSizeOf(const KxEffectItemData& row);

struct SizeLimits
{
    QSize minimum;
    QSize maximum;
};
/// None for an empty original: it has no proportions, and is not resized.
std::optional<SizeLimits> sizeLimits(const QSize& original, bool keepRatio);

/// The side that goes with the given one in the proportions of the original, rounded down.
int heightForWidth(int width, const QSize& original);
int widthForHeight(int height, const QSize& original);
/// The size in the proportions of the original. The width stays unless that makes it lower than allowed.
QSize withRatioRestored(const QSize& size, const QSize& original, int minimumHeight);

/// The size of a new picture: its own, or as wide as the video where it is wider.
QSize fittedSize(const QSize& original, const QSize& video);
/// The font size of a new text.
int textSizeFor(const QSize& video);

struct Range
{
    int minimum;
    int maximum;
};
/// The positions along one axis, from just before the video to just after it.
Range positionRange(int length, int videoLength);

} // namespace Watermark
