/*
 * Turns pointer positions and steps into crop rectangles, and crop rectangles into handles that
 * can be drawn and grabbed. The result of handleRectAround serves both handleLines and partAt, so
 * drawing and hit testing agree on one rectangle; the name partAt returns leads through edgesOf to
 * the edges a drag moves. Dragging and zooming work in frame pixels and return a new rectangle
 * without storing it. Vertical changes swap x and y, use the horizontal code and swap back. No
 * state is kept between calls.
 */
#include "preview/cropgestures.h"

#include "framework/base/cropgeometry.h"

#include <algorithm>

using CropGeometry::truncated;

namespace CropGestures {

namespace {

constexpr int kHandleGap = 2;
constexpr int kShortestArm = 8;
constexpr int kLongestArm = 24;
// One pixel of arm per this many pixels of the shorter side, then clamped: 300 gives 15, 100 gives
// 5 and so 8, 600 gives 30 and so 24.
constexpr int kSidePerArmPixel = 20;
constexpr int kSmallestTolerance = 4;
constexpr int kSidesPerTolerancePixel = 40;
constexpr int kReachOutside = 4;

struct Handle
{
    const char* name;
    Qt::Edges edges;
    Qt::CursorShape cursor;
};

/// Where handles overlap, the first one wins.
constexpr Handle kHandles[] = {
    {Hit::Top, Qt::TopEdge, Qt::SizeVerCursor},
    {Hit::Bottom, Qt::BottomEdge, Qt::SizeVerCursor},
    {Hit::Left, Qt::LeftEdge, Qt::SizeHorCursor},
    {Hit::Right, Qt::RightEdge, Qt::SizeHorCursor},
    {Hit::Center, {}, Qt::PointingHandCursor},
    {Hit::TopLeft, Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor},
    {Hit::TopRight, Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor},
    {Hit::BottomLeft, Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor},
    {Hit::BottomRight, Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor},
};

const Handle* findHandle(const QString& hitPos)
{
    const auto* found =
        std::ranges::find_if(kHandles, [&](const Handle& handle) { return hitPos == handle.name; });
    return found != std::end(kHandles) ? found : nullptr;
}

QPoint pointOf(const Handle& handle, const QRect& rect)
{
    QPoint point = rect.center();
    if (handle.edges & (Qt::LeftEdge | Qt::RightEdge))
        point.setX(handle.edges & Qt::LeftEdge ? rect.left() : rect.right());
    if (handle.edges & (Qt::TopEdge | Qt::BottomEdge))
        point.setY(handle.edges & Qt::TopEdge ? rect.top() : rect.bottom());
    return point;
}

// Only the side beyond a handle's own edge is cut short. Inside the area the whole tolerance
// counts, and the centre handle, which has no edges, is never out of reach.
bool isOutOfReach(const QPoint& fromHandle, Qt::Edges edges)
{
    return (edges & Qt::LeftEdge && fromHandle.x() < -kReachOutside)
           || (edges & Qt::RightEdge && fromHandle.x() > kReachOutside)
           || (edges & Qt::TopEdge && fromHandle.y() < -kReachOutside)
           || (edges & Qt::BottomEdge && fromHandle.y() > kReachOutside);
}

// What happens along the vertical axis is what happens along the horizontal one, with x and y swapped.

QRect swapped(const QRect& rect)
{
    return {rect.topLeft().transposed(), rect.size().transposed()};
}

Limits swapped(const Limits& limits)
{
    return {limits.frame.transposed(), limits.minimum.transposed(),
            limits.ratio ? std::optional(1 / *limits.ratio) : std::nullopt};
}

/// Unlike std::clamp it accepts a range that is empty, as for an area wider than its room.
int heldBetween(int lowest, int value, int highest)
{
    // With an empty range such as 0 to -60, a value of 5 gives -60 and a value of -70 gives 0,
    // where std::clamp would be undefined.
    return value < lowest ? lowest : std::min(value, highest);
}

QRect withSideMoved(QRect area, int delta, bool leftEdge, int minimumWidth, int frameWidth)
{
    // QRect's right edge is its last column, left + width - 1, hence the ones. With columns 100 to
    // 299 and a minimum of 50, the left edge stops at 250 and the right edge at 149.
    if (leftEdge)
        area.setLeft(heldBetween(0, area.left() + delta, area.right() + 1 - minimumWidth));
    else
        area.setRight(heldBetween(area.left() + minimumWidth - 1, area.right() + delta, frameWidth - 1));
    return area;
}

QRect withWidthZoomed(QRect area, bool zoomIn, const Limits& limits)
{
    if (zoomIn) {
        area.setLeft(std::max(area.left() - 1, 0));
        area.setRight(std::min(area.right() + 1, limits.frame.width() - 1));
    } else if (area.width() > limits.minimum.width()) {
        // Taking a column from either side can overshoot the minimum by one. With a minimum of 50,
        // a width of 51 drops to 49, and setWidth brings it back to 50 by moving the right edge.
        area.adjust(1, 0, -1, 0);
        area.setWidth(std::max(area.width(), limits.minimum.width()));
    }
    return area;
}

} // namespace

Qt::Edges edgesOf(const QString& hitPos)
{
    const Handle* handle = findHandle(hitPos);
    return handle ? handle->edges : Qt::Edges();
}

Qt::CursorShape cursorOf(const QString& hitPos)
{
    const Handle* handle = findHandle(hitPos == Hit::Inside ? Hit::Center : hitPos);
    return handle ? handle->cursor : Qt::ArrowCursor;
}

QRect handleRectAround(const QRect& area)
{
    // A left or top edge at 0 has no room outside it, so its handles move inwards. An area of 100
    // by 100 at the origin gives the edges 2, 2, 101 and 101.
    return area.adjusted(area.left() == 0 ? kHandleGap : 0, area.top() == 0 ? kHandleGap : 0, kHandleGap,
                         kHandleGap);
}

QList<QLine> handleLines(const QRect& handleRect)
{
    const int side = std::min(handleRect.width(), handleRect.height());
    const int arm = std::clamp(side / kSidePerArmPixel, kShortestArm, kLongestArm);
    const int left = handleRect.left();
    const int top = handleRect.top();
    const int right = handleRect.right();
    const int bottom = handleRect.bottom();
    const int x = handleRect.center().x();
    const int y = handleRect.center().y();
    return {
        {left, top, left + arm, top},       {x - arm, top, x + arm, top},
        {right - arm, top, right, top},     {left, bottom, left + arm, bottom},
        {x - arm, bottom, x + arm, bottom}, {right - arm, bottom, right, bottom},
        {x - arm, y, x + arm, y},           {x, y - arm, x, y + arm},
        {left, top, left, top + arm},       {left, y - arm, left, y + arm},
        {right, top, right, top + arm},     {right, y - arm, right, y + arm},
        {left, bottom, left, bottom - arm}, {right, bottom, right, bottom - arm},
    };
}

const char* partAt(const QRect& handleRect, const QPoint& pos)
{
    if (!handleRect.isValid())
        return nullptr;
    // Larger areas get a wider reach: 400 by 300 gives 700 / 40 = 17 pixels, and small ones keep
    // at least 4. The sum of the x and y distances must stay below it.
    const int tolerance =
        std::max((handleRect.width() + handleRect.height()) / kSidesPerTolerancePixel, kSmallestTolerance);
    for (const Handle& handle : kHandles) {
        const QPoint fromHandle = pos - pointOf(handle, handleRect);
        if (fromHandle.manhattanLength() < tolerance && !isOutOfReach(fromHandle, handle.edges))
            return handle.name;
    }
    return handleRect.contains(pos) ? Hit::Inside : nullptr;
}

std::optional<QRect> bandBetween(const QPoint& start, const QPoint& end, std::optional<double> ratio)
{
    int width = std::abs(end.x() - start.x());
    int height = std::abs(end.y() - start.y());
    if (width == 0 || height == 0)
        return std::nullopt;
    // The side that is too long for the ratio is shortened, so the band never outgrows the box
    // that was dragged. At a ratio of 2, 100 by 100 becomes 100 by 50 and 300 by 100 becomes 200
    // by 100.
    if (ratio && double(width) / height <= *ratio)
        height = truncated(width / *ratio);
    else if (ratio)
        width = truncated(height * *ratio);

    const QPoint corner(end.x() > start.x() ? start.x() : start.x() - width,
                        end.y() > start.y() ? start.y() : start.y() - height);
    // The constructor from two points includes both, so a drag from 10 to 110 gives a rectangle
    // 101 columns wide.
    return QRect(corner, corner + QPoint(width, height));
}

bool Limits::allow(const QRect& area) const
{
    return area.isValid() && QRect(QPoint(), frame).contains(area) && area.width() >= minimum.width()
           && area.height() >= minimum.height();
}

QRect moved(const QRect& area, const QPoint& offset, const QSize& frame, bool sideways)
{
    QRect room(QPoint(), frame);
    if (sideways)
        room &= CropGeometry::sidewaysPicture(frame);
    return {QPoint(heldBetween(room.left(), area.left() + offset.x(), room.right() + 1 - area.width()),
                   heldBetween(room.top(), area.top() + offset.y(), room.bottom() + 1 - area.height())),
            area.size()};
}

QRect withWidthDragged(const QRect& area, int delta, bool leftEdge, const QPointF& centre,
                       const Limits& limits)
{
    // An edge stops the minimum width away from the opposite one, which leaves one column more.
    const QRect dragged =
        withSideMoved(area, delta, leftEdge, limits.minimum.width() + 1, limits.frame.width());
    if (!limits.ratio)
        return dragged;

    double left = dragged.left();
    double width = dragged.width();
    double height = width / *limits.ratio;
    // The height can grow only to twice the distance from the centre to the nearer edge. With a
    // frame height of 480, a centre at y 100 and a ratio of 2, a width of 500 asks for 250 rows,
    // gets 200, and is cut to 400 about the centre's x.
    const double room = 2 * std::min(centre.y(), limits.frame.height() - centre.y());
    if (height > room) {
        height = room;
        width = height * *limits.ratio;
        left = centre.x() - width / 2;
    }
    return {truncated(left), truncated(centre.y() - height / 2), truncated(width), truncated(height)};
}

QRect withHeightDragged(const QRect& area, int delta, bool topEdge, const QPointF& centre,
                        const Limits& limits)
{
    return swapped(withWidthDragged(swapped(area), delta, topEdge, centre.transposed(), swapped(limits)));
}

QRect withCornerDragged(const QRect& area, const QPoint& offset, Qt::Edges corner, const Limits& limits)
{
    if (!(corner & (Qt::LeftEdge | Qt::RightEdge)) || !(corner & (Qt::TopEdge | Qt::BottomEdge)))
        return area;
    const bool topEdge = corner & Qt::TopEdge;
    QRect dragged =
        withSideMoved(area, offset.x(), corner & Qt::LeftEdge, limits.minimum.width(), limits.frame.width());
    if (!limits.ratio)
        return swapped(withSideMoved(swapped(dragged), offset.y(), topEdge, limits.minimum.height(),
                                     limits.frame.height()));

    dragged.setHeight(truncated(dragged.width() / *limits.ratio));
    if (dragged.width() < limits.minimum.width() || dragged.height() < limits.minimum.height())
        return area;
    // setHeight keeps the top and moves the bottom, so a drag at a top corner has to put the
    // bottom back where it was.
    if (topEdge)
        dragged.moveBottom(area.bottom());
    return dragged;
}

QRect zoomed(const QRect& area, bool zoomIn, const Limits& limits)
{
    if (!limits.ratio)
        return swapped(
            withWidthZoomed(swapped(withWidthZoomed(area, zoomIn, limits)), zoomIn, swapped(limits)));

    // The width leads by one pixel and the height follows from the ratio. A step that does not fit
    // returns the area unchanged, rather than one with a bent ratio.
    const int width = area.width() + (zoomIn ? 1 : -1);
    const int height = truncated(width / *limits.ratio);
    const bool fits =
        zoomIn ? area.left() + width < limits.frame.width() && area.top() + height < limits.frame.height()
               : width >= limits.minimum.width() && height > limits.minimum.height();
    if (!fits)
        return area;
    QRect result(0, 0, width, height);
    result.moveCenter(area.center());
    return CropGeometry::pushedInside(result, limits.frame);
}

int wheelStep(const QPoint& angleDelta)
{
    return angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
}

} // namespace CropGestures
