/*
 * Keeps the crop area, flips and rotation of an item in step between the controls and the model.
 * The user's edit is stored, and the model's notice comes back to slotDataChanged, which shows the
 * value and refits ranges and area through ChangeCropLimit. The stored area refers to the turned
 * and flipped picture, or to the upright one while the preview compares. A rotation therefore
 * moves the area too, and a change of preview mode replays it. The spin boxes are set with their
 * signals blocked, so only the user's edits reach cropAreaChanged.
 */
#include "panels/picture/kxcropsettingwidget.h"

#include "framework/base/cropgeometry.h"
#include "framework/base/hostmode.h"
#include "framework/base/kxsignalsblocker.h"
#include "framework/base/preferences.h"
#include "framework/widgets/panelcontrols.h"
#include "ui_effectcropsetting.h"

#include <QScopedValueRollback>

using namespace CropGeometry;

namespace {

constexpr QSize kSizeWithoutVideo(320, 240);
constexpr int kAutoRotationTextWidth = 160;
// getCropRatio takes a ratio that is not above 0 as missing, so storing this makes it measure the
// area anew when the area's own ratio is chosen.
constexpr char kNoCachedRatio[] = "-1.0";

bool autoRotationPreferred()
{
    return KxApplication::pref()->value(PrefKey::AutoRotation).toBool();
}

// A side may be stored as a text that is no number. A plain toInt would turn it into 0, where the
// fallback gives a usable length.
int numberOr(const QVariant& value, int fallback)
{
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    return isNumber ? number : fallback;
}

} // namespace

KxCropSettingWidget::KxCropSettingWidget(const char* type, QWidget* parent, const char* objectName)
    : KxEffectSettingBase(type, parent, objectName)
    , m_ui(std::make_unique<Ui_EffectCropSetting>())
{
    m_ui->setupUi(this);
    for (QSpinBox* box : findChildren<QSpinBox*>())
        swallowKeys(box, {Qt::Key_Plus, Qt::Key_Return, Qt::Key_Enter});
    // The ratio box is filled before on_uiRestore selects its first entry, and the slots are
    // connected before initRotation, so a change of the check box there already reaches
    // slotCheckRation.
    fillAspectComboBox();
    connectSignalSlots();
    KxCropSettingWidget::on_uiRestore();
    initRotation();
    KxCropSettingWidget::retranslateUi();
    m_ui->btnAutoRotation->hide();
    m_ui->chkAutoRotation->hide();
    usePlainPopups(this);
}

// Deleting m_ui needs the complete Ui class, which this file includes, so the destructor is
// defined here.
KxCropSettingWidget::~KxCropSettingWidget() = default;

void KxCropSettingWidget::connectSignalSlots()
{
    // The spin boxes share one slot, which learns from sender() which of them changed.
    // cropAreaChanged therefore has to be reached through a signal.
    for (QSpinBox* box : findChildren<QSpinBox*>())
        connect(box, &QSpinBox::valueChanged, this, &KxCropSettingWidget::cropAreaChanged);
    connect(m_ui->keepARcheckBox, &QCheckBox::stateChanged, this,
            &KxCropSettingWidget::keepAspectRatioChanged);
    connect(m_ui->CropAspectRatioComboBox, &QComboBox::activated, this,
            &KxCropSettingWidget::slotRatioTypeChanged);
    // toggled fires when a button goes down and again when it comes up, so each click is one more
    // turn or flip. The state of the button has no meaning of its own.
    for (QToolButton* button : findChildren<QToolButton*>())
        connect(button, &QToolButton::toggled, this, &KxCropSettingWidget::slotRation);
    connect(m_ui->chkAutoRotation, &QCheckBox::toggled, this, &KxCropSettingWidget::slotCheckRation);
}

void KxCropSettingWidget::initRotation()
{
    // The preference outlives the run, but every preview starts out not comparing.
    KxApplication::pref()->setValue(PrefKey::Compare, false);
    // A button that is not checkable never emits toggled, and slotRation would not run for it.
    for (QToolButton* button : findChildren<QToolButton*>())
        button->setCheckable(true);
    m_ui->chkAutoRotation->setChecked(autoRotationPreferred());
}

