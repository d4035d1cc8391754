/*
 * Moves a subtitle track's values into the form's controls and sends the user's changes back out
 * as edited signals with a key and a value. Construction fills the boxes and then connects them;
 * after that the show methods write values in, mostly with signals blocked or through setters of
 * the box and slider wrappers. Which rows are visible depends on the product line and the track's
 * origin, and which are enabled depends on the track's choice of style. The video height from
 * changePosLimit is kept, because showTrack later needs it to limit the digits of the line margin.
 */
#include "panels/tracks/subtitlestyleeditor.h"

#include "effectdata/kxeffectmodel.h"
#include "framework/base/kxsignalsblocker.h"
#include "framework/base/preferences.h"
#include "framework/widgets/kxnumberbox.h"
#include "framework/widgets/kxsliderpair.h"
#include "framework/widgets/panelcontrols.h"
#include "task/converttaskproductinfo.h"
#include "task/discstream.h"
#include "ui_effectsubtitlesetting.h"

using namespace SubtitleKey;

namespace {

// These are only the sizes offered in the list; the box takes typed numbers from kMinFontSize to
// kMaxFontSize.
constexpr int sizeVal[] = {6,  7,  8,  9,  10, 11, 12, 14, 16, 18, 20,
                           22, 24, 26, 28, 32, 36, 40, 48, 56, 64, 72};
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 1600;
constexpr int kMaxFrameSize = 8;
constexpr int kMinHPosition = -400;

// The length of the number as text, so 1600 gives 4 and 0 gives 1; a minus sign would count too.
int digitsOf(int number)
{
    return int(QString::number(number).size());
}

// Both ends are included: limits of 0 and 8 give nine numbers. The list is empty when the maximum
// is below the minimum.
QList<int> allowedNumbers(const EffectItemDefaultVal& setting)
{
    QList<int> numbers;
    for (int number = setting.minValue.toInt(); number <= setting.maxValue.toInt(); ++number)
        numbers << number;
    return numbers;
}

// A variant that holds no colour converts to an invalid QColor, so an unset value also ends in the
// fallback.
QColor colorOr(const QVariant& value, const QColor& fallback)
{
    const auto color = value.value<QColor>();
    return color.isValid() ? color : fallback;
}

/// Unlike showColor, it gives the box no new entry.
void selectColor(QtColorComboBox* box, const QVariant& color)
{
    const KxSignalsBlocker blocker({box});
    box->setCurrentColor(color.value<QColor>());
}

// Both buttons are blocked, as checking one can switch the other off, and a toggled signal from
// either of the style buttons would be reported as an edit.
void showChoice(QRadioButton* yes, QRadioButton* no, bool choice)
{
    const KxSignalsBlocker blocker({yes, no});
    (choice ? yes : no)->setChecked(true);
}

void setAllVisible(const QWidgetList& widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

void setAllEnabled(const QWidgetList& widgets, bool enabled)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

} // namespace

SubtitleStyleEditor::SubtitleStyleEditor(const Ui_EffectSubtitleSetting& ui, const EffectControlItem* record,
                                         QWidget* panel)
    : m_ui(ui)
    , m_panel(panel)
    , m_transparency(new KxSliderPair(ui.transSlider, ui.transSpinBox))
    , m_vPosition(new KxSliderPair(ui.vPosSlider, ui.vPosSpinBox))
    , m_hPosition(new KxSliderPair(ui.hPosSlider, ui.hPosSpinBox))
    , m_fontSize(new KxNumberBox(ui.sizeComboBox))
    , m_frameSize(new KxNumberBox(ui.FrameSizecomboBox))
    , m_lineMargin(new KxNumberBox(ui.lineMaginCombox))
{
    setAllVisible({ui.hPosSlider, ui.hPosSpinBox, ui.label_4}, false);
    swallowKeys(ui.transSpinBox, {Qt::Key_Plus});
    // Comes before connecting, so that filling the boxes and setting ranges reaches none of the
    // slots.
    Init(record);
    connectSignalSlots();
}

// A setting that the record lacks leaves its control without presets, or without a new range; the
// fixed limits and the colour boxes below are set up in any case.
void SubtitleStyleEditor::Init(const EffectControlItem* record)
{
    if (const auto* setting = Catalogue::findSetting(record, FontStyle))
        fillStyleBox(m_ui.styleComboBox, *setting);
    if (const auto* setting = Catalogue::findSetting(record, Transparency))
        m_transparency->setRange(setting->minValue.toInt(), setting->maxValue.toInt());
    // Only the presence of the setting counts here; the sizes come from sizeVal and not from its
    // limits.
    if (Catalogue::findSetting(record, FontSize))
        m_fontSize->addPresets({std::begin(sizeVal), std::end(sizeVal)});
    if (const auto* setting = Catalogue::findSetting(record, LineMargin))
        m_lineMargin->addPresets(allowedNumbers(*setting));
    if (const auto* setting = Catalogue::findSetting(record, FrameSize))
        m_frameSize->addPresets(allowedNumbers(*setting));

    m_fontSize->setRange(kMinFontSize, kMaxFontSize);
    m_fontSize->setMaxDigits(digitsOf(kMaxFontSize));
    m_frameSize->setRange(0, kMaxFrameSize);
    fillColorBox(m_ui.ColorComboBox, PrefKey::SubtitleColors);
    fillColorBox(m_ui.FrameColorComboBox, PrefKey::SubtitleFrameColors);
}

void SubtitleStyleEditor::connectSignalSlots()
{
    using Editor = SubtitleStyleEditor;
    // A number box reports in two ways: an accepted number goes to its slot, a refused one is
    // passed on with the key, so that the receiver knows which setting it was.
    const auto connectNumberBox = [this](KxNumberBox* box, void (Editor::*slot)(int), const char* key) {
        connect(box, &KxNumberBox::valueChanged, this, slot);
        connect(box, &KxNumberBox::refused, this,
                [this, key](int minimum, int maximum) { emit refused(key, minimum, maximum); });
    };

    connect(m_vPosition, &KxSliderPair::valueChanged, this, &Editor::on_vPositionChanged);
    connect(m_hPosition, &KxSliderPair::valueChanged, this, &Editor::on_hPositionChanged);
    connect(m_transparency, &KxSliderPair::valueChanged, this, &Editor::on_transChanged);
    connect(m_ui.fontComboBox, &QFontComboBox::currentFontChanged, this, &Editor::on_fontChanged);
    connect(m_ui.ColorComboBox, &QtColorComboBox::activated, this, &Editor::on_colorChanged);
    connect(m_ui.FrameColorComboBox, &QtColorComboBox::activated, this, &Editor::on_framecolorChanged);
    connect(m_ui.ColorComboBox, &QtColorComboBox::addUserDefinedColor, this, &Editor::on_userAddColor);
    connect(m_ui.FrameColorComboBox, &QtColorComboBox::addUserDefinedColor, this,
            &Editor::on_userAddFrameColor);
    // QComboBox emits activated only for a choice by the user, so selecting an entry in code
    // reports nothing.
    connect(m_ui.styleComboBox, &QComboBox::activated, this, &Editor::on_fontsyleChanged);
    connectNumberBox(m_fontSize, &Editor::on_fontsizeChanged, FontSize);
    connectNumberBox(m_frameSize, &Editor::on_framesizeChanged, FrameSize);
    connectNumberBox(m_lineMargin, &Editor::on_linemarginChanged, LineMargin);

    // The clicked signal does not fire on setChecked, so this pair reports only what the user
    // presses.
    connect(m_ui.radioButton_useDefault, &QRadioButton::clicked, this,
            &Editor::slot_useDVDUserDefinedFontStyle);
    connect(m_ui.radioButton_useUserdefined, &QRadioButton::clicked, this,
            &Editor::slot_useDVDDefaultFontStyle);
    // Unlike clicked, toggled also fires on setChecked, hence the blocker in showChoice. When a
    // click on the original style flips both buttons, this one reports false and the other reports
    // its inverted true, so both signals carry the same value.
    connect(m_ui.radioButton_useUserdefinedSub, &QRadioButton::toggled, this,
            &Editor::slot_onUseUserDefinedSubChanging);
    connect(m_ui.radioButton_useOrigianl, &QRadioButton::toggled, this,
            &Editor::slot_onUseOriginalStyleChanging);
    connect(m_ui.checkBox_saveAsStream, &QCheckBox::toggled, this, &Editor::slot_onSaveAsStreamChanging);
}

// For a video of 1920 by 1080 the horizontal position runs from -400 to 1920, and the vertical
// position and line margin from 0 to 1080. Call it before showTrack, since the height starts at 0
// and showTrack derives the digit limit from it.
void SubtitleStyleEditor::changePosLimit(const QSize& videoSize)
{
    m_videoHeight = videoSize.height();
    m_hPosition->setRange(kMinHPosition, videoSize.width());
    m_vPosition->setRange(0, m_videoHeight);
    m_lineMargin->setRange(0, m_videoHeight);
}

void SubtitleStyleEditor::showDefaults(const QString& type)
{
    for (const char* key : {Transparency, FontColor, FontSize, FontName, FontStyle})
        showValue(key, KxEffectModel::defaultValue(key, type));
    // Set directly, because showValue has no branch for the line margin.
    setLinemarginForCombox(KxEffectModel::defaultValue(LineMargin, type).toInt());
    m_vPosition->setValue(0);
    m_hPosition->setValue(0);
    // With false, the rows are those of a track from a file.
    showSubtitleColorSetting(false);
}

void SubtitleStyleEditor::showTrack(const KxEffectItemData& track)
{
    const auto show = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            showValue(key, track.data(key));
    };
    show({Transparency, HPosition, VPosition});
    // A stored colour that the list lacks must still be shown, so this uses showColor, where a
    // single notice of the model goes through selectColor.
    showColor(m_ui.ColorComboBox, colorOr(track.data(FontColor), Qt::white));
    showColor(m_ui.FrameColorComboBox, colorOr(track.data(FrameColor), Qt::black));
    // Two separate questions: the rows depend on whether the track came from a file, the style
    // frames on whether it is a disc stream. A stream that is not from a disc therefore keeps its
    // frames.
    showSubtitleColorSetting(!track.data(FromFile).toBool());
    showStyleFrames(!isDiscStream(track));

