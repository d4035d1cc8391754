/*
 * Plays an item on one surface with its effects and, when asked, on a second without them, both
 * fed by the same receiver thread. UpdateEffectEdit takes the widget to another item: it moves the
 * signal connection to the new model, hands model and information to setItem, and then replaces
 * the file that is played. Changes of the model and of the overlays both end in updatePlayers.
 */
#include "effectplayer/kxmeffectpreviewwidget.h"

#include "effectdata/sourceinfo.h"
#include "foundation/kxmessagebox.h"

KxmEffectPreviewWidget::KxmEffectPreviewWidget(QWidget* parent, Qt::WindowFlags flags, bool window,
                                               bool sizingEnabled, KxGlVideoPlayerCreator* creator)
    : KxMediaPreviewWidget(parent, flags, window, sizingEnabled, true, creator)
    , m_editablePlayer(new KxGlVideoPlayer(this))
{
    m_editablePlayer->setHandler(this);
    receiverThread()->addPlayer(m_editablePlayer);
    for (const Overlay& overlay : overlays())
        connect(overlay.renderer.get(), &OverlayRenderer::changed, this,
                &KxmEffectPreviewWidget::updatePlayers);
}

KxmEffectPreviewWidget::~KxmEffectPreviewWidget()
{
    // The player is not deleted here, so it can outlive this part of the object and must no longer
    // call it as its handler.
    m_editablePlayer->setHandler(nullptr);
}

void KxmEffectPreviewWidget::UpdateEffectEdit(const QMap<QString, QVariant>& info, KxEffectModel* model)
{
    // Cuts the old model's connections to this widget. Otherwise that model would go on causing
    // repaints, and a model that is passed twice would be connected twice.
    if (KxEffectModel* oldModel = this->model())
        oldModel->disconnect(this);
    setItem(model, info);
    if (model)
        connect(model, &KxEffectModel::effectDataChanged, this, &KxmEffectPreviewWidget::updatePlayers);

    clearUrls(true);
    // The panels measure by the source information, so the picture has to as well.
    receiverThread()->setSourceSize(displaySize(info));
    PreviewCellInfo source;
    source.url = info.value(SourceKey::Path).toString();
    source.displayName = info.value(SourceKey::DisplayName).toString();
    source.displayAspectRatio = info.value(SourceKey::AspectRatio).toDouble();
    addUrl(source);

    emit initialInfoChanged();
}

bool KxmEffectPreviewWidget::primitivePlayerInPlayingList() const
{
    return primitivePlayer() && receiverThread()->hasPlayer(primitivePlayer());
}

void KxmEffectPreviewWidget::insertPrimitivePlayerToPlayinglist()
{
    if (!primitivePlayer())
        return;
    receiverThread()->addPlayer(primitivePlayer());
    primitivePlayer()->show();
}

void KxmEffectPreviewWidget::removePrimitivePlayerFromPlayingList()
{
    if (!primitivePlayer())
        return;
    receiverThread()->removePlayer(primitivePlayer());
    primitivePlayer()->hide();
}

void KxmEffectPreviewWidget::slotShowDifferentHintMsgBox()
{
    KxMessageBox::info(tr("The converted video may look different from the preview."), {}, this, true);
}

void KxmEffectPreviewWidget::updatePlayers()
{
    m_editablePlayer->update();
    if (primitivePlayer())
        primitivePlayer()->update();
}

std::chrono::milliseconds KxmEffectPreviewWidget::overlayPosition() const
{
    return std::chrono::milliseconds(posPoint());
}
