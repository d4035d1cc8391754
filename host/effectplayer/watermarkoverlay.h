#pragma once

#include "effectplayer/overlayrenderer.h"
#include "effectplayer/watermarktext.h"

#include <QDateTime>
#include <QImage>

#include <map>

/// Draws an item's watermarks, row 0 on top, and keeps the sizes of its texts in the model. A picture stays
/// loaded for as long as a row names it and its file does not change.
class KXMEFFECTPLAYER_EXPORT WatermarkOverlay : public OverlayRenderer
{
public:
    void setItem(KxEffectModel* model, const QVariantMap& sourceInfo) override;
    QPixmap render(const OverlayRequest& request) override;

private:
    struct Picture
    {
        QDateTime modified;
        QImage image; ///< Null when the file cannot be loaded.
        /// By width and height: the image with its sides halved some number of times.
        std::map<std::pair<int, int>, QImage> reductions;

        const QImage& reducedFor(const QSizeF& drawnSize);
    };

    /// Returns whether the picture is another than at the last call.
    bool refreshPicture(const KxEffectItemData& row);
    QPixmap drawLayer(const QList<const KxEffectItemData*>& rows, const OverlayRequest& request);
    void drawPicture(QPainter& painter, const KxEffectItemData& row);

    WatermarkTextSizer m_textSizer;
    std::map<QString, Picture> m_pictures;
    QPixmap m_layer;
    QVariantList m_layerInputs; ///< What the layer was drawn from, apart from the files.
};