void KxCropSettingWidget::fillAspectComboBox()
{
    QComboBox* box = m_ui->CropAspectRatioComboBox;
    box->clear();
    const EffectItemDefaultVal* setting = Catalogue::findSetting(getItem(), CropKey::AspectRatio);
    // The array holds pairs, first the text to show and then the name to store, and ends with a
    // null. A last text without a name is left out, and a missing setting leaves the box empty.
    for (const char* const* pair = setting ? setting->values : nullptr; pair && pair[0] && pair[1]; pair += 2)
        box->addItem(Catalogue::translate(pair[0]), QString(pair[1]));
}

void KxCropSettingWidget::setCropHelpText()
{
    m_ui->cropByMouseRightbtnTips->setText(
        tr("Use right mouse button to drag over the area that you want to retain on the image. "));
}

void KxCropSettingWidget::retranslateUi()
{
    // Filling the box clears the selection. The entry's data is the same in each language, so the
    // ratio can be found again by it.
    const QVariant ratio = m_ui->CropAspectRatioComboBox->currentData();
    fillAspectComboBox();
    showEntry(m_ui->CropAspectRatioComboBox, ratio);

    // This sets the form's texts anew, so the texts that are put together here have to come after
    // it.
    m_ui->retranslateUi(this);
    setCropHelpText();
    showVideoSize(getVideoSize());
    const QString autoRotation = tr("Auto rotate when add video files");
    m_ui->chkAutoRotation->setText(
        fontMetrics().elidedText(autoRotation, Qt::ElideRight, kAutoRotationTextWidth));
    m_ui->chkAutoRotation->setToolTip(autoRotation);
}

void KxCropSettingWidget::slotSetEnable(bool bEnable)
{
    m_ui->keepARcheckBox->setEnabled(bEnable);
    setChildrenEnabled<QToolButton>(this, bEnable);
    setChildrenEnabled<QSpinBox>(this, bEnable);
    // This reads whether the check box is enabled, so it has to follow the line that sets that.
    updatekeepAspectRatioUi();
    m_ui->restoreBtn->setEnabled(bEnable && !isDefault());
    m_ui->chkAutoRotation->setChecked(autoRotationPreferred());
}

void KxCropSettingWidget::updatekeepAspectRatioUi()
{
    const QCheckBox* keep = m_ui->keepARcheckBox;
    // isEnabledTo leaves the state of the panel itself out. With isEnabled, a call made while the
    // whole panel is disabled would disable the ratio box for itself, and enabling the panel would
    // not bring it back.
    m_ui->CropAspectRatioComboBox->setEnabled(keep->isEnabledTo(this) && keep->isChecked());
}

void KxCropSettingWidget::on_uiRestore()
{
    const KxSignalsBlocker blocker(
        {m_ui->leftspinBox, m_ui->topspinBox, m_ui->widthspinBox, m_ui->heightspinBox, m_ui->keepARcheckBox});
    // The ratio box needs no blocker, because activated is emitted for the user's choice only.
    m_ui->CropAspectRatioComboBox->setCurrentIndex(0);
    m_ui->keepARcheckBox->setChecked(true);
    m_ui->leftspinBox->setValue(0);
    m_ui->topspinBox->setValue(0);
    showVideoSize(kSizeWithoutVideo);
    // A smaller range also clamps what the box holds, so a width of 800 left from a video becomes
    // 320.
    m_ui->widthspinBox->setRange(0, kSizeWithoutVideo.width());
    m_ui->heightspinBox->setRange(0, kSizeWithoutVideo.height());
}

void KxCropSettingWidget::slotdataReady()
{
    showVideoSize(getVideoSize());
    if (stored(CropKey::Compare).toBool() != isComparingPreview()) {
        // The item was stored in the other preview mode. The same area in other coordinates is no edit.
        const QSignalBlocker silence(model());
        // replayRotation reads this flag to choose its direction, so it is written first. The
        // silent model sends no notice that would start the replay, hence the direct call.
        store(CropKey::Compare, isComparingPreview());
        replayRotation();
    }
    readDataFromModel();
    m_ui->restoreBtn->setEnabled(!isDefault());
    followModel();
}

