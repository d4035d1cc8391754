#include "panels/tracks/subtitlestyleeditor.h"

#include "effectdata/kxeffectmodel.h"
#include "framework/base/kxsignalsblocker.h"
#include "framework/base/preferences.h"
#include "framework/widgets/kxnumberbox.h"
#include "framework/widgets/kxsliderpair.h"
#include "framework/widgets/panelcontrols.h"
#include "task/converttaskproductinfo.h"
#include "ui_effectsubtitlesetting.h"

using namespace SubtitleKey;

namespace {

constexpr int sizeVal[] = {6,  7,  8,  9,  10, 11, 12, 14, 16, 18, 20,
                           22, 24, 26, 28, 32, 36, 40, 48, 56, 64, 72};
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 1600;
constexpr int kMaxFrameSize = 8;
constexpr int kMinHPosition = -400;

int digitsOf(int number)
{
    return int(QString::number(number).size());
}

QList<int> allowedNumbers(const EffectItemDefaultVal& setting)
{
    QList<int> numbers;
    for (int number = setting.minValue.toInt(); number <= setting.maxValue.toInt(); ++number)
        numbers << number;
    return numbers;
}

QColor colorOr(const QVariant& value, const QColor& fallback)
{
    const auto color = value.value<QColor>();
    return color.isValid() ? color : fallback;
}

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
    Init(record);
    connectSignalSlots();
}

void SubtitleStyleEditor::Init(const EffectControlItem* record)
{
    if (const auto* setting = Catalogue::findSetting(record, FontStyle))
        fillStyleBox(m_ui.styleComboBox, *setting);
    if (const auto* setting = Catalogue::findSetting(record, Transparency))
        m_transparency->setRange(setting->minValue.toInt(), setting->maxValue.toInt());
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
    const auto edits = [this](const char* key) {
        return [this, key](const QVariant& value) { emit edited(key, value); };
    };
    const auto connectNumberBox = [&](KxNumberBox* box, const char* key) {
        connect(box, &KxNumberBox::valueChanged, this, edits(key));
        connect(box, &KxNumberBox::refused, this,
                [this, key](int minimum, int maximum) { emit refused(key, minimum, maximum); });
    };
    const auto connectColorBox = [&](QtColorComboBox* box, const char* key, const char* preferenceKey) {
        connect(box, &QtColorComboBox::activated, this, edits(key));
        connect(box, &QtColorComboBox::addUserDefinedColor, this,
                [preferenceKey](const QColor& color) { saveUserColor(preferenceKey, color); });
    };

    connect(m_transparency, &KxSliderPair::valueChanged, this, edits(Transparency));
    connect(m_vPosition, &KxSliderPair::valueChanged, this, edits(VPosition));
    connect(m_hPosition, &KxSliderPair::valueChanged, this, edits(HPosition));
    connectNumberBox(m_fontSize, FontSize);
    connectNumberBox(m_frameSize, FrameSize);
    connectNumberBox(m_lineMargin, LineMargin);
    connectColorBox(m_ui.ColorComboBox, FontColor, PrefKey::SubtitleColors);
    connectColorBox(m_ui.FrameColorComboBox, FrameColor, PrefKey::SubtitleFrameColors);
    connect(m_ui.fontComboBox, &QFontComboBox::currentFontChanged, this, edits(FontName));
    connect(m_ui.styleComboBox, &QComboBox::activated, this,
            [this](int index) { emit edited(FontStyle, m_ui.styleComboBox->itemData(index)); });
    connect(m_ui.checkBox_saveAsStream, &QCheckBox::toggled, this, edits(SaveAsStream));

    // Either radio of a pair tells the state of both.
    connect(m_ui.radioButton_useDefault, &QRadioButton::toggled, this, edits(UseDefaultFontStyle));
    connect(m_ui.radioButton_useUserdefinedSub, &QRadioButton::toggled, this,
            &SubtitleStyleEditor::slot_onUseUserDefinedSubChanging);
}

bool SubtitleStyleEditor::isDiscStream(const KxEffectItemData& track)
{
    return !track.data(FromFile).toBool() && !ConvertTaskProductInfo::instance()->isQuovel();
}

void SubtitleStyleEditor::changePosLimit(const QSize& videoSize)
{
    m_videoHeight = videoSize.height();
    m_hPosition->setRange(kMinHPosition, videoSize.width());
    m_vPosition->setRange(0, m_videoHeight);
    m_lineMargin->setRange(0, m_videoHeight);
}

void SubtitleStyleEditor::showDefaults(const QString& type)
{
    for (const char* key : {Transparency, FontColor, FontSize, FontName, FontStyle, LineMargin})
        showValue(key, KxEffectModel::defaultValue(key, type));
    m_vPosition->setValue(0);
    m_hPosition->setValue(0);
    showSubtitleColorSetting(false);
}

