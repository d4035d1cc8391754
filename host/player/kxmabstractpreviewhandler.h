#pragma once

#include "player/export.h"

#include <QRect>
#include <QStringList>

class QPainter;

/// Has a say in how one video surface draws its frames. It is asked anew at every painting.
class KXMPLAYER_EXPORT KxmAbstractPreviewHandler
{
public:
    virtual ~KxmAbstractPreviewHandler() = default;

    /// Whether the frames of a source of that size are to go through frameResize.
    virtual bool needResize(const QSize& sourceSize) = 0;
    /// The filters, as PictureFilter takes them, for a frame that has been scaled to that many pixels of
    /// the surface. They must end at the same size.
    virtual QStringList frameResize(const QSize& /*pixelSize*/) { return {}; }
    /// Draws over the frame, which lies in frameRect and stands for a picture of sourceSize.
    virtual void postDraw(QPainter* painter, const QRect& frameRect, const QSize& sourceSize) = 0;
};