void KxCropSettingWidget::readDataFromModel()
{
    if (!model() || !model()->getDataItem(m_type, kTypeItem))
        return;
    if (hasPicture()) {
        // Putting the frame's real length in place of kSourceValue is part of loading and no edit,
        // so the model is kept silent.
        const QSignalBlocker silence(model());
        if (stored(CropKey::Width).toString() == kSourceValue)
            store(CropKey::Width, getVideoSize().width());
        if (stored(CropKey::Height).toString() == kSourceValue)
            store(CropKey::Height, getVideoSize().height());
    }
    // The ranges come before the values: a box still limited to 320 would show a stored width of
    // 800 as 320.
    ReloadCropLimit();
    showArea(storedArea());
    showEntry(m_ui->CropAspectRatioComboBox, stored(CropKey::AspectRatio));
    const KxSignalsBlocker blocker({m_ui->keepARcheckBox});
    m_ui->keepARcheckBox->setChecked(stored(CropKey::KeepAspectRatio).toBool());
    // This comes after the check box has its stored state, since the ratio box is enabled
    // according to it.
    slotSetEnable(isChecked());
}

void KxCropSettingWidget::slotDataChanged(const QString& datatype, const QString& key, const QVariant& val,
                                          int)
{
    if (datatype != m_type || key == ItemKey::CheckState)
        return;

    if (key == Notice::Reset) {
        // The area counts as upright after a reset. An old angle left here would make the next
        // rotation turn the area from a position it no longer has.
        store(CropKey::LastRotation, 0);
        readDataFromModel();
        ChangeCropLimit();
        // The flag describes the preview's current mode, which a reset of the item does not
        // change.
        store(CropKey::Compare, isComparingPreview());
    } else if (key == CropKey::Left || key == CropKey::Top) {
        // The ranges are refitted before the margin is shown, since the old range could clamp it.
        ChangeCropLimit();
        setSpinBoxVal(key == CropKey::Left ? m_ui->leftspinBox : m_ui->topspinBox, val.toInt());
    } else if (key == CropKey::Width || key == CropKey::Height) {
        setSpinBoxVal(key == CropKey::Width ? m_ui->widthspinBox : m_ui->heightspinBox, val.toInt());
        // During changeCropArea the width arrives before its height. A refit at that moment would
        // work with the new width and the old height.
        if (!stored(CropKey::RatioChange).toBool())
            ChangeCropLimit();
    } else if (key == CropKey::KeepAspectRatio) {
        const KxSignalsBlocker blocker({m_ui->keepARcheckBox});
        m_ui->keepARcheckBox->setChecked(val.toBool());
        updatekeepAspectRatioUi();
    } else if (key == CropKey::AspectRatio) {
        showEntry(m_ui->CropAspectRatioComboBox, val);
    }

    m_ui->restoreBtn->setEnabled(!isDefault());
    // The preview has begun or stopped comparing, so the area has to change over to the other
    // coordinates.
    if (key == CropKey::Compare)
        replayRotation();
}

void KxCropSettingWidget::on_restoreBtn_clicked()
{
    if (KxHostMode::is(KxHostMode::Movies)
        && !confirm(tr("Are you sure you want to restore the crop settings to defaults?")))
        return;
    KxEffectSettingBase::on_restoreBtn_clicked();
    if (!model())
        return;
    model()->resetDataItem(m_type, kTypeItem);
    // The sides are stored as plain numbers again, so that isDefault finds them equal to the
    // frame's.
    if (hasPicture()) {
        store(CropKey::Width, getVideoSize().width());
        store(CropKey::Height, getVideoSize().height());
    }
    // If the box was off, this also runs slotCheckRation, which writes the preference.
    m_ui->chkAutoRotation->setChecked(true);
}

