#pragma once

#include "effectplayer/kxmeffectpreviewhandler.h"
#include "player/kxmediapreviewwidget.h"

/// Plays an item with its effects on the editable player and, when asked to, without them on the primitive
/// player. A derived class lays out the surfaces and the controls.
class KXMEFFECTPLAYER_EXPORT KxmEffectPreviewWidget : public KxMediaPreviewWidget,
                                                      public KxmEffectPreviewHandler
{
    Q_OBJECT

public:
    KxmEffectPreviewWidget(QWidget* parent, Qt::WindowFlags flags, bool window, bool sizingEnabled,
                           KxGlVideoPlayerCreator* creator);
    ~KxmEffectPreviewWidget() override;

    /// Opens the file that the source information names. The model is not owned, and may be null.
    void UpdateEffectEdit(const QMap<QString, QVariant>& info, KxEffectModel* model);

    KxGlVideoPlayer* editablePlayer() const { return m_editablePlayer; }
    /// Null until createGlPlayer has made it.
    KxGlVideoPlayer* primitivePlayer() const { return glPlayer(); }

    /// The playing list holds the surfaces that get frames. Out of it, the primitive player is hidden.
    bool primitivePlayerInPlayingList() const;
    void insertPrimitivePlayerToPlayinglist();
    void removePrimitivePlayerFromPlayingList();

public slots:
    void slotShowDifferentHintMsgBox();

signals:
    /// UpdateEffectEdit has brought another model.
    void initialInfoChanged();
    /// For a player that cannot draw an effect as it will be converted. This one draws all that it offers.
    void showDifferentHintMsgBox();

protected:
    /// However often it is called, each surface is painted once.
    void updatePlayers();

private:
    std::chrono::milliseconds overlayPosition() const override;

    KxGlVideoPlayer* const m_editablePlayer;
};
