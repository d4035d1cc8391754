/*
 * Turns the wizard's steps and the user's choices of layout, depth, swap and size into a script,
 * and shows the result in the preview. The controls for these choices lead to showModel, which has
 * the private part d make the script or note the source's layout, updates the size labels and
 * loads the preview again through refreshVideo. The dialog holds the item and is3DSrc, while d
 * holds both layouts, the sizes and the recorded setting. That setting has to be recorded by
 * set3DInit or recordSetting before edits reach the item; afterwards it is confirmed, restored or
 * removed.
 */
#include "threed/kx3deffectdialog.h"

#include "foundation/kxpref.h"
#include "framework/base/kxlog.h"
#include "player/kxmediapreviewwidget.h"
#include "task/kxmtaskitem.h"
#include "threed/kx3deffectdialogprivate.h"
#include "threed/threedkeys.h"
#include "ui_kx3deffectdialog.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTimer>

using ShowType = Kx3DEffectDialogPrivate::ShowType;

namespace {

constexpr char kLogSource[] = "kx3deffectdialog";
// Keys of typeStates, under which the two layouts of a 3D-to-3D conversion are remembered.
constexpr char kSourceTypeState[] = "src3D_type";
constexpr char kOutputTypeState[] = "dest3D_type";
// The first toggle is shown at once, and those within the next second are merged into one refresh
// at its end: toggles at 0, 300 and 600 ms load the preview at 0 and at 1000 ms.
constexpr std::chrono::milliseconds kSwapPause{1000};

bool isWellFormedSize(const QString& text)
{
    // Anchored at both ends, so that a text which merely contains a size does not pass.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(kSizePattern));
    return pattern.match(text).hasMatch();
}

} // namespace

Kx3DEffectDialog::Kx3DEffectDialog(KxmTaskItem* item, QWidget* parent)
    : QWidget(parent)
    , item(item)
    , swapPause(new QTimer(this))
    , d(std::make_unique<Kx3DEffectDialogPrivate>(this))
{
    preview = new KxMediaPreviewWidget(this, {}, false, false, false, nullptr);
    preview->setObjectName("3dplayerPreviewWidget");
    preview->hideControls();
    swapPause->setSingleShot(true);
    swapPause->setInterval(kSwapPause);
    // Needs the preview to exist, and must run before resetPlayer, which takes off the player that
    // this call keeps in savedPlayer.
    d->setRelatedUI();
    resetPlayer(preview);

    set3DInit();
    initConnect();
    setWindowTitle(KxPref::product_name());
    initialized = true;
}

Kx3DEffectDialog::~Kx3DEffectDialog()
{
    preview->setGlPlayer(d->savedPlayer);
    preview->receiverThread()->removePlayer(d->ui->renderVideo);
    // Deleted here, while d and its widgets still exist. Left to QWidget as an ordinary child, the
    // preview would outlive them.
    delete std::exchange(preview, nullptr);
    // The box outlives the private part, and may yet announce an entry as it loses the focus.
    d->comboxResolution->disconnect(this);
}

// Runs once, from the constructor. A second call would double the connections, and each change
// would then be handled twice.
void Kx3DEffectDialog::initConnect()
{
    const Ui_Kx3DDialog& ui = *d->ui;
    for (QToolButton* button : d->layoutButtons())
        connect(button, &QToolButton::clicked, this, &Kx3DEffectDialog::slotShowModel);
    connect(ui.chkSwap, &QCheckBox::toggled, this, &Kx3DEffectDialog::slotSwapImage);
    // Showing the waiting swap starts another pause. With nothing waiting the timer rests, as it
    // is single shot.
    connect(swapPause, &QTimer::timeout, this, [this] {
        if (swapPending)
            showSwap();
    });
    connect(ui.sliderDepth, &QSlider::valueChanged, this, &Kx3DEffectDialog::slotDepth);
    connect(d->comboxResolution, &QComboBox::currentIndexChanged, this,
            [this](int index) { slotOutputSize(d->comboxResolution->itemText(index)); });

    connect(ui.btnStart, &QToolButton::clicked, this, &Kx3DEffectDialog::play);
    connect(ui.btnPause, &QToolButton::clicked, this, &Kx3DEffectDialog::pause);
    connect(ui.btnStop, &QToolButton::clicked, this, &Kx3DEffectDialog::stop);
    connect(ui.btnMute, &QToolButton::clicked, this, &Kx3DEffectDialog::mute);
    connect(ui.btnUnMute, &QToolButton::clicked, this, &Kx3DEffectDialog::unmute);
    connect(ui.sliderSound, &QSlider::valueChanged, this, &Kx3DEffectDialog::setVolume);
    connect(ui.sliderPlaying, &QSlider::valueChanged, this, &Kx3DEffectDialog::setPos);
    for (QSlider* slider : {ui.sliderSound, ui.sliderPlaying, ui.sliderDepth})
        connect(slider, &QSlider::actionTriggered, this, &Kx3DEffectDialog::slotSliderActionTriggered);
}

