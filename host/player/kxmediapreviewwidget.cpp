/*
 * Turns button clicks, slider moves and calls from an embedding page into requests to one
 * Playback, and writes the resulting state onto a set of controls. Requests go through play,
 * pause, stop and setPos; showPlayback runs when Playback emits changed. Two sets of controls are
 * kept: the widget's own, and the ones on show, which may be a caller's. Volume and muting are
 * held here and pushed together by applySound. The surface and the position slider are created
 * apart from the buttons, so a derived class with its own layout can create them itself.
 */
#include "player/kxmediapreviewwidget.h"

#include "player/playback.h"

#include <QBoxLayout>
#include <QToolButton>

namespace {

constexpr int kButtonGroupGap = 10;
/// The buttons have room around their pictures of their own.
constexpr int kControlSpacing = 2;
constexpr int kVolumeSliderWidth = 80;
constexpr int kNarrowVolumeSliderWidth = 40;

// Caps at the largest int, which is about 24.8 days of milliseconds, so that a longer time does
// not wrap to a negative position.
int toPosition(Playback::Time time)
{
    return int(std::min<qint64>(time.count(), std::numeric_limits<int>::max()));
}

} // namespace

KxMediaPreviewWidget::KxMediaPreviewWidget(QWidget* parent, Qt::WindowFlags flags, bool window,
                                           bool sizingEnabled, bool customLayout,
                                           KxGlVideoPlayerCreator* creator)
    : KxWidget(parent, flags, window, sizingEnabled)
    , m_playback(std::make_unique<Playback>())
    , m_creator(creator)
    , m_controlBar(new QWidget(this))
{
    // Reads m_playback and puts the buttons into m_controlBar, so both must exist by now.
    createControls();
    if (!customLayout)
        setUpOwnLayout();
    connect(m_playback.get(), &Playback::changed, this, &KxMediaPreviewWidget::showPlayback);
}

KxMediaPreviewWidget::~KxMediaPreviewWidget()
{
    // A surface from the creator goes back to it here, before the base class would delete it as a
    // child. One made with new is left to that deletion.
    if (m_creator)
        m_creator->destroy(&m_ownGlPlayer);
}

KxmDataReceiverThread* KxMediaPreviewWidget::receiverThread() const
{
    return &m_playback->frames();
}

void KxMediaPreviewWidget::setGlPlayer(KxGlVideoPlayer* player)
{
    // A surface set twice would otherwise be connected twice, and one toggle would undo itself.
    if (m_glPlayer)
        disconnect(m_glPlayer, &KxGlVideoPlayer::playToggled, this, nullptr);
    m_glPlayer = player;
    if (player)
        connect(player, &KxGlVideoPlayer::playToggled, this, [this] { isPlaying() ? pause() : play(); });
    if (m_ownGlPlayer)
        m_ownGlPlayer->setHidden(player != m_ownGlPlayer);
}

void KxMediaPreviewWidget::setControls(const TransportControls& controls)
{
    // A copy, so m_ownControls stays as it is. The new controls have missed all earlier changes,
    // hence the full refresh below.
    m_controls = controls;
    m_controls.giveIcons();
    showPlayback();
    applySound();
}

void KxMediaPreviewWidget::hideControls()
{
    // The position slider lies outside the bar and needs hiding of its own. It is null until
    // createProgressBar has run.
    m_controlBar->hide();
    if (m_ownControls.position)
        m_ownControls.position->hide();
}

void KxMediaPreviewWidget::addUrl(const PreviewCellInfo& info)
{
    m_source = info;
    m_playback->open(info);
}

void KxMediaPreviewWidget::clearUrls(bool clearPicture)
{
    m_playback->close();
    if (clearPicture)
        receiverThread()->clearPlayers();
}

void KxMediaPreviewWidget::replaceUrl(const QString& url)
{
    // Position and state are read before addUrl, which leaves the new source stopped at its start.
    const int position = posPoint();
    const bool wasPaused = isPaused();
    const bool wasStarted = wasPaused || isPlaying();
    PreviewCellInfo source = m_source;
    source.url = url;

    addUrl(source);
    setPos(position);
    // A paused source is played and then paused again, since seeking alone would leave it stopped.
    // Paused at 5000, it is opened, sought to 5000, played and paused.
    if (wasStarted)
        play();
    if (wasPaused)
        pause();
}

bool KxMediaPreviewWidget::isOpened() const
{
    return m_playback->state() != Playback::State::Closed;
}

bool KxMediaPreviewWidget::isPlaying() const
{
    return m_playback->state() == Playback::State::Playing;
}

bool KxMediaPreviewWidget::isPaused() const
{
    return m_playback->state() == Playback::State::Paused;
}

int KxMediaPreviewWidget::posPoint() const
{
    return toPosition(m_playback->position());
}

int KxMediaPreviewWidget::duration() const
{
    return toPosition(m_playback->duration());
}

std::optional<SoundSource> KxMediaPreviewWidget::sound() const
{
    return m_playback->sound();
}

void KxMediaPreviewWidget::retranslate()
{
    // Only the widget's own controls get these texts; a caller's are left alone.
    m_ownControls.play->setToolTip(tr("Play"));
    m_ownControls.pause->setToolTip(tr("Pause"));
    m_ownControls.stop->setToolTip(tr("Stop"));
    m_ownControls.mute->setToolTip(tr("Mute"));
    m_ownControls.soundOn->setToolTip(tr("Sound On"));
    m_ownControls.volume->setToolTip(tr("Volume"));
}

void KxMediaPreviewWidget::play()
{
    m_playback->play();
}

void KxMediaPreviewWidget::pause()
{
    m_playback->pause();
}

void KxMediaPreviewWidget::stop()
{
    m_playback->stop();
}

