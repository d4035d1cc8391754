#pragma once

#include <QRect>
#include <QString>

#include <optional>

/// The arithmetic of the crop area, in the pixels of the video's frame. A turn never changes the frame's
/// size: a picture that lies sideways is scaled to the frame's height and centred in it.
namespace CropGeometry {

/// Angles count counterclockwise. Both 0 and a full turn are upright; a flip is stored as a half turn.
inline constexpr int kQuarterTurn = 90;
inline constexpr int kHalfTurn = 180;
inline constexpr int kThreeQuarterTurn = 270;
inline constexpr int kFullTurn = 360;

constexpr bool isUpright(int angle)
{
    return angle % kFullTurn == 0;
}

constexpr bool isSideways(int angle)
{
    return angle == kQuarterTurn || angle == kThreeQuarterTurn;
}

constexpr bool isFlipped(int flipAngle)
{
    return flipAngle == kHalfTurn;
}

/// A full turn stays one.
constexpr int reducedAngle(int angle)
{
    return angle > kFullTurn ? angle % kFullTurn : angle;
}

/// Cuts off the fraction, but loses no pixel to a rounding error just below a whole number.
int truncated(double length);

/// Width over height; 1 for an empty size.
double ratioOf(const QSizeF& size);
/// The ratio of that name for an upright picture of that size; none for the area's own and for unknown names.
std::optional<double> fixedRatio(const QString& name, const QSize& picture);
/// What becomes of a ratio when the picture is turned by that angle, or back.
double turnedRatio(double ratio, int angle);

/// The smallest size that an area may have in that frame: the minimum, or the whole frame's length where
/// the frame is shorter. A frame of unknown size leaves the minimum as it is.
QSize smallestSize(const QSize& minimum, const QSize& frame);
/// The largest size of that ratio within the given one; none if it would fall below the minimum height.
std::optional<QSize> fittedToRatio(const QSize& size, double ratio, const QSize& minimum);
/// How large the area may be with its corner where it is. One that lies inside the frame may always keep
/// its size, which truncation leaves a little off the ratio.
QSize largestSize(const QRect& area, const QSize& frame, std::optional<double> ratio);
/// The area with its size held between the minimum and the largest.
QRect limited(const QRect& area, const QSize& minimum, const QSize& largest);
/// The largest left or top margin. One that is being edited, or has no room, may grow at the area's cost.
int largestMargin(int frameLength, int areaLength, bool beingEdited);
QRect pushedInside(const QRect& area, const QSize& frame);

/// Where a sideways picture lies. That of a portrait video reaches beyond the frame on both sides.
QRect sidewaysPicture(const QSize& frame);

/// These give the area that covers the same part of the picture afterwards.
QRect mirroredHorizontally(const QRect& area, const QSize& frame);
QRect mirroredVertically(const QRect& area, const QSize& frame);
/// The result may reach beyond the frame's right and bottom. It is the whole frame unless the new angle
/// is one to four quarter turns.
QRect turned(const QRect& area, const QSize& frame, int now, int last);

} // namespace CropGeometry
