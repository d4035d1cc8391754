#include "foundation/windowplacement.h"

QRect openingGeometry(const QSize& wanted, const QSize& minimum, const QMargins& frame, const QRect& area)
{
    const QSize size = wanted.boundedTo(area.size().shrunkBy(frame)).expandedTo(minimum);
    const QSize outer = size.grownBy(frame);
    const QPoint corner(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                        area.top() + std::max(0, (area.height() - outer.height()) / 2));
    return {corner + QPoint(frame.left(), frame.top()), size};
}