    // A disc stream has just the choice of the default style left to show; the font, margin and
    // stream controls keep their earlier contents.
    if (isDiscStream(track)) {
        showChoice(m_ui.radioButton_useDefault, m_ui.radioButton_useUserdefined,
                   track.data(UseDefaultFontStyle).toBool());
        return;
    }
    show({FontSize, FontName, FontStyle});
    setFrameSubSizeForCombox(track.data(FrameSize).toInt());
    setLinemarginForCombox(track.data(LineMargin).toInt());
    // A height of 720 allows three digits, one of 1080 four.
    m_lineMargin->setMaxDigits(digitsOf(m_videoHeight));
    showChoice(m_ui.radioButton_useUserdefinedSub, m_ui.radioButton_useOrigianl,
               track.data(UseCustomStyle).toBool());
    // Without the blocker, setChecked would emit toggled and report the track's own value as an
    // edit.
    const KxSignalsBlocker blocker({m_ui.checkBox_saveAsStream});
    m_ui.checkBox_saveAsStream->setChecked(track.data(SaveAsStream).toBool());
}

void SubtitleStyleEditor::showValue(const QString& key, const QVariant& value)
{
    // A key without a branch changes nothing, and a font name that cannot become a QFont leaves
    // the font box as it is.
    if (key == Transparency)
        m_transparency->setValue(value.toInt());
    else if (key == VPosition)
        m_vPosition->setValue(value.toInt());
    else if (key == HPosition)
        m_hPosition->setValue(value.toInt());
    else if (key == FontSize)
        setFontSizeForCombox(value.toInt());
    else if (key == FontColor)
        selectColor(m_ui.ColorComboBox, value);
    else if (key == FrameColor)
        selectColor(m_ui.FrameColorComboBox, value);
    else if (key == FontStyle)
        showEntry(m_ui.styleComboBox, value.toString());
    else if (key == FontName && value.canConvert<QFont>())
        showFont(m_ui.fontComboBox, value.value<QFont>());
}

