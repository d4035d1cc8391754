/*
 * Runs the two modes of the preview and passes input and drawing to the assistants of the surface
 * being worked on. A click on a mode button closes open editors, creates the original's surface if
 * needed, and then updates the playlist, the geometry and the model. Input reaches the assistants
 * through eventFilter, while the model and its current type go to both sets, so that either mode
 * can take over. setupLayout has to run before the first change of mode, because it creates the
 * container in which the surfaces are placed.
 */
#include "preview/kxeffecteditplayer.h"

#include "foundation/kxpaths.h"
#include "framework/base/cropgeometry.h"
#include "framework/base/preferences.h"
#include "preview/comparinglayout.h"

#include <QBoxLayout>
#include <QDir>
#include <QToolButton>

namespace {

constexpr int kMinimumSurfaceWidth = 100;
constexpr int kRowSpacing = 4;

/// The mode decides which coordinates the crop area is in, and the crop panel maps it on this notice.
void storePreviewMode(KxEffectModel& model, bool comparing)
{
    using namespace CropGeometry;
    const auto angle = [&](const char* key) { return model.data(key, EffectType::Crop, kTypeItem).toInt(); };
    const int rotation = angle(CropKey::Rotation);
    // A turned or flipped picture has coordinates to map, so here the model's notice has to go
    // out.
    if (!isUpright(rotation) || isFlipped(angle(CropKey::FlipX)) || isFlipped(angle(CropKey::FlipY)))
        return model.setData(CropKey::Compare, comparing, EffectType::Crop, kTypeItem);

    // With nothing to map, a notice would only pass for an edit. The picture may have been turned back
    // upright while comparing, though, and the next turn has to start from there.
    const QSignalBlocker silence(model);
    model.setData(CropKey::Compare, comparing, EffectType::Crop, kTypeItem);
    model.setData(CropKey::LastRotation, rotation, EffectType::Crop, kTypeItem);
}

} // namespace

GlVideoPlayerCreator origlCreator;

void GlVideoPlayerCreator::destroy(KxGlVideoPlayer** player)
{
    // The caller's pointer is null before the deletion starts, so nothing run by the destructor
    // finds it dangling, and a second call deletes null, which does nothing.
    if (player)
        delete std::exchange(*player, nullptr);
}

KxCompareEditPreviewHandler::KxCompareEditPreviewHandler(const SurfaceAssistants& assistants,
                                                         KxEffectEditPlayer& player)
    : m_assistants(assistants)
    , m_player(player)
{}

void KxCompareEditPreviewHandler::postDraw(QPainter* painter, const QRect& frameRect, const QSize& sourceSize)
{
    if (m_assistants.drawHelpLine(painter, frameRect, sourceSize))
        m_player.drawOverlay(m_assistants.currentType(), painter, frameRect, sourceSize);
}

// The create functions run while members are still being initialised. They may use the base class
// and their arguments, but not the members declared after the captions, such as m_comparing.
KxEffectEditPlayer::KxEffectEditPlayer(QWidget* parent, Qt::WindowFlags flags, bool window,
                                       bool sizingEnabled)
    : KxmEffectPreviewWidget(parent, flags, window, sizingEnabled, nullptr)
    , m_editButton(createModeButton("qvl_preview_edit_btn", QStyle::SP_TitleBarMaxButton))
    , m_compareButton(createModeButton("qvl_preview_compare_btn", QStyle::SP_TitleBarNormalButton))
    , m_originalCaption(createCaption())
    , m_outputCaption(createCaption())
{
    showMode();
    retranslateUi();
    m_editAssistants.create(editablePlayer(), this);
    setUpSurface(editablePlayer());
    connect(this, &KxEffectEditPlayer::initialInfoChanged, this, &KxEffectEditPlayer::modelChanged);
}

KxEffectEditPlayer::~KxEffectEditPlayer()
{
    // An editor that dies with the focus tells its assistant, which would then store the text into a model
    // that this half-destroyed player still follows. The dialog has ended editing already; a player on its
    // own has not.
    closeEditor();
    // m_compareHandler dies with this class's members, before the base class takes down the child
    // widgets, so the surface must not keep its pointer.
    if (primitivePlayer())
        primitivePlayer()->setHandler(nullptr);
}

