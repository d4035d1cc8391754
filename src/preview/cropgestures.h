#pragma once

#include <QLine>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

/// What the mouse and the keys do to the crop area, and where its handles lie on the surface.
namespace CropGestures {

/// The parts of the area that can be grabbed.
namespace Hit {
inline constexpr char Top[] = "tm";
inline constexpr char Bottom[] = "bm";
inline constexpr char Left[] = "lc";
inline constexpr char Right[] = "rc";
inline constexpr char TopLeft[] = "tl";
inline constexpr char TopRight[] = "tr";
inline constexpr char BottomLeft[] = "bl";
inline constexpr char BottomRight[] = "br";
inline constexpr char Center[] = "center";
inline constexpr char Inside[] = "inside";
} // namespace Hit

/// The edges that move when that part is dragged; none for the area as a whole.
Qt::Edges edgesOf(const QString& hitPos);
Qt::CursorShape cursorOf(const QString& hitPos);

/// The rectangle on which the handles of an area lie, both in the surface's pixels.
QRect handleRectAround(const QRect& area);
/// The corners, the middles of the edges and the cross in the centre.
QList<QLine> handleLines(const QRect& handleRect);
/// Null where there is nothing to grab.
const char* partAt(const QRect& handleRect, const QPoint& pos);
/// The band between two points of the surface, with the start as its fixed corner; none for a line.
std::optional<QRect> bandBetween(const QPoint& start, const QPoint& end, std::optional<double> ratio);

/// What a step has to respect. All below is in the pixels of the video's frame.
struct Limits
{
    QSize frame;
    QSize minimum;
    std::optional<double> ratio; ///< Width over height, when it is kept.

    bool allow(const QRect& area) const;
};

/// Over a sideways picture the area stays on the picture, and off the bars beside it.
QRect moved(const QRect& area, const QPoint& offset, const QSize& frame, bool sideways);
/// With a kept ratio the other side follows about the centre. These three may give an area that the limits
/// do not allow.
QRect withWidthDragged(const QRect& area, int delta, bool leftEdge, const QPointF& centre,
                       const Limits& limits);
QRect withHeightDragged(const QRect& area, int delta, bool topEdge, const QPointF& centre,
                        const Limits& limits);
/// With a kept ratio only the horizontal offset counts.
QRect withCornerDragged(const QRect& area, const QPoint& offset, Qt::Edges corner, const Limits& limits);
/// One step larger or smaller, about the centre as far as the frame allows.
QRect zoomed(const QRect& area, bool zoomIn, const Limits& limits);
/// The step of a wheel in its own orientation, whose sign says which way to zoom: the vertical part, or the
/// horizontal one of a wheel that is turned only sideways.
int wheelStep(const QPoint& angleDelta);

} // namespace CropGestures