void SubtitleStyleEditor::setFontSizeForCombox(int fontsize)
{
    m_fontSize->setValue(fontsize);
}

void SubtitleStyleEditor::setLinemarginForCombox(int margin)
{
    m_lineMargin->setValue(margin);
}

void SubtitleStyleEditor::setFrameSubSizeForCombox(int margin)
{
    m_frameSize->setValue(margin);
}

void SubtitleStyleEditor::showSubtitleColorSetting(bool embedded)
{
    if (ConvertTaskProductInfo::instance()->isTarkel())
        showDVDSubtitleColorSetting(embedded);
    else
        showQvlSubtitleColorSetting(embedded);
}

// The two groups are exact opposites: the font rows give way to the choice of the default style,
// and the other way round.
void SubtitleStyleEditor::showDVDSubtitleColorSetting(bool dvd)
{
    setAllVisible({m_ui.subFont_label, m_ui.fontComboBox, m_ui.subFontSize_label, m_ui.sizeComboBox,
                   m_ui.subFontStyle_label, m_ui.styleComboBox, m_ui.subLineMargin_label,
                   m_ui.lineMaginCombox, m_ui.label_frame_size, m_ui.FrameSizecomboBox},
                  !dvd);
    setAllVisible({m_ui.label_dvdsubstyle, m_ui.radioButton_useDefault, m_ui.radioButton_useUserdefined},
                  dvd);
}

