#include "foundation/windowplacement.h"

#include <algorithm>

namespace {

QSize fittedSize(const QSize& wanted, const QSize& minimum, const QMargins& frame, const QRect& area)
{
    return wanted.boundedTo(area.size().shrunkBy(frame)).expandedTo(minimum);
}

/// The window's own geometry for a frame whose top left corner lies there.
QRect insideFrame(const QPoint& corner, const QSize& size, const QMargins& frame)
{
    return {corner + QPoint(frame.left(), frame.top()), size};
}

/// As near to `wanted` as the frame can lie in the area, or at its start where the frame is larger.
int nearestStart(int wanted, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(wanted, areaStart + areaLength - length));
}

} // namespace

QRect openingGeometry(const QSize& wanted, const QSize& minimum, const QMargins& frame, const QRect& area)
{
    const QSize size = fittedSize(wanted, minimum, frame, area);
    const QSize outer = size.grownBy(frame);
    const QPoint corner(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                        area.top() + std::max(0, (area.height() - outer.height()) / 2));
    return insideFrame(corner, size, frame);
}

QRect restoredGeometry(const QRect& saved, const QSize& minimum, const QMargins& frame, const QRect& area)
{
    const QSize size = fittedSize(saved.size(), minimum, frame, area);
    const QSize outer = size.grownBy(frame);
    const QPoint corner(nearestStart(saved.left() - frame.left(), outer.width(), area.left(), area.width()),
                        nearestStart(saved.top() - frame.top(), outer.height(), area.top(), area.height()));
    return insideFrame(corner, size, frame);
}