void KxCropSettingWidget::slotCheckRation(bool bChk)
{
    KxApplication::pref()->setValue(PrefKey::AutoRotation, bChk);
    m_ui->restoreBtn->setEnabled(true);
}

bool KxCropSettingWidget::hasPicture() const
{
    return model() && !getVideoSize().isEmpty();
}

QRect KxCropSettingWidget::storedArea() const
{
    const int width = stored(CropKey::Width).toInt();
    const int height = stored(CropKey::Height).toInt();
    // A side of 0, or one that is no number, stands for the whole frame: in a 1920 x 1080 video, a
    // stored width of 0 and height of 720 give 1920 x 720.
    return {stored(CropKey::Left).toInt(), stored(CropKey::Top).toInt(),
            width > 0 ? width : getVideoSize().width(), height > 0 ? height : getVideoSize().height()};
}

QSize KxCropSettingWidget::minimumCropSize() const
{
    return smallestSize({stored(CropKey::MinWidth).toInt(), stored(CropKey::MinHeight).toInt()},
                        getVideoSize());
}

QSize KxCropSettingWidget::getCropSize() const
{
    if (!model())
        return shownSize();
    // Unlike in storedArea, a stored 0 stays 0 here; only a value that is no number gives way to
    // the frame's side.
    return {numberOr(stored(CropKey::Width), getVideoSize().width()),
            numberOr(stored(CropKey::Height), getVideoSize().height())};
}

bool KxCropSettingWidget::isDefault() const
{
    // The margins are not compared, because an area as large as the frame has no room to move
    // within it.
    return !model()
           || (getCropSize() == getVideoSize()
               && model()->SingleDataIsDefault(m_type, CropKey::AspectRatio, kTypeItem)
               && model()->SingleDataIsDefault(m_type, CropKey::KeepAspectRatio, kTypeItem));
}

double KxCropSettingWidget::getCropRatio()
{
    if (!model())
        return 1;
    // While comparing, the area is upright, so the ratio must not be turned either.
    const int rotation = isComparingPreview() ? 0 : stored(CropKey::Rotation).toInt();
    const QString name = stored(CropKey::AspectRatio).toString();
    // Keeping the ratio in the model is bookkeeping. A notice for it would only set off more work.
    const QSignalBlocker silence(model());

    if (name != CropRatio::Area) {
        const std::optional<double> ratio = fixedRatio(name, getVideoSize());
        // With a fixed ratio the measured one is dropped, so that a later return to the area's own
        // ratio measures the area as it is then.
        if (ratio)
            store(CropKey::AspectRatioValue, kNoCachedRatio);
        return turnedRatio(ratio.value_or(1), rotation);
    }
    // Taken once, and kept as it is upright: taken anew at each edit, it would drift with the truncation.
    if (!(stored(CropKey::AspectRatioValue).toDouble() > 0))
        store(CropKey::AspectRatioValue, turnedRatio(ratioOf(storedArea().size()), rotation));
    return turnedRatio(stored(CropKey::AspectRatioValue).toDouble(), rotation);
}

std::optional<double> KxCropSettingWidget::keptRatio()
{
    // No value means that the sides change independently of each other, which is not the same as a
    // ratio of 1, a square.
    return stored(CropKey::KeepAspectRatio).toBool() ? std::optional(getCropRatio()) : std::nullopt;
}

void KxCropSettingWidget::showVideoSize(const QSize& size)
{
    m_ui->labelVideoSize->setText(QString("%1 X %2").arg(size.width()).arg(size.height()));
}

void KxCropSettingWidget::setSpinBoxVal(QSpinBox* box, int val)
{
    // Setting the same value again would rewrite the text under the user's cursor.
    if (!box || box->value() == val)
        return;
    const QSignalBlocker blocker(box);
    box->setValue(val);
}

void KxCropSettingWidget::showArea(const QRect& area)
{
    // The ranges must already admit the area, since each box clamps what it is given.
    setSpinBoxVal(m_ui->leftspinBox, area.left());
    setSpinBoxVal(m_ui->topspinBox, area.top());
    setSpinBoxVal(m_ui->widthspinBox, area.width());
    setSpinBoxVal(m_ui->heightspinBox, area.height());
}