void KxEffectEditPlayer::setupLayout()
{
    createProgressBar();
    QHBoxLayout* bar = fillControlBar();
    bar->addWidget(m_editButton);
    bar->addWidget(m_compareButton);

    m_container = new KxWidget;
    editablePlayer()->setParent(m_container);
    m_originalCaption->setParent(m_container);
    m_outputCaption->setParent(m_container);
    m_container->installEventFilter(this);
    // Reparenting a widget can hide it, so the captions get their visibility for the mode again.
    showMode();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->addWidget(m_container, 1);
    column->addSpacing(kRowSpacing);
    column->addWidget(controls().position);
    column->addSpacing(kRowSpacing);
    column->addWidget(controlBar());
}

void KxEffectEditPlayer::retranslateUi()
{
    m_editButton->setToolTip(tr("Effects Preview"));
    m_compareButton->setToolTip(tr("Comparing Preview"));
    m_originalCaption->setText(tr("Original Image"));
    m_outputCaption->setText(tr("Output Image"));
}

void KxEffectEditPlayer::setPlayDefault()
{
    setFocus(Qt::OtherFocusReason);
    (isPlaying() ? controls().pause : controls().play)->setFocus(Qt::OtherFocusReason);
}

void KxEffectEditPlayer::closeEditor()
{
    // Not through the focus: in a window that is not active, taking it away tells the editor nothing.
    m_editAssistants.endEditing();
    m_compareAssistants.endEditing();
}

void KxEffectEditPlayer::addUrl(const PreviewCellInfo& info)
{
    m_keptSource = info;
    KxmEffectPreviewWidget::addUrl(info);
}

void KxEffectEditPlayer::addUrl(const QString& url, const QString& displayName, qint64 startTime,
                                qint64 endTime, qint64 duration, bool trimmed, const QVariant& options)
{
    addUrl(PreviewCellInfo{url, displayName, startTime, endTime, duration, trimmed, options});
}

bool KxEffectEditPlayer::eventFilter(QObject* watched, QEvent* event)
{
    // One surface per mode takes edits: the edited picture when it is alone, the original when
    // comparing. The base class sees the event either way, and its answer decides whether the
    // event stops here.
    if (watched == editablePlayer() && !m_comparing)
        m_editAssistants.route(event);
    else if (watched == primitivePlayer() && m_comparing)
        m_compareAssistants.route(event);
    else if (watched == m_container && event->type() == QEvent::Resize)
        adjustPlayerPos();
    return KxmEffectPreviewWidget::eventFilter(watched, event);
}

void KxEffectEditPlayer::postDraw(QPainter* painter, const QRect& frameRect, const QSize& sourceSize)
{
    // The base draws first, so the help lines lie on top. When comparing,
    // KxCompareEditPreviewHandler draws them on the original instead.
    KxmEffectPreviewWidget::postDraw(painter, frameRect, sourceSize);
    if (!m_comparing)
        m_editAssistants.drawHelpLine(painter, frameRect, sourceSize);
}

void KxEffectEditPlayer::slotResetPlayer()
{
    // Read before the list is cleared, so that playback can resume as it was. The qualified addUrl
    // below skips the override, which would assign m_keptSource to itself.
    const bool wasPlaying = isPlaying();
    clearUrls(false);
    KxmEffectPreviewWidget::addUrl(m_keptSource);
    if (wasPlaying)
        play();
}

void KxEffectEditPlayer::slotResetPlayerForAudioEffect()
{
    // The address makes the name unique among the players alive in this process: one at 0x1000
    // uses 4096.avs. An earlier player may have had the same address, so a leftover script is
    // removed before the host is asked for a new one.
    const QString script = Kx::tempPath() + QDir::separator() + QString::number(quintptr(this)) + ".avs";
    QFile::remove(script);
    const bool wasPlaying = isPlaying();
    emit resetPalyerForAudioEffect(model(), script);
    if (wasPlaying && isOpened())
        play();
}