// The origin of the track makes no difference here: the stroke width stays visible and the disc
// style choice hidden.
void SubtitleStyleEditor::showQvlSubtitleColorSetting(bool)
{
    setAllVisible({m_ui.label_frame_size, m_ui.FrameSizecomboBox}, true);
    setAllVisible({m_ui.label_dvdsubstyle, m_ui.radioButton_useDefault, m_ui.radioButton_useUserdefined},
                  false);
}

void SubtitleStyleEditor::showStyleFrames(bool visible)
{
    setAllVisible({m_ui.frame_save, m_ui.frame_style, m_ui.label_substyle}, visible);
}

// Works by control type across the whole panel, so it also switches on what enableStyleOf had
// switched off; call that one afterwards. The check box is none of these types and is set by
// itself.
void SubtitleStyleEditor::enableSettings(bool on)
{
    setChildrenEnabled<QComboBox>(m_panel, on);
    setChildrenEnabled<QSpinBox>(m_panel, on);
    setChildrenEnabled<QSlider>(m_panel, on);
    setChildrenEnabled<QRadioButton>(m_panel, on);
    m_ui.checkBox_saveAsStream->setEnabled(on);
}

// For a disc stream only the two colours depend on the style: with the default style in use they
// are off even when on is true. Other tracks need the custom style for the whole group.
void SubtitleStyleEditor::enableStyleOf(const KxEffectItemData& track, bool on)
{
    if (isDiscStream(track))
        setAllEnabled({m_ui.ColorComboBox, m_ui.FrameColorComboBox},
                      on && !track.data(UseDefaultFontStyle).toBool());
    else
        userDefinedSubChanging(on && track.data(UseCustomStyle).toBool());
}

// The radio buttons and the check box are left out, so the user can still switch back from the
// original style.
void SubtitleStyleEditor::userDefinedSubChanging(bool on)
{
    setAllEnabled({m_ui.subFont_label, m_ui.fontComboBox, m_ui.subFontSize_label, m_ui.sizeComboBox,
                   m_ui.subFontStyle_label, m_ui.styleComboBox, m_ui.lineMaginCombox, m_ui.FrameSizecomboBox,
                   m_ui.subLineMargin_label, m_ui.ColorComboBox, m_ui.FrameColorComboBox},
                  on);
    m_transparency->setEnabled(on);
    m_vPosition->setEnabled(on);
}

// Reports the data of the entry, not its visible text.
void SubtitleStyleEditor::on_fontsyleChanged(int index)
{
    emit edited(FontStyle, m_ui.styleComboBox->itemData(index));
}

// Uses the preference key that Init fills this box from; the frame colours have a key of their
// own, so the two lists stay apart.
void SubtitleStyleEditor::on_userAddColor(const QColor& clr)
{
    saveUserColor(PrefKey::SubtitleColors, clr);
}

void SubtitleStyleEditor::on_userAddFrameColor(const QColor& clr)
{
    saveUserColor(PrefKey::SubtitleFrameColors, clr);
}

void SubtitleStyleEditor::slot_onUseUserDefinedSubChanging(bool checked)
{
    // Runs before the signal, so that a receiver which sets the controls anew has the last word.
    userDefinedSubChanging(checked);
    emit edited(UseCustomStyle, checked);
}

void SubtitleStyleEditor::retranslateUi()
{
    retranslateStyleBox(m_ui.styleComboBox);
    m_ui.ColorComboBox->retranslateUi();
    m_ui.FrameColorComboBox->retranslateUi();
}
