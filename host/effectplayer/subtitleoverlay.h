#pragma once

#include "effectplayer/overlayrenderer.h"
#include "subtitle/picturerenderer.h"
#include "subtitle/subtitleloader.h"
#include "subtitle/subtitlerenderer.h"

/// Draws the checked subtitle track, of text or of pictures, at the playing position. A track is read when it
/// is first asked for, in the background, and shows as far as it has been read.
class KXMEFFECTPLAYER_EXPORT SubtitleOverlay : public OverlayRenderer
{
    Q_OBJECT

public:
    void setItem(KxEffectModel* model, const QVariantMap& sourceInfo) override;
    QPixmap render(const OverlayRequest& request) override;

private:
    void load(const SubtitleSource& source);
    QPixmap layerWith(const SubtitleImage& subtitle, const QSize& size);

    QString m_videoFile;
    SubtitleSource m_source;
    std::unique_ptr<SubtitleRenderer> m_renderer; ///< Null until the source has turned out to be text.
    std::unique_ptr<PictureRenderer> m_pictures;  ///< Null until it has turned out to be pictures.
    std::unique_ptr<SubtitleLoader> m_loader;
    SubtitleImage m_shown; ///< What the layer was made from.
    QPixmap m_layer;
};