void Kx3DEffectDialog::setItem(KxmTaskItem* newItem)
{
    item = newItem;
    d->ui->renderVideo->show();
    // Only reads from the item. The setting recorded for the previous item stays in place until
    // set3DInit replaces it, so an edit made here would be booked to the wrong one.
    if (item)
        preselectStoredOutput();
    set3DInit();
}

void Kx3DEffectDialog::resetPlayer(KxMediaPreviewWidget* other)
{
    other->receiverThread()->removePlayer(d->savedPlayer);
    other->receiverThread()->addPlayer(d->ui->renderVideo);
}

void Kx3DEffectDialog::retranslate()
{
    d->ui->retranslateUi(this);
    d->showTitle();
}

void Kx3DEffectDialog::set3DSrc(bool stereo)
{
    is3DSrc = stereo;
}

bool Kx3DEffectDialog::get3DSrc() const
{
    return is3DSrc;
}

void Kx3DEffectDialog::setSrcPage(bool srcPage)
{
    d->srcPage = srcPage;
}

void Kx3DEffectDialog::initSrcMode()
{
    // With None, preselectStoredSource reads the item's stored layout again on the next source
    // step.
    d->srcModel = StereoFormat::None;
}

void Kx3DEffectDialog::setCurrentStep(int step)
{
    // These three are set before anything else, because the buttons shown and the script made by
    // setShowType depend on them.
    is3DSrc = step != Convert2DTo3D;
    d->srcPage = step == SourceLayout || step == SourceLayoutFor2D;
    d->step = step;

    switch (step) {
    case Introduction:
        if (preview->isPlaying())
            stop();
        return;
    case Convert2DTo3D:
        d->srcModel = StereoFormat::Source2D;
        // Sets destModel, so it goes before setShowType, which makes the script for that layout.
        // The source steps below do the same with srcModel.
        preselectStoredOutput();
        d->setShowType(ShowType::Output3D);
        break;
    case SourceLayout:
    case SourceLayoutFor2D:
        preselectStoredSource();
        d->setShowType(ShowType::SourceLayout);
        break;
    case Convert3DTo3D:
        // Starts from the anaglyph whatever the item has stored; restore3DDestTypeState can bring
        // back a remembered choice afterwards.
        d->destModel = StereoFormat::Anaglyph;
        d->setShowType(ShowType::Output3D);
        buttonCheckStatus(d->ui->btnColorShow);
        break;
    case Convert3DTo2D:
        d->destModel = StereoFormat::Output2D;
        d->setShowType(ShowType::Output2D);
        break;
    }
    d->changeFrameSize(d->destModel);
    d->changeDisplaySize(d->srcModel);
}

void Kx3DEffectDialog::preselectStoredOutput()
{
    const auto buttons = d->layoutButtons();
    const StereoFormat stored = d->itemLayout(ThreeDKey::DestModel);
    // A stored layout without a button, such as that of a 2D output, falls back to the anaglyph.
    // The lookup below would otherwise give null, which buttonCheckStatus dereferences.
    d->destModel = buttons.contains(stored) ? stored : StereoFormat::Anaglyph;
    buttonCheckStatus(buttons[d->destModel]);
}

