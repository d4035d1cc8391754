#pragma once

#include "effectplayer/overlayrenderer.h"
#include "player/kxmabstractpreviewhandler.h"

#include <QPointer>

/// Draws frames as the effect model says. It reads the model at every painting and keeps nothing of it,
/// since not every write is announced.
class KXMEFFECTPLAYER_EXPORT KxmEffectPreviewHandler : public KxmAbstractPreviewHandler
{
public:
    KxmEffectPreviewHandler();
    ~KxmEffectPreviewHandler() override;

    KxEffectModel* model() const { return m_model; }

    bool needResize(const QSize& sourceSize) override;
    QStringList frameResize(const QSize& pixelSize) override;
    /// Dims what is cropped away, then draws the overlays.
    void postDraw(QPainter* painter, const QRect& frameRect, const QSize& sourceSize) override;

    /// Draws the overlay of that effect type, if it has one and is switched on.
    void drawOverlay(const QString& type, QPainter* painter, const QRect& frameRect, const QSize& sourceSize);

protected:
    struct Overlay
    {
        QString type;
        std::unique_ptr<OverlayRenderer> renderer;
    };

    void setItem(KxEffectModel* model, const QVariantMap& sourceInfo);
    const std::vector<Overlay>& overlays() const { return m_overlays; }
    virtual std::chrono::milliseconds overlayPosition() const = 0;

private:
    QPointer<KxEffectModel> m_model; ///< The dialog owns it.
    std::vector<Overlay> m_overlays; ///< The last one lies on top.
};
