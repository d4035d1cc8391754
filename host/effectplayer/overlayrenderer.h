#pragma once

#include "effectdata/kxeffectmodel.h"
#include "effectplayer/export.h"

#include <QPixmap>

#include <chrono>

/// What an overlay is drawn for.
struct OverlayRequest
{
    const KxEffectModel& model;
    QSize sourceSize; ///< The picture in whose pixels the model's values are.
    QSize pixelSize;  ///< The same picture on the screen.
    std::chrono::milliseconds position;
};

/// Draws one effect type as a transparent layer over the whole picture.
class KXMEFFECTPLAYER_EXPORT OverlayRenderer : public QObject
{
    Q_OBJECT

public:
    /// The preview has moved to another item. The model may be null, and may be deleted at any time.
    virtual void setItem(KxEffectModel* /*model*/, const QVariantMap& /*sourceInfo*/) {}

    /// A picture of the request's pixel size; null when there is nothing to draw. It is asked for at every
    /// painting while the type is switched on, so keep it for as long as what it was made from is unchanged.
    virtual QPixmap render(const OverlayRequest& request) = 0;

signals:
    /// Asks for another painting. Changes of the model and of the position bring one anyway.
    void changed();
};