void Kx3DEffectDialog::preselectStoredSource()
{
    // A layout already chosen for a 3D source is kept. Source2D does not count as one, since it is
    // left over from the 2D-to-3D step.
    if (d->srcModel != StereoFormat::None && d->srcModel != StereoFormat::Source2D)
        return;
    d->srcModel = d->itemLayout(ThreeDKey::SourceType);
    // The anaglyph stands in for a missing choice: its button is hidden on a source page, and
    // set3DSrcTypeState does not remember it.
    if (d->srcModel == StereoFormat::None) {
        d->srcModel = StereoFormat::Anaglyph;
        buttonCheckStatus(d->ui->btnColorShow);
    }
}

void Kx3DEffectDialog::setDepthVisible(bool visible)
{
    d->ui->frameDepth->setVisible(visible);
    d->ui->chkSwap->setVisible(visible);
    d->placeSizes(visible, 1);
}

void Kx3DEffectDialog::set3DSrcTypeState(int step)
{
    if (step != SourceLayout)
        return;
    const StereoFormat layout = d->checkedLayout();
    // An unusable choice leaves the layout remembered earlier as it was.
    if (layout == StereoFormat::None || layout == StereoFormat::Anaglyph)
        KX_LOG(kLogSource, "src3Dtype Invalid");
    else
        typeStates[kSourceTypeState] = layout;
}

void Kx3DEffectDialog::set3DDestTypeState(int step)
{
    if (step != Convert3DTo3D)
        return;
    const StereoFormat layout = d->checkedLayout();
    if (layout == StereoFormat::None)
        KX_LOG(kLogSource, "srcModel Invalid");
    else
        typeStates[kOutputTypeState] = layout;
}

void Kx3DEffectDialog::restore3DSrcTypeState(int step)
{
    // A layout without a button gives null here, on which showModel does nothing.
    if (step == SourceLayout)
        showModel(nullptr, d->layoutButtons().value(typeStates.value(kSourceTypeState)));
}

void Kx3DEffectDialog::restore3DDestTypeState(int step)
{
    // The step has started out with the anaglyph.
    const StereoFormat layout = typeStates.value(kOutputTypeState);
    if (step == Convert3DTo3D && layout != StereoFormat::Anaglyph)
        showModel(d->layoutButtons().value(layout), nullptr);
}

void Kx3DEffectDialog::clear3DTypeState()
{
    typeStates.clear();
}

void Kx3DEffectDialog::init3DSrcTypeState(int step)
{
    if (step != SourceLayout && step != SourceLayoutFor2D)
        return;
    // A frame taller than wide is taken for top and bottom, anything else for side by side:
    // 1920x2160 gives the first, 3840x1080 the second. Without an item the size is invalid, -1x-1,
    // and side by side is chosen.
    const QSize size = item ? item->data()->videoSize() : QSize();
    showModel(nullptr, size.height() > size.width() ? d->ui->btnVSplit : d->ui->btnHSplit);
}

QToolButton* Kx3DEffectDialog::currentCheckedBtn() const
{
    const bool choosesOutput =
        d->step == Convert2DTo3D || d->step == Convert3DTo3D || d->step == Convert3DTo2D;
    return choosesOutput ? d->layoutButtons().value(d->checkedLayout()) : nullptr;
}

// Marks one button and clears the others. setChecked does not emit clicked, so this never reaches
// slotShowModel and makes no script by itself.
void Kx3DEffectDialog::buttonCheckStatus(QToolButton* button)
{
    for (QToolButton* other : d->layoutButtons())
        other->setChecked(false);
    // setChecked has no effect on a button that is not checkable.
    button->setCheckable(true);
    button->setChecked(true);

    const Ui_Kx3DDialog& ui = *d->ui;
    for (QWidget* widget : QWidgetList{ui.sliderDepth, ui.label, ui.label_2, ui.label_3})
        widget->setVisible(ui.btnColorShow->isChecked());
}

