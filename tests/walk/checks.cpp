/*
 * Compares what the open window shows with what the model or the task item stores, and reports
 * differences through Journal::fail(). checkTool() looks at the player first, then at either the
 * wizard or the effect dialog. For the dialog, kBindings ties keys to the names of controls, and
 * both checkPanel() and checkNothingIsUnsaved() walk that table. The checks only read, and expect
 * a settled state, with no change of the crop ratio still under way.
 */
#include "walk/checks.h"

#include "effectdata/sourceinfo.h"
#include "framework/base/kxeffectsettingbase.h"
#include "framework/widgets/kxeffectlistwidget.h"
#include "framework/widgets/qtcolorcombobox.h"
#include "player/kxmediapreviewwidget.h"
#include "support/kxtest.h"
#include "threed/stereoformat.h"
#include "threed/threedkeys.h"
#include "walk/journal.h"
#include "walk/walkhost.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

/// A key, and the names of the controls that show it.
struct Binding
{
    const char* type;
    const char* key;
    QStringList controls;
};

// A row added here is compared with its controls and, except for Crop, also between the edited and
// the saved model. Names are looked up within one panel, so two effects may share them, as with
// "transSlider". Their odd spelling matters, since the lookup goes by the exact name.
const Binding kBindings[] = {
    {EffectType::Crop, CropKey::Left, {"leftspinBox"}},
    {EffectType::Crop, CropKey::Top, {"topspinBox"}},
    {EffectType::Crop, CropKey::Width, {"widthspinBox"}},
    {EffectType::Crop, CropKey::Height, {"heightspinBox"}},
    {EffectType::Crop, CropKey::KeepAspectRatio, {"keepARcheckBox"}},
    {EffectType::Crop, CropKey::AspectRatio, {"CropAspectRatioComboBox"}},
    {EffectType::Color, ColorKey::Brightness, {"brightnessSlider", "brightnessSpinBox"}},
    {EffectType::Color, ColorKey::Contrast, {"ContrastSlider", "ContrastSpinBox"}},
    {EffectType::Color, ColorKey::Saturation, {"SaturationSlider", "SaturationSpinBox"}},
    {EffectType::Watermark, WatermarkKey::Transparency, {"transSlider", "transSpinBox"}},
    {EffectType::Watermark, WatermarkKey::HPosition, {"hPosSlider", "hPosSpinBox"}},
    {EffectType::Watermark, WatermarkKey::VPosition, {"vPosSlider", "vPosSpinBox"}},
    {EffectType::Watermark, WatermarkKey::FontName, {"fontComboBox"}},
    {EffectType::Watermark, WatermarkKey::FontColor, {"colorComboBox"}},
    {EffectType::Watermark, WatermarkKey::FontSize, {"sizeComboBox"}},
    {EffectType::Watermark, WatermarkKey::FontStyle, {"styleComboBox"}},
    {EffectType::Watermark, WatermarkKey::Width, {"widthspinBox"}},
    {EffectType::Watermark, WatermarkKey::Height, {"heightSpinBox"}},
    {EffectType::Watermark, WatermarkKey::KeepRatio, {"KeepARcheckBox"}},
    {EffectType::Subtitle, SubtitleKey::Transparency, {"transSlider", "transSpinBox"}},
    {EffectType::Subtitle, SubtitleKey::VPosition, {"vPosSlider", "vPosSpinBox"}},
    {EffectType::Subtitle, SubtitleKey::FontName, {"fontComboBox"}},
    {EffectType::Subtitle, SubtitleKey::FontColor, {"ColorComboBox"}},
    {EffectType::Subtitle, SubtitleKey::FrameColor, {"FrameColorComboBox"}},
    {EffectType::Subtitle, SubtitleKey::FontSize, {"sizeComboBox"}},
    {EffectType::Subtitle, SubtitleKey::FrameSize, {"FrameSizecomboBox"}},
    {EffectType::Subtitle, SubtitleKey::LineMargin, {"lineMaginCombox"}},
    {EffectType::Subtitle, SubtitleKey::FontStyle, {"styleComboBox"}},
    {EffectType::Subtitle, SubtitleKey::SaveAsStream, {"checkBox_saveAsStream"}},
    {EffectType::Subtitle, SubtitleKey::UseCustomStyle, {"radioButton_useUserdefinedSub"}},
    {EffectType::Subtitle, SubtitleKey::UseDefaultFontStyle, {"radioButton_useDefault"}},
    {EffectType::Audio, AudioKey::PlayLoop, {"loopradioButton"}},
};

