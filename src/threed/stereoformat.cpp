/*
 * Converts between the size of a frame and that of one view in it, both ways through the same
 * grid, and between sizes and their text.
 */
#include "threed/stereoformat.h"

#include <QStringList>

namespace {

/// How many full-sized views a frame holds across and down.
QSize viewGrid(StereoFormat format)
{
    // Half layouts count as one view, since each is watched at the full size of the frame:
    // 1920x1080 stays 1920x1080 for SideBySideHalf.
    return {format == StereoFormat::SideBySide ? 2 : 1, format == StereoFormat::TopBottom ? 2 : 1};
}

} // namespace

bool isSideBySide(StereoFormat format)
{
    return format == StereoFormat::SideBySide || format == StereoFormat::SideBySideHalf;
}

bool isTopBottom(StereoFormat format)
{
    return format == StereoFormat::TopBottom || format == StereoFormat::TopBottomHalf;
}

QSize viewSizeOf(const QSize& frame, StereoFormat format)
{
    const QSize grid = viewGrid(format);
    return {frame.width() / grid.width(), frame.height() / grid.height()};
}

QSize frameSizeOf(const QSize& view, StereoFormat format)
{
    const QSize grid = viewGrid(format);
    return {view.width() * grid.width(), view.height() * grid.height()};
}

double aspectRatio(const QSize& size)
{
    return size.isEmpty() ? 0 : double(size.width()) / size.height();
}

double viewAspectRatio(const QSize& frame, StereoFormat format)
{
    return viewAspectRatio(aspectRatio(frame), format);
}

double viewAspectRatio(double frameAspectRatio, StereoFormat format)
{
    // A TopBottom frame of 1920x2160 has 0.889, its grid of 1 by 2 has 0.5, and the view gets
    // 1.778. An unknown ratio of 0 stays 0.
    return frameAspectRatio / aspectRatio(viewGrid(format));
}

QString sizeText(const QSize& size)
{
    return QString("%1x%2").arg(size.width()).arg(size.height());
}

std::optional<QSize> sizeFromText(const QString& text)
{
    const QStringList sides = text.split('x');
    if (sides.size() != 2)
        return std::nullopt;
    // toInt gives 0 for text that is no number, so isEmpty turns that away along with zero and
    // negative sides.
    const QSize size(sides[0].toInt(), sides[1].toInt());
    return size.isEmpty() ? std::nullopt : std::optional(size);
}