void KxMediaPreviewWidget::setPos(int position)
{
    m_playback->seek(Playback::Time(position));
}

void KxMediaPreviewWidget::mute()
{
    // m_volume is kept, so soundEnable brings back the former level.
    m_muted = true;
    applySound();
}

void KxMediaPreviewWidget::soundEnable()
{
    m_muted = false;
    applySound();
}

double KxMediaPreviewWidget::soundLevel() const
{
    return m_playback->soundLevel();
}

void KxMediaPreviewWidget::setVolume(int volume)
{
    // Does not lift muting: while muted, the new volume is remembered and shown, but 0 is still
    // sent to the playback.
    m_volume = std::clamp(volume, 0, TransportControls::kFullVolume);
    applySound();
}

void KxMediaPreviewWidget::createGlPlayer()
{
    if (m_ownGlPlayer)
        return;
    m_ownGlPlayer = m_creator ? m_creator->create() : new KxGlVideoPlayer;
    if (!m_ownGlPlayer)
        return;
    // Changing the parent hides a widget, so this comes before setGlPlayer, which shows the own
    // surface.
    m_ownGlPlayer->setParent(this);
    setGlPlayer(m_ownGlPlayer);
}

void KxMediaPreviewWidget::createProgressBar()
{
    if (m_ownControls.position)
        return;
    m_ownControls.position = new JumpSlider("previewPositionSlider", this);
    connect(m_ownControls.position, &QSlider::valueChanged, this, &KxMediaPreviewWidget::setPos);
    // The controls on show are a copy made before the slider existed, so they are set again. This
    // replaces a caller's controls, which therefore have to be set afterwards.
    setControls(m_ownControls);
}

QHBoxLayout* KxMediaPreviewWidget::fillControlBar()
{
    // Installs itself as the bar's layout. A widget takes only one, so this function is to be
    // called once.
    auto* row = new QHBoxLayout(m_controlBar);
    row->setContentsMargins({});
    row->setSpacing(kControlSpacing);
    row->addWidget(m_ownControls.play);
    row->addWidget(m_ownControls.pause);
    row->addWidget(m_ownControls.stop);
    row->addSpacerItem(new QSpacerItem(kButtonGroupGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(m_ownControls.mute);
    row->addWidget(m_ownControls.soundOn);
    // On a narrow screen the time shortens only once the volume has given up all it can; with more room the
    // volume widens first, and what is left lies on both sides of the time.
    m_ownControls.volume->setMinimumWidth(kNarrowVolumeSliderWidth);
    m_ownControls.volume->setMaximumWidth(kVolumeSliderWidth);
    row->addWidget(m_ownControls.volume, 1);
    row->addStretch();
    row->addWidget(m_ownControls.time, 0, Qt::AlignCenter);
    row->addStretch();
    return row;
}

// Switching to another tab hides this widget too, but its window stays visible and play goes on.
void KxMediaPreviewWidget::hideEvent(QHideEvent* event)
{
    // A window that is closed may only be hidden, and must not go on sounding.
    if (!window()->isVisible())
        pause();
    KxWidget::hideEvent(event);
}

void KxMediaPreviewWidget::createControls()
{
    const auto createButton = [this](const char* name, void (KxMediaPreviewWidget::*slot)()) {
        auto* button = new QToolButton(m_controlBar);
        button->setObjectName(name);
        connect(button, &QToolButton::clicked, this, slot);
        return button;
    };
    m_controlBar->setObjectName("previewControlBar");
    m_ownControls.play = createButton("previewPlayButton", &KxMediaPreviewWidget::play);
    m_ownControls.pause = createButton("previewPauseButton", &KxMediaPreviewWidget::pause);
    m_ownControls.stop = createButton("previewStopButton", &KxMediaPreviewWidget::stop);
    m_ownControls.mute = createButton("previewMuteButton", &KxMediaPreviewWidget::mute);
    m_ownControls.soundOn = createButton("previewSoundOnButton", &KxMediaPreviewWidget::soundEnable);

    m_ownControls.volume = new JumpSlider("previewVolumeSlider", m_controlBar);
    connect(m_ownControls.volume, &QSlider::valueChanged, this, &KxMediaPreviewWidget::setVolume);
    m_ownControls.time = new ElidingLabel(m_controlBar);
    m_ownControls.time->setObjectName("previewTimeLabel");

    // The position slider is still null here.
    setControls(m_ownControls);
    // Runs during construction, when no override of a derived class can be reached yet. It needs
    // the controls created above.
    KxMediaPreviewWidget::retranslate();
}

void KxMediaPreviewWidget::setUpOwnLayout()
{
    createGlPlayer();
    createProgressBar();
    fillControlBar();
    // The creator may have returned null; addPlayer ignores that, and the column then starts with
    // the position slider.
    receiverThread()->addPlayer(m_ownGlPlayer);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    if (m_ownGlPlayer)
        column->addWidget(m_ownGlPlayer, 1);
    column->addWidget(m_ownControls.position);
    column->addWidget(m_controlBar);
}

void KxMediaPreviewWidget::showPlayback()
{
    // Paused and stopped both arrive as not playing.
    m_controls.showPlayback(isPlaying(), posPoint(), duration(), m_playback->isFormatFinal(),
                            m_playback->sourceProgress());
}

void KxMediaPreviewWidget::applySound()
{
    // The cast keeps the division from being an integer one, which would give 0 for every volume
    // below full. A quarter of kFullVolume gives 0.25. The controls get the unmuted volume, so the
    // slider keeps its place while muted.
    m_playback->setVolume(m_muted ? 0 : double(m_volume) / TransportControls::kFullVolume);
    m_controls.showSound(m_muted, m_volume);
}
