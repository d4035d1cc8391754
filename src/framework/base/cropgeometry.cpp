/*
 * Works out where the crop area may lie, how large it may be, and what becomes of it when the
 * picture is mirrored or turned. Nothing is stored: callers pass the area and the frame in and
 * take a new size or rectangle back. Lengths that come from a ratio go through truncated(), so
 * they are all cut alike. limited() takes bounds such as smallestSize() and largestSize() yield
 * and changes the size alone, while pushedInside() changes the corner alone.
 */
#include "framework/base/cropgeometry.h"

#include "effectdata/effectkeys.h"

#include <algorithm>
#include <cmath>

namespace CropGeometry {

namespace {

constexpr double kRoundingError = 1e-9;
constexpr double kLongestLength = 1 << 28; ///< Leaves room to add lengths up.
constexpr int kSmallestRoom = 10;

// Only the corner is held at 0 or above. The size is not shortened to match, so the area may end
// beyond the frame.
QRect areaAt(double left, double top, double width, double height)
{
    return {std::max(truncated(left), 0), std::max(truncated(top), 0), truncated(width), truncated(height)};
}

} // namespace

// The error is added away from zero, so 719.9999999999 gives 720 and -2.9999999999 gives -3. The
// clamp has to precede the cast, because converting a double that int cannot hold is undefined.
int truncated(double length)
{
    return int(std::clamp(length + std::copysign(kRoundingError, length), -kLongestLength, kLongestLength));
}

double ratioOf(const QSizeF& size)
{
    return size.isEmpty() ? 1 : size.width() / size.height();
}

std::optional<double> fixedRatio(const QString& name, const QSize& picture)
{
    if (name == CropRatio::Original)
        return ratioOf(picture);
    if (name == CropRatio::Wide)
        return 16.0 / 9;
    if (name == CropRatio::Standard)
        return 4.0 / 3;
    if (name == CropRatio::Photo)
        return 3.0 / 2;
    return std::nullopt;
}

double turnedRatio(double ratio, int angle)
{
    return isSideways(angle) ? 1 / ratio : ratio;
}

QSize smallestSize(const QSize& minimum, const QSize& frame)
{
    const auto within = [](int smallest, int length) {
        return length > 0 ? std::min(smallest, length) : smallest;
    };
    return {within(minimum.width(), frame.width()), within(minimum.height(), frame.height())};
}

// Keeps the width if the height that follows from it fits, as 400x300 at 16:9 gives 400x225. 30x30
// at 16:9 would be 16 high; raising that to a minimum of 24 needs a width of 42, which exceeds 30,
// so there is no result. The ratio must be above zero.
std::optional<QSize> fittedToRatio(const QSize& size, double ratio, const QSize& minimum)
{
    QSize fitted(size.width(), truncated(size.width() / ratio));
    if (fitted.height() > size.height())
        fitted = {truncated(size.height() * ratio), size.height()};
    else if (fitted.height() < minimum.height())
        fitted = {truncated(minimum.height() * ratio), minimum.height()};

    if (fitted.width() > size.width())
        return std::nullopt;
    return fitted.expandedTo(minimum);
}

// With the corner at (320, 180) in a 1280x720 frame the room is 960x540, and a ratio of 4:3
// narrows it to 720x540.
QSize largestSize(const QRect& area, const QSize& frame, std::optional<double> ratio)
{
    QSize room = frame - QSize(area.left(), area.top());
    if (!ratio)
        return room;
    if (room.width() / *ratio > room.height())
        room.setWidth(truncated(room.height() * *ratio));
    else
        room.setHeight(truncated(room.width() / *ratio));
    return QRect(QPoint(), frame).contains(area) ? room.expandedTo(area.size()) : room;
}

// The minimum is applied last, so it wins where the largest size is smaller.
QRect limited(const QRect& area, const QSize& minimum, const QSize& largest)
{
    return {area.topLeft(), area.size().boundedTo(largest).expandedTo(minimum)};
}

// For an area of 640 in a frame of 1280 the margin ends at 640, or at 1270 while it is being
// edited.
int largestMargin(int frameLength, int areaLength, bool beingEdited)
{
    const int room = frameLength - areaLength;
    return beingEdited || room <= kSmallestRoom ? frameLength - kSmallestRoom : room;
}

// The limit at 0 is applied last, so an area larger than the frame starts at the frame's left or
// top edge.
QRect pushedInside(const QRect& area, const QSize& frame)
{
    return {QPoint(std::max(std::min(area.left(), frame.width() - area.width()), 0),
                   std::max(std::min(area.top(), frame.height() - area.height()), 0)),
            area.size()};
}

// A 1280x720 frame gives a picture 405 wide that starts at 437. For a portrait frame the left edge
// is negative.
QRect sidewaysPicture(const QSize& frame)
{
    const int width = truncated(frame.height() / ratioOf(frame));
    return {(frame.width() - width) / 2, 0, width, frame.height()};
}

QRect mirroredHorizontally(const QRect& area, const QSize& frame)
{
    return {QPoint(frame.width() - area.width() - area.left(), area.top()), area.size()};
}

QRect mirroredVertically(const QRect& area, const QSize& frame)
{
    return {QPoint(area.left(), frame.height() - area.height() - area.top()), area.size()};
}

// Angles are compared modulo a full turn, so going from 0 to 360 leaves the area alone. Beyond
// that, upright has to be given as 360: a new angle of 0 after a sideways one yields the whole
// frame.
QRect turned(const QRect& area, const QSize& frame, int now, int last)
{
    const int turn = ((now - last) % kFullTurn + kFullTurn) % kFullTurn;
    if (turn == 0)
        return area;
    if (!isSideways(now) && now != kHalfTurn && now != kFullTurn)
        return {QPoint(), frame};

    const double scale = 1 / ratioOf(frame);
    const int offset = sidewaysPicture(frame).left();
    const double left = area.left();
    const double top = area.top();
    const double width = area.width();
    const double height = area.height();

    // A half turn needs no scale, since the picture stays centred in the frame whether it is
    // upright or sideways.
    if (turn == kHalfTurn)
        return areaAt(frame.width() - left - width, frame.height() - top - height, width, height);
    // The picture goes from upright to sideways here, so lengths shrink by the scale and the
    // offset is added. In a 1280x720 frame, a quarter turn takes (0, 0) 640x360 to (437, 360)
    // 202x360.
    if (isSideways(now)) {
        if (turn == kQuarterTurn)
            return areaAt(offset + top * scale, frame.height() - (left + width) * scale, height * scale,
                          width * scale);
        return areaAt(offset + (frame.height() - top - height) * scale, left * scale, height * scale,
                      width * scale);
    }
    // Back to upright: the offset is taken off before dividing by the scale, the reverse of the
    // branch above.
    if (turn == kQuarterTurn)
        return areaAt(top / scale, frame.height() - (left + width - offset) / scale, height / scale,
                      width / scale);
    return areaAt(frame.width() - (top + height) / scale, (left - offset) / scale, height / scale,
                  width / scale);
}

} // namespace CropGeometry