void expect(bool condition, const QString& fault)
{
    if (!condition)
        Journal::fail(fault);
}

void expectSame(const QString& what, const QVariant& shown, const QVariant& stored)
{
    if (shown != stored)
        Journal::fail(QString("%1 shows \"%2\" for \"%3\"").arg(what, shown.toString(), stored.toString()));
}

void checkControl(const QWidget& control, const QString& what, const QVariant& stored)
{
    // A QFontComboBox is also a QComboBox, so it must be tested before the general case, which
    // would compare item data or text with a font.
    if (const auto* fonts = qobject_cast<const QFontComboBox*>(&control)) {
        // For a family that is not installed it shows a stand-in.
        if (const QString family = stored.value<QFont>().family(); fonts->findText(family) != -1)
            expectSame(what, fonts->itemText(fonts->currentIndex()), family);
    } else if (const auto* colors = qobject_cast<const QtColorComboBox*>(&control)) {
        // The names have the form #rrggbb, so a difference in opacity alone does not count.
        expectSame(what, colors->currentColor().name(), stored.value<QColor>().name());
    } else if (const auto* box = qobject_cast<const QComboBox*>(&control)) {
        if (!box->isEditable())
            expectSame(what, box->currentData(), stored);
        else if (!box->hasFocus()) // Otherwise the user may be halfway through a number.
            expectSame(what, box->currentText(), stored.toString());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        expectSame(what, button->isChecked(), stored.toBool());
    } else {
        // Sliders and spin boxes end up here, as both have a property of this name.
        expectSame(what, control.property("value"), stored);
    }
}

// A watermark is the last case: its own text if it is a text, otherwise the file name of its image
// without the path.
QString rowText(const QString& type, const KxEffectItemData& row)
{
    if (type == EffectType::Effect)
        return Catalogue::translate(row.internalData()->text);
    if (type == EffectType::Subtitle)
        return row.data(SubtitleKey::DisplayName).toString();
    if (type == EffectType::Audio)
        return row.data(AudioKey::DisplayName).toString();
    return row.data(WatermarkKey::IsText).toBool()
               ? row.data(WatermarkKey::Text).toString()
               : QFileInfo(row.data(WatermarkKey::ImageUrl).toString()).fileName();
}

void checkRows(const KxEffectListWidget& list, const KxEffectItemData& effect, const QString& type)
{
    expectSame(type + "'s list, as its count of rows,", list.count(), effect.childCount());
    // A difference in the counts is reported above. Stopping at the shorter side keeps the loop
    // from asking for a row that one of them lacks.
    for (int row = 0; row < std::min(list.count(), effect.childCount()); ++row) {
        const QString what = QString("%1's row %2").arg(type).arg(row);
        const QWidget& widget = *list.rowWidget(row);
        expectSame(what, child<QCheckBox>(widget)->isChecked(), effect.child(row)->isChecked());

        // Relies on the label with the row's text being the last one among the widget's children.
        const QLabel* label = widget.findChildren<QLabel*>().last();
        const QString text = rowText(type, *effect.child(row));
        // The label may have something in front of the text, so only its end is compared. If that
        // differs, the full texts differ too, and expectSame() is sure to report them.
        if (!label->isHidden() && !label->text().endsWith(text))
            expectSame(what, label->text(), text);
    }
}