QSize KxCropSettingWidget::shownSize() const
{
    return {m_ui->widthspinBox->value(), m_ui->heightspinBox->value()};
}

void KxCropSettingWidget::setSizeRanges(const QSize& largest)
{
    const KxSignalsBlocker blocker({m_ui->widthspinBox, m_ui->heightspinBox});
    // A new range could clamp a half-typed number under the user's cursor, so the box being edited
    // keeps its old one.
    if (m_editingSpinBox != m_ui->widthspinBox)
        m_ui->widthspinBox->setRange(minimumCropSize().width(), largest.width());
    if (m_editingSpinBox != m_ui->heightspinBox)
        m_ui->heightspinBox->setRange(minimumCropSize().height(), largest.height());
}

void KxCropSettingWidget::setMarginRanges(const QSize& cropSize)
{
    const auto setRange = [this](QSpinBox* box, int frameLength, int areaLength) {
        const QSignalBlocker blocker(box);
        box->setRange(0, largestMargin(frameLength, areaLength, box == m_editingSpinBox));
    };
    setRange(m_ui->leftspinBox, getVideoSize().width(), cropSize.width());
    setRange(m_ui->topspinBox, getVideoSize().height(), cropSize.height());
}

void KxCropSettingWidget::ReloadCropLimit()
{
    if (!model())
        return;
    // Loading only sets what the boxes can reach and stores nothing. The kept ratio is left out
    // here; ChangeCropLimit takes it into account and writes the area back.
    setMarginRanges(getCropSize());
    setSizeRanges(largestSize(storedArea(), getVideoSize(), std::nullopt));
}

void KxCropSettingWidget::ChangeCropLimit()
{
    if (!hasPicture())
        return;
    // The limit is worked out first, then the area is cut to it, then the ranges are set, and only
    // then are the values shown, because a box would clamp a value that its old range does not
    // admit.
    const QSize largest = largestSize(storedArea(), getVideoSize(), keptRatio());
    const QRect area = limited(storedArea(), minimumCropSize(), largest);
    setSizeRanges(largest);
    setMarginRanges(area.size());
    showArea(area);

    // Each write that changes something comes back here, and finds less to do.
    store(CropKey::Width, area.width());
    store(CropKey::Height, area.height());
}

void KxCropSettingWidget::cropAreaChanged(int val)
{
    if (!model())
        return;
    // The calls below lead back into the range setters, which spare the box named here. The
    // rollback clears it on every way out, so later changes from the model adjust all boxes again.
    const QScopedValueRollback editing(m_editingSpinBox, qobject_cast<QSpinBox*>(sender()));
    // Taken before the first write: when the area's own ratio is still to be measured, it must
    // come from the old area and not from one with a new width and an old height.
    const std::optional<double> ratio = keptRatio();

    // The other side is at least 1, since 0 would stand for the whole frame.
    if (m_editingSpinBox == m_ui->widthspinBox) {
        // At a ratio of 2, a width of 641 gives the height 320, and a width of 1 gives 0, which is
        // raised to 1.
        store(CropKey::Width, val);
        if (ratio)
            store(CropKey::Height, std::max(truncated(val / *ratio), 1));
    } else if (m_editingSpinBox == m_ui->heightspinBox) {
        store(CropKey::Height, val);
        if (ratio)
            store(CropKey::Width, std::max(truncated(val * *ratio), 1));
    } else {
        // The boxes reach further than the smallest area can go without leaving the frame.
        const bool isLeft = m_editingSpinBox == m_ui->leftspinBox;
        // In a frame 640 wide with a smallest width of 40, the left margin can reach 600, so a
        // typed 620 becomes 600. expandedTo keeps the room from going below 0 when the frame is
        // smaller than the smallest area.
        const QSize room = (getVideoSize() - minimumCropSize()).expandedTo({0, 0});
        const int margin = std::min(val, isLeft ? room.width() : room.height());
        // The box must show the margin that is stored, which may be less than the number typed.
        setSpinBoxVal(m_editingSpinBox, margin);
        store(isLeft ? CropKey::Left : CropKey::Top, margin);
        m_ui->restoreBtn->setEnabled(true);
    }
}

