#pragma once

#include "effectplayer/export.h"

#include <QRect>

/// Converts between the pixels of a source picture and those of the surface on which the whole of it fills
/// the frame rectangle. The source size is the one with square pixels, and the surface is measured as
/// its mouse events are, so the device pixel ratio does not enter. Points outside the picture are
/// mapped like those inside. Before there is a picture, every length is 0.
class KXMEFFECTPLAYER_EXPORT KxmMappingUtils
{
public:
    /// The surface's pixel in which that source pixel begins.
    static QPoint mapFromSrcToDispaly(const QSize& sourceSize, const QRect& frameRect, const QPoint& point);
    /// The source pixel in which that pixel of the surface begins. The frame's last column and row give
    /// the picture's last, so that the mouse can reach all four edges of a picture that is shown smaller.
    static QPoint mapFromDisplayToSrc(const QSize& sourceSize, const QRect& frameRect, const QPoint& point);

    /// The nearest length with the same sign; 0 for one that is shorter than a source pixel.
    static int mapWidthFromDisplayToSrc(const QSize& sourceSize, const QRect& frameRect, int width);
    static int mapHeightFromDiplayToSrc(const QSize& sourceSize, const QRect& frameRect, int height);

    static qint64 squareOfDistance(const QPoint& a, const QPoint& b);
};