void Kx3DEffectDialog::showModel(QObject* control, QObject* sourceButton)
{
    QObject* target = control ? control : sourceButton;
    if (!target)
        return;
    auto* button = qobject_cast<QToolButton*>(target);
    if (button)
        buttonCheckStatus(button);

    // The slider, the swap box and the size box are no tool buttons, so they come out as None and
    // the script is made again for the present destModel. A layout button brings its own layout,
    // which makeAVSScript takes over as destModel.
    const auto buttons = d->layoutButtons();
    const StereoFormat layout = buttons.key(button, StereoFormat::None);
    // A toggled swap counts only while the output has a layout button; otherwise neither the
    // script nor the preview is renewed.
    bool refresh = control != d->ui->chkSwap || buttons.contains(d->destModel);
    if (layout == StereoFormat::None) {
        if (refresh
            && (target == d->ui->sliderDepth || target == d->ui->chkSwap || target == d->comboxResolution))
            d->makeAVSScript(is3DSrc, d->destModel);
    } else if (d->srcPage && layout != StereoFormat::Anaglyph) {
        // This page previews the source itself, which looks the same whatever it is taken for.
        d->shellSrcContentType(is3DSrc, layout);
        refresh = false;
    } else {
        d->makeAVSScript(is3DSrc, layout);
    }

    if (d->srcPage)
        d->changeDisplaySize(d->srcModel);
    d->changeFrameSize(d->destModel);
    if (refresh)
        refreshVideo();
}

void Kx3DEffectDialog::refreshVideo()
{
    // The state and the position are read before setPreviewInfo hands the preview a new source.
    const bool wasPlaying = preview->isPlaying();
    const bool hadSource = wasPlaying || preview->isPaused() || preview->isOpened();
    const int position = preview->posPoint();

    d->setPreviewInfo();
    d->ui->renderVideo->update();
    if (wasPlaying)
        play();
    // A paused preview gets its position back without being started, and one that had nothing
    // loaded is given no position.
    if (hadSource)
        setPos(position);
}

void Kx3DEffectDialog::set3DInit()
{
    // Comes first, so that the record shows the item as it was before any edit. Without an item
    // the record is dropped, and the controls keep what they showed.
    recordSetting();
    if (!item)
        return;

    const KxmTaskItemData* data = item->data();
    d->srcWidth = data->videoSize().width();
    d->srcHeight = data->videoSize().height();
    d->audioIndex = data->audioIndex();
    // Also sets outputWidth and outputHeight, which the label below shows.
    d->fillSizeBox(data->convertParams().value(kFrameSizeParam).toString());
    d->changeDisplaySize(d->srcModel);
    d->ui->labelTransFrameResolution->setText(sizeText({d->outputWidth, d->outputHeight}));
}

bool Kx3DEffectDialog::set3DFinish()
{
    settleEdits();

    // A size that was typed but never entered is stored below, so the script must have it too.
    const QComboBox* box = d->comboxResolution;
    const QString text = box->currentText();
    // Text that is no size leaves this empty: the output size stays as it is, and confirm gets an
    // empty string in place of the text.
    const std::optional<QSize> size = isWellFormedSize(text) ? sizeFromText(text) : std::nullopt;
    if (size && text != box->itemText(box->currentIndex()))
        d->setOutputSize(*size);

    // Made afresh even if nothing seems to have changed, because a swap dropped by settleEdits has
    // not reached the script yet. Only a saved script lets the setting be confirmed.
    if (!d->makeAVSScript(is3DSrc, d->destModel))
        return false;
    d->setting->confirm(d->srcModel, d->destModel, size ? text : QString());
    return true;
}

void Kx3DEffectDialog::set3DRestore()
{
    settleEdits();
    if (d->setting)
        d->setting->restore();
}

void Kx3DEffectDialog::remove3DEffect()
{
    if (d->setting)
        d->setting->remove();
}

void Kx3DEffectDialog::recordSetting()
{
    // The former record is gone after this, so edits that should be undone have to go through
    // dropEdits beforehand.
    if (item)
        d->setting.emplace(*item);
    else
        d->setting.reset();
}