void KxCropSettingWidget::keepAspectRatioChanged(int state)
{
    store(CropKey::KeepAspectRatio, state == Qt::Checked);
    if (state == Qt::Checked) {
        // Ticking the box means the ratio that the area has now, so one measured earlier is
        // dropped before changeCropArea asks for it.
        store(CropKey::AspectRatioValue, kNoCachedRatio);
        changeCropArea();
    }
    updatekeepAspectRatioUi();
}

void KxCropSettingWidget::slotRatioTypeChanged(int index)
{
    const QString name = m_ui->CropAspectRatioComboBox->itemData(index).toString();
    // activated is also emitted when the user picks the entry that is already selected, which
    // should not fit the area again.
    if (name == stored(CropKey::AspectRatio).toString())
        return;
    store(CropKey::AspectRatio, name);
    changeCropArea();
}

void KxCropSettingWidget::changeCropArea()
{
    if (!hasPicture())
        return;
    // Fitting a fitted area would shrink it with every ratio that the user tries.
    if (storedArea() != stored(CropKey::AreaAfterFit).toRect())
        store(CropKey::AreaBeforeFit, storedArea());
    const QSize start = stored(CropKey::AreaBeforeFit).toRect().size();
    const std::optional<QSize> fitted = fittedToRatio(start, getCropRatio(), minimumCropSize());
    if (!fitted) {
        qDebug("The crop area is too narrow for the ratio: w=%d h=%d", start.width(),
               minimumCropSize().height());
        return;
    }

    // The flag spans both writes and is off again before ChangeCropLimit, which then refits once
    // for the two of them.
    store(CropKey::RatioChange, true);
    store(CropKey::Width, fitted->width());
    store(CropKey::Height, fitted->height());
    store(CropKey::RatioChange, false);
    // Meanwhile the crop assistant has centred the area, which nobody is told of.
    ChangeCropLimit();
    // Taken after ChangeCropLimit, which may still alter the area. The next call has to find
    // exactly this one to know that nobody has edited it.
    store(CropKey::AreaAfterFit, storedArea());
}

void KxCropSettingWidget::slotRation(bool /*bChk*/)
{
    if (sender() == m_ui->btnHFlip) {
        setRotationX(kHalfTurn, true);
    } else if (sender() == m_ui->btnVFlip) {
        setRotationY(kHalfTurn, true);
    } else if (sender() == m_ui->btnRotation) {
        // Both buttons add a positive angle. Three quarters of a turn one way end where a quarter
        // the other way does.
        setRotation(kThreeQuarterTurn, true);
    } else if (sender() == m_ui->btnContraRotation) {
        setRotation(kQuarterTurn, true);
    } else {
        setUnflippedRotation(0);
        // This has to come last, since each of the setters called by setUnflippedRotation stores
        // false under this key.
        store(CropKey::AutoRotation, true);
    }
    m_ui->restoreBtn->setEnabled(true);
}

void KxCropSettingWidget::autoRotationAngle()
{
    // A missing angle reads as 0 and leaves rotation and flips as they are.
    if (const float angle = stored(CropKey::SourceRotation).toFloat(); angle > 0)
        setUnflippedRotation(truncated(angle));
}

void KxCropSettingWidget::setUnflippedRotation(int angle)
{
    // The turn comes while the old flips are still stored, since setRotation takes them off the
    // area and puts them back. Setting each flip to 0 afterwards mirrors the area once more where
    // it was flipped.
    setRotation(angle, false);
    setRotationX(0, false);
    setRotationY(0, false);
}