void checkPanel(const KxEffectSettingBase& panel, const KxEffectModel& model)
{
    const QString& type = panel.type();
    expect(type == model.currentItem(), "The preview works on another effect than " + type);

    const auto* list = panel.findChild<KxEffectListWidget*>();
    if (list)
        checkRows(*list, *model.getDataItem(type, kTypeItem), type);
    // A panel without a list shows the values of the effect itself, which are kept under
    // kTypeItem. Otherwise the controls show the list's current row.
    const int index = list ? list->currentRow() : kTypeItem;

    for (const Binding& binding : kBindings) {
        for (const QString& name : binding.type == type ? binding.controls : QStringList()) {
            const QWidget& control = *child(panel, name);
            const QString what = type + "'s " + name;
            if (!control.isVisible())
                continue;
            // A file that arrives after Audio was switched off enables the controls of its track.
            expect(!control.isEnabled() || model.isChecked(type, kTypeItem) || type == EffectType::Audio,
                   what + " is enabled though the effect is switched off");
            // With a list but no current row there is no stored value to compare with. The test of
            // the enabled state above still applies.
            if (!list || index != -1)
                checkControl(control, what, model.data(binding.key, type, index));
        }
    }
}

void checkTree(const QTreeWidget& tree, const KxEffectModel& model)
{
    int row = 0;
    // The rows of the tree are matched by position, so they must come in the order of the
    // catalogue's records.
    for (const EffectControlItem& record : Catalogue::records(KxEffectModel::s_EffectItems)) {
        QTreeWidgetItem* item = tree.topLevelItem(row++);
        expectSame(QString("The tree's row ") + record.name,
                   child<QCheckBox>(*tree.itemWidget(item, 0))->isChecked(),
                   model.isChecked(record.name, kTypeItem));
        if (item == tree.currentItem())
            expectSame("The tree", record.name, model.currentItem());
    }
}

void checkCropArea(const KxEffectModel& model, const QSize& frame)
{
    const auto number = [&](const char* key) { return model.data(key, EffectType::Crop, kTypeItem).toInt(); };
    // Checks one axis: the area starts at 0 or later, ends within the room and is no shorter than
    // its minimum. In a room of 1920, a start of 1900 with a length of 64 fails, as it ends at
    // 1964. If the room is 50 and the minimum 64, the area may end as late as 64 and need only be
    // 50 long.
    const auto checkAxis = [&](const char* startKey, const char* lengthKey, const char* minimumKey,
                               int room) {
        const int start = number(startKey);
        const int length = number(lengthKey);
        // A frame may be smaller than the smallest area.
        const bool fits = start + length <= std::max(room, number(minimumKey));
        expect(start >= 0 && fits && length >= std::min(number(minimumKey), room),
               QString("The crop area has %1 %2 and %3 %4 within %5")
                   .arg(startKey, QString::number(start), lengthKey, QString::number(length))
                   .arg(room));
    };
    checkAxis(CropKey::Left, CropKey::Width, CropKey::MinWidth, frame.width());
    checkAxis(CropKey::Top, CropKey::Height, CropKey::MinHeight, frame.height());
    expect(!number(CropKey::RatioChange), "A change of the crop ratio has not ended");
}

int countRows(const KxEffectModel& model, const char* type, const char* key)
{
    int count = 0;
    // Each value is added as 0 or 1, so an effect without rows gives 0.
    for (int row = 0; row < model.childCount(type); ++row)
        count += model.data(key, type, row).toBool();
    return count;
}

void checkRowMarks(const QWidget& dialog, const KxEffectModel& model)
{
    expect(countRows(model, EffectType::Subtitle, ItemKey::CheckState) <= 1, "Two subtitles are checked");
    expect(model.multiTrackSelection || countRows(model, EffectType::Audio, ItemKey::CheckState) <= 1,
           "Two audio tracks are checked");

    // Each editor that is visible in the preview must be matched by one watermark row marked with
    // Ignore. Only the numbers are compared, not which editor belongs to which row.
    const auto editors = dialog.findChildren<QLineEdit*>("textWatermarkEditor");
    expectSame("The preview, as its count of editors,",
               int(std::ranges::count_if(editors, &QWidget::isVisible)),
               countRows(model, EffectType::Watermark, WatermarkKey::Ignore));
}

