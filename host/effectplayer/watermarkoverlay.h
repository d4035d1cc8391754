#pragma once

#include "effectplayer/export.h"

#include <QDateTime>
#include <QImage>

#include <map>

class KxEffectItemData;
class KxEffectModel;

/// Draws a model's watermarks over the video, row 0 on top. It keeps the pictures that it has loaded for as
/// long as a row names them and their files stay the same.
class KXMEFFECTPLAYER_EXPORT WatermarkOverlay
{
public:
    /// The video, of the source size, fills the frame rectangle; nothing is drawn outside it.
    void draw(QPainter& painter, const KxEffectModel& model, const QSize& sourceSize, const QRect& frameRect);

private:
    struct Picture
    {
        QDateTime modified;
        QImage image; ///< Null when the file cannot be loaded.
        /// By width and height: the image with its sides halved some number of times.
        std::map<std::pair<int, int>, QImage> reductions;

        const QImage& reducedFor(const QSizeF& drawnSize);
    };

    void drawPicture(QPainter& painter, const KxEffectItemData& row);
    Picture& pictureOf(const KxEffectItemData& row);

    std::map<QString, Picture> m_pictures;
};