void SubtitleStyleEditor::showTrack(const KxEffectItemData& track)
{
    const auto show = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            showValue(key, track.data(key));
    };
    show({Transparency, HPosition, VPosition, FontColor, FrameColor});
    showSubtitleColorSetting(!track.data(FromFile).toBool());
    showStyleFrames(!isDiscStream(track));

    if (isDiscStream(track)) {
        showChoice(m_ui.radioButton_useDefault, m_ui.radioButton_useUserdefined,
                   track.data(UseDefaultFontStyle).toBool());
        return;
    }
    show({FontSize, FrameSize, FontName, FontStyle, LineMargin});
    m_lineMargin->setMaxDigits(digitsOf(m_videoHeight));
    showChoice(m_ui.radioButton_useUserdefinedSub, m_ui.radioButton_useOrigianl,
               track.data(UseCustomStyle).toBool());
    const KxSignalsBlocker blocker({m_ui.checkBox_saveAsStream});
    m_ui.checkBox_saveAsStream->setChecked(track.data(SaveAsStream).toBool());
}

void SubtitleStyleEditor::showValue(const QString& key, const QVariant& value)
{
    if (key == Transparency)
        m_transparency->setValue(value.toInt());
    else if (key == VPosition)
        m_vPosition->setValue(value.toInt());
    else if (key == HPosition)
        m_hPosition->setValue(value.toInt());
    else if (key == FontSize)
        m_fontSize->setValue(value.toInt());
    else if (key == FrameSize)
        m_frameSize->setValue(value.toInt());
    else if (key == LineMargin)
        m_lineMargin->setValue(value.toInt());
    else if (key == FontColor)
        showColor(m_ui.ColorComboBox, colorOr(value, Qt::white));
    else if (key == FrameColor)
        showColor(m_ui.FrameColorComboBox, colorOr(value, Qt::black));
    else if (key == FontStyle)
        showEntry(m_ui.styleComboBox, value.toString());
    else if (key == FontName && value.canConvert<QFont>())
        showFont(m_ui.fontComboBox, value.value<QFont>());
}

void SubtitleStyleEditor::showSubtitleColorSetting(bool embedded)
{
    if (ConvertTaskProductInfo::instance()->isTarkel())
        showDVDSubtitleColorSetting(embedded);
    else
        showQvlSubtitleColorSetting();
}

void SubtitleStyleEditor::showDVDSubtitleColorSetting(bool dvd)
{
    setAllVisible({m_ui.subFont_label, m_ui.fontComboBox, m_ui.subFontSize_label, m_ui.sizeComboBox,
                   m_ui.subFontStyle_label, m_ui.styleComboBox, m_ui.subLineMargin_label,
                   m_ui.lineMaginCombox, m_ui.label_frame_size, m_ui.FrameSizecomboBox},
                  !dvd);
    setAllVisible({m_ui.label_dvdsubstyle, m_ui.radioButton_useDefault, m_ui.radioButton_useUserdefined},
                  dvd);
}

void SubtitleStyleEditor::showQvlSubtitleColorSetting()
{
    showDVDSubtitleColorSetting(false);
}

void SubtitleStyleEditor::showStyleFrames(bool visible)
{
    setAllVisible({m_ui.frame_save, m_ui.frame_style, m_ui.label_substyle}, visible);
}

void SubtitleStyleEditor::enableSettings(bool on)
{
    setChildrenEnabled<QComboBox>(m_panel, on);
    setChildrenEnabled<QSpinBox>(m_panel, on);
    setChildrenEnabled<QSlider>(m_panel, on);
    setChildrenEnabled<QRadioButton>(m_panel, on);
    m_ui.checkBox_saveAsStream->setEnabled(on);
}

void SubtitleStyleEditor::enableStyleOf(const KxEffectItemData& track, bool on)
{
    if (isDiscStream(track))
        setAllEnabled({m_ui.ColorComboBox, m_ui.FrameColorComboBox},
                      on && !track.data(UseDefaultFontStyle).toBool());
    else
        userDefinedSubChanging(on && track.data(UseCustomStyle).toBool());
}

void SubtitleStyleEditor::userDefinedSubChanging(bool on)
{
    setAllEnabled({m_ui.subFont_label, m_ui.fontComboBox, m_ui.subFontSize_label, m_ui.sizeComboBox,
                   m_ui.subFontStyle_label, m_ui.styleComboBox, m_ui.lineMaginCombox, m_ui.FrameSizecomboBox,
                   m_ui.subLineMargin_label, m_ui.ColorComboBox, m_ui.FrameColorComboBox},
                  on);
    m_transparency->setEnabled(on);
    m_vPosition->setEnabled(on);
}

void SubtitleStyleEditor::slot_onUseUserDefinedSubChanging(bool checked)
{
    userDefinedSubChanging(checked);
    emit edited(UseCustomStyle, checked);
}

void SubtitleStyleEditor::retranslateUi()
{
    retranslateStyleBox(m_ui.styleComboBox);
    m_ui.ColorComboBox->retranslateUi();
    m_ui.FrameColorComboBox->retranslateUi();
}