/// Apply may be off only while there is nothing to lose. The crop area is left out, as each preview mode has
/// coordinates of its own for it.
void checkNothingIsUnsaved(const KxEffectModel& edited, const KxEffectModel& saved)
{
    for (const QString& type : edited.types()) {
        expect(edited.childCount(type) == saved.childCount(type), "Apply is off with other rows of " + type);
        // Starting at kTypeItem takes in the values of the effect itself before those of its rows.
        for (int index = kTypeItem; index < edited.childCount(type); ++index) {
            const auto compare = [&](const char* key) {
                expect(edited.data(key, type, index) == saved.data(key, type, index),
                       QString("Apply is off with another %1 of %2").arg(key, type));
            };
            // The check state is not in kBindings and needs its own comparison. It is compared for
            // Crop too, although the other keys of Crop are skipped below.
            compare(ItemKey::CheckState);
            for (const Binding& binding : kBindings) {
                if (binding.type == type && type != EffectType::Crop)
                    compare(binding.key);
            }
        }
    }
}

void checkDialog(const QWidget& dialog, const KxEffectModel& model, const KxmTaskItem& item)
{
    checkTree(*child<QTreeWidget>(dialog), model);
    for (const KxEffectSettingBase* panel : dialog.findChildren<KxEffectSettingBase*>()) {
        // A dialog holds a panel for more than one effect. checkPanel() expects the current
        // effect, so a hidden panel of another one would fail there.
        if (panel->isVisible())
            checkPanel(*panel, model);
    }
    checkCropArea(model, displaySize(sourceInfoOf(item)));
    // The compare button is disabled for as long as the preview compares, hence the negation.
    expectSame("The preview, as whether it compares,", !child(dialog, "qvl_preview_compare_btn")->isEnabled(),
               model.data(CropKey::Compare, EffectType::Crop, kTypeItem).toBool());
    checkRowMarks(dialog, model);
    // Works in one direction only: Apply may be enabled without any difference, but must not be
    // disabled while there is one.
    if (!child(dialog, "buttonApply")->isEnabled())
        checkNothingIsUnsaved(model, *item.data()->effectData());
}

void checkWizard(const QWidget& wizard, const KxmTaskItem& item)
{
    // The layout and the script are checked only while the Finish button shows; before that the
    // wizard passes unchecked.
    if (!child(wizard, "wizardBtnFinish")->isVisible())
        return;
    using enum StereoFormat;
    const std::pair<const char*, StereoFormat> layouts[] = {
        {"btnColorShow", Anaglyph}, {"btnHSplit", SideBySide},        {"btnHSplitHalf", SideBySideHalf},
        {"btnVSplit", TopBottom},   {"btnVSplitHalf", TopBottomHalf}, {"btnShutter3d", Sequential}};
    const KxmTaskItemData& data = *item.data();
    const auto output = StereoFormat(data.propValue(ThreeDKey::OutputType).toInt());
    // Going through all six buttons shows both that the one for the stored layout is checked and
    // that the other five are not.
    for (const auto& [name, layout] : layouts)
        expectSame(name, child<QAbstractButton>(wizard, name)->isChecked(), layout == output);
    expect(QFile::exists(data.propValue(ThreeDKey::CurrentScript).toString()), "The wizard has no script");
}

void checkTransport(const KxMediaPreviewWidget& player)
{
    const TransportControls& controls = player.controls();
    // isHidden() tells whether the button itself was hidden, whatever the state of its parents, so
    // the comparison also holds while the player is not on screen.
    expectSame("The pause button", !controls.pause->isHidden(), player.isPlaying());
    expectSame("The button that brings the sound back", !controls.soundOn->isHidden(), player.isMuted());
    expectSame("The volume slider", controls.volume->value(), player.volume());
}

} // namespace

// Without a window there is nothing to check. The wizard is asked for before the model, so while
// there is a wizard the dialog's checks do not run. With neither of them, only the player is
// checked.
void checkTool(const WalkHost& host)
{
    const QWidget* window = host.window();
    if (!window)
        return;
    checkTransport(*child<KxMediaPreviewWidget>(*window));
    if (host.wizard())
        checkWizard(*window, host.item());
    else if (host.model())
        checkDialog(*window, *host.model(), host.item());
}