void KxEffectEditPlayer::on_change_presentMode()
{
    // The buttons take no focus, so an assistant's editor would stay open on a surface that gets no input.
    closeEditor();
    resetCursors();
    if (!primitivePlayer())
        createPrimitivePlayer();

    // The sender tells the mode, so this slot has to be reached by a button's click; called
    // directly it has no sender and selects editing.
    m_comparing = sender() == m_compareButton;
    KxApplication::pref()->setValue(PrefKey::Compare, m_comparing);
    editablePlayer()->setObjectName(m_comparing ? "effectEdidtPreview2" : "effectEdidtPreview");
    if (m_comparing)
        insertPrimitivePlayerToPlayinglist();
    else
        removePrimitivePlayerFromPlayingList();
    showMode();
    adjustPlayerPos();

    if (model())
        storePreviewMode(*model(), m_comparing);
    // storePreviewMode may write with the model's signals blocked, so the repaint is asked for
    // here and not left to a notice.
    updatePlayers();
}

void KxEffectEditPlayer::modelChanged()
{
    m_editAssistants.setModel(model());
    m_compareAssistants.setModel(model());
    if (model())
        connect(model(), &KxEffectModel::currentItemChanged, this, &KxEffectEditPlayer::switchEditAssistant);
}

void KxEffectEditPlayer::switchEditAssistant(const QString& type)
{
    // The idle set follows too, or the next change of mode would bring up the assistant of an
    // older type.
    m_editAssistants.setCurrentType(type);
    m_compareAssistants.setCurrentType(type);
    resetCursors();
    updatePlayers();
}

QToolButton* KxEffectEditPlayer::createModeButton(const char* name, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(controlBar());
    button->setObjectName(name);
    button->setIcon(style()->standardIcon(icon));
    connect(button, &QToolButton::clicked, this, &KxEffectEditPlayer::on_change_presentMode);
    return button;
}

QLabel* KxEffectEditPlayer::createCaption()
{
    auto* caption = new QLabel(this);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return caption;
}

void KxEffectEditPlayer::setUpSurface(KxGlVideoPlayer* surface)
{
    surface->clickToPlay = false;
    surface->setMinimumWidth(kMinimumSurfaceWidth);
    surface->installEventFilter(this);
}

void KxEffectEditPlayer::createPrimitivePlayer()
{
    createGlPlayer();
    KxGlVideoPlayer* surface = primitivePlayer();
    if (!surface)
        return;
    surface->setParent(m_container);
    setUpSurface(surface);
    // The surface takes a raw pointer, so the handler is owned by a member and exists before
    // setHandler.
    m_compareHandler = std::make_unique<KxCompareEditPreviewHandler>(m_compareAssistants, *this);
    surface->setHandler(m_compareHandler.get());
    m_compareAssistants.create(surface, this);
    // modelChanged does not run again for a model that is already there, so the new assistants get
    // it here.
    m_compareAssistants.setModel(model());
}

void KxEffectEditPlayer::showMode()
{
    m_originalCaption->setVisible(m_comparing);
    m_outputCaption->setVisible(m_comparing);
    // The button of the current mode is disabled, so a click always asks for the other mode.
    m_editButton->setEnabled(m_comparing);
    m_compareButton->setEnabled(!m_comparing);
}

void KxEffectEditPlayer::resetCursors()
{
    editablePlayer()->setCursor(Qt::ArrowCursor);
    if (primitivePlayer())
        primitivePlayer()->setCursor(Qt::ArrowCursor);
}

void KxEffectEditPlayer::adjustPlayerPos()
{
    // The edited picture also fills the container when comparing was chosen but there is no
    // surface for the original.
    if (!m_comparing || !primitivePlayer()) {
        editablePlayer()->setGeometry(m_container->rect());
        return;
    }
    const ComparingLayout places = comparingLayout(m_container->size(), m_originalCaption->height());
    m_originalCaption->setGeometry(places.originalCaption);
    primitivePlayer()->setGeometry(places.original);
    m_outputCaption->setGeometry(places.outputCaption);
    editablePlayer()->setGeometry(places.output);
}