void Kx3DEffectDialog::dropEdits()
{
    // Clearing the focus may itself write an edit, which the test below must see.
    settleEdits();
    if (d->setting && d->setting->isEdited())
        set3DRestore();
}

void Kx3DEffectDialog::settleEdits()
{
    // On losing the focus the box selects the entry that was typed, and a swap that waits for the preview
    // would compose its script. Left until later, either would edit a setting that has just been
    // confirmed or restored, or the next item's.
    d->comboxResolution->clearFocus();
    swapPause->stop();
    swapPending = false;
}

bool Kx3DEffectDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed while d is still being constructed. Testing the flag first keeps d
    // from being used before it is set.
    if (initialized && watched == d->comboxResolution && event->type() == QEvent::FocusOut
        && d->comboxResolution->currentText().isEmpty()) {
        d->changeDisplaySize(d->srcModel);
    }
    return QWidget::eventFilter(watched, event);
}

void Kx3DEffectDialog::slotShowModel()
{
    showModel(sender(), nullptr);
}

void Kx3DEffectDialog::slotSwapImage(bool /*bSwap*/)
{
    // Only the preview sits out a quick second toggle, until the pause is over: Finish reads the box
    // itself.
    if (swapPause->isActive())
        swapPending = true;
    else
        showSwap();
}

void Kx3DEffectDialog::showSwap()
{
    swapPending = false;
    swapPause->start();
    showModel(d->ui->chkSwap, nullptr);
}

void Kx3DEffectDialog::slotDepth(int value)
{
    // With a 3D source the depth changes only the tooltip. showModel compares the sender with the
    // slider, so this slot has to be reached through its signal.
    if (!is3DSrc)
        showModel(sender(), nullptr);
    d->showDepth(value);
}

void Kx3DEffectDialog::slotOutputSize(const QString& text)
{
    d->setItemValue(ThreeDKey::Size, text);
    const std::optional<QSize> size = sizeFromText(d->comboxResolution->currentText());
    if (!size)
        return;
    d->setOutputSize(*size);
    // While no output is being chosen, the size is only kept for the next script.
    if (QToolButton* button = currentCheckedBtn()) {
        // Set before showModel, whose changeFrameSize would otherwise follow the source and
        // replace the size just chosen.
        d->setIsSetOutputSize(true);
        // A 2D output has no button: the checked one is left over from the choice of the source.
        showModel(d->step == Convert3DTo2D ? static_cast<QObject*>(d->comboxResolution) : button, nullptr);
    }
}

void Kx3DEffectDialog::slotSliderActionTriggered(int action)
{
    // A click in the groove arrives as a page step; the slider is sent to the clicked point
    // instead.
    auto* slider = qobject_cast<QSlider*>(sender());
    if (!slider || (action != QSlider::SliderPageStepAdd && action != QSlider::SliderPageStepSub))
        return;
    // Multiplied first, so that a click exactly on a value is not rounded down to the one below.
    const int width = std::max(slider->width(), 1);
    const double x = std::clamp(slider->mapFromGlobal(QCursor::pos()).x(), 0, width);
    // On a slider 300 pixels wide with a range from 0 to 100, a click at 87 gives 100 * 87 / 300 =
    // 29. Dividing first would give 28.999..., cut down to 28.
    const int value = int(slider->minimum() + (slider->maximum() - slider->minimum()) * x / width);
    if (value != slider->value())
        slider->setSliderPosition(value);
}

void Kx3DEffectDialog::play()
{
    preview->play();
}

void Kx3DEffectDialog::pause()
{
    preview->pause();
}

void Kx3DEffectDialog::stop()
{
    preview->stop();
}

void Kx3DEffectDialog::movePrevious()
{
    preview->pause();
}

void Kx3DEffectDialog::moveNext()
{
    preview->pause();
}

void Kx3DEffectDialog::mute()
{
    preview->mute();
}

void Kx3DEffectDialog::unmute()
{
    preview->soundEnable();
}

void Kx3DEffectDialog::setPos(int newpos)
{
    preview->setPos(newpos);
}

void Kx3DEffectDialog::setVolume(int value)
{
    preview->setVolume(value);
}