void KxCropSettingWidget::setRotation(int angle, bool add)
{
    store(CropKey::AutoRotation, false);
    // With add the angle is a step from the stored rotation, otherwise it is the new rotation
    // itself.
    const int now = reducedAngle(angle + (add ? stored(CropKey::Rotation).toInt() : 0));
    store(CropKey::Rotation, now);
    // While comparing, the area stays upright and only the angle is kept. LastRotation stays
    // untouched as well; replayRotation applies the angle when the comparing ends.
    if (isComparingPreview())
        return;
    // The picture is turned first and flipped after, so the turn applies to the unflipped area.
    mirrorFlippedAxes();
    changeRotateCropArea(now, stored(CropKey::LastRotation).toInt());
    mirrorFlippedAxes();
    // changeRotateCropArea starts from the old angle, so the new one is recorded only when the
    // area has been turned.
    store(CropKey::LastRotation, now);
}

void KxCropSettingWidget::setRotationX(int angle, bool add)
{
    if (storeFlip(CropKey::FlipX, angle, add))
        changeRotateXCropArea();
}

void KxCropSettingWidget::setRotationY(int angle, bool add)
{
    if (storeFlip(CropKey::FlipY, angle, add))
        changeRotateYCropArea();
}

bool KxCropSettingWidget::storeFlip(const char* key, int angle, bool add)
{
    const int last = stored(key).toInt();
    const int now = reducedAngle(angle + (add ? last : 0));
    store(CropKey::AutoRotation, false);
    store(key, now);
    // Two half turns cancel each other, and setting 0 on an unflipped axis changes nothing. The
    // area is mirrored only when the axis really goes from one state to the other.
    return isFlipped(now) != isFlipped(last) && !isComparingPreview();
}

void KxCropSettingWidget::replayRotation()
{
    if (stored(CropKey::Compare).toBool()) {
        // This undoes setRotation in reverse: first the flips are taken off, then the area is
        // turned back from the last angle to upright.
        mirrorFlippedAxes();
        changeRotateCropArea(kFullTurn, stored(CropKey::LastRotation).toInt());
    } else {
        // The flips come first, since setRotation expects an area that has them.
        store(CropKey::LastRotation, kFullTurn);
        mirrorFlippedAxes();
        // Adding 0 keeps the stored angle but turns the area to it from LastRotation, which has
        // just been set to a full turn, that is upright. The mirroring above is cancelled by the
        // first one in setRotation.
        setRotation(0, true);
    }
}

void KxCropSettingWidget::mirrorFlippedAxes()
{
    // Mirroring an area twice gives the old one again, so the same calls serve to take the flips
    // off and to put them on.
    if (isFlipped(stored(CropKey::FlipX).toInt()))
        changeRotateXCropArea();
    if (isFlipped(stored(CropKey::FlipY).toInt()))
        changeRotateYCropArea();
}

void KxCropSettingWidget::changeRotateXCropArea()
{
    // Only the margin is written, since mirroring changes neither the size nor the other margin.
    if (hasPicture())
        store(CropKey::Left, mirroredHorizontally(storedArea(), getVideoSize()).left());
}

void KxCropSettingWidget::changeRotateYCropArea()
{
    if (hasPicture())
        store(CropKey::Top, mirroredVertically(storedArea(), getVideoSize()).top());
}

void KxCropSettingWidget::changeRotateCropArea(int now, int last)
{
    // What counts is the difference of the angles: from 90 to 90 there is nothing to move.
    if (!hasPicture() || isUpright(now - last))
        return;
    const QSize frame = getVideoSize();
    QRect area = turned(storedArea(), frame, now, last);
    // keptRatio reads the stored rotation, so the new angle has to be in the model before this
    // runs, as setRotation sees to.
    area = limited(area, minimumCropSize(), largestSize(area, frame, keptRatio()));

    // The model announces each write before setData returns, so the limits are refitted in between.
    // Clearing the area first keeps the old position from clamping the new size.
    for (const QRect& step : {QRect(), pushedInside(area, frame)}) {
        // The empty QRect of the first pass writes 0 four times, and storedArea reads a side of 0
        // as the whole frame. The second pass thus starts from the full frame at the origin,
        // whatever the old area was.
        store(CropKey::Top, step.top());
        store(CropKey::Left, step.left());
        store(CropKey::Width, step.width());
        store(CropKey::Height, step.height());
    }
}
