/*
 * Shows the watermarks of a type as list rows and edits the selected one in a text panel or a
 * picture panel. Row numbers equal model positions, since readDataFromModel() inserts the items in
 * order from 0, so rows may only be added, moved or removed along with the model. Model changes
 * arrive in slotDataChanged(), which corrects the rows and then calls updateUIState() to reload
 * the controls from the current row. That method also combines the type's switch, kept in
 * m_switchedOn, with the watermark's own check mark, and tells the model which row is current.
 */
#include "panels/picture/kxwatermarksettingwidget.h"
#include "ui_effectwatermarksetting.h"

#include "framework/base/kxsignalsblocker.h"
#include "framework/base/preferences.h"
#include "framework/base/watermarkgeometry.h"
#include "framework/widgets/kxeffectlistwidget.h"
#include "framework/widgets/kxmovebuttons.h"
#include "framework/widgets/kxnumberbox.h"
#include "framework/widgets/kxsliderpair.h"
#include "framework/widgets/panelcontrols.h"

#include <QFileInfo>

namespace {

constexpr int kRowHeight = 22;

constexpr int kSmallestFontSize = 6;
constexpr int kLargestFontSize = 1600;
// Just enough to type the largest size, 1600.
constexpr int kFontSizeDigits = 4;

/// The range stretches to the position, since the preview lets a watermark be dragged any distance.
void setPositionRange(KxSliderPair* pair, const QSlider& slider, int position, int length, int videoLength)
{
    // While the video size is unknown, the slider's present range is kept and can only widen.
    const Watermark::Range range = videoLength > 0 ? Watermark::positionRange(length, videoLength)
                                                   : Watermark::Range{slider.minimum(), slider.maximum()};
    // If the range is 0 to 100, a position of 130 stretches it to 0 to 130, and one of -20 to -20
    // to 100.
    pair->setRange(std::min(range.minimum, position), std::max(range.maximum, position));
}

// These two set only what differs, so as to leave alone what the user is typing.

void setBoxRange(QSpinBox* box, int minimum, int maximum)
{
    // A narrower range can clamp the value and make the box emit valueChanged, which would pass
    // for the user's input.
    const KxSignalsBlocker blocker({box});
    if (box->minimum() != minimum || box->maximum() != maximum)
        box->setRange(minimum, maximum);
}

void showNumber(QSpinBox* box, int value)
{
    // The value comes from the model, so it must not be reported back as an edit. The box's range
    // has to be right beforehand, because setValue() clamps to it.
    const KxSignalsBlocker blocker({box});
    if (box->value() != value)
        box->setValue(value);
}

} // namespace

KxWatermarkSettingWidget::KxWatermarkSettingWidget(const char* type, QWidget* parent, const char* objectName)
    : KxDefaultsMenuPanel(type, parent, objectName)
    , m_ui(std::make_unique<Ui_EffectWatermarkSetting>())
{
    m_ui->setupUi(this);
    createAction(m_ui->restoreBtn);
    setActionText();
    createWmList();
    Init();
    // Follows Init(), which creates the slider pairs and the number box connected here. The ranges
    // and presets set there thus cannot reach the panel's slots.
    connectSignalSlots();
    setBtnToolTips();
    KxWatermarkSettingWidget::on_uiRestore();
    usePlainPopups(this);
}

// This has to happen in the body: m_ui is destroyed right after it, while the child widgets live
// on until the base class destructor deletes them. The search includes nested controls.
KxWatermarkSettingWidget::~KxWatermarkSettingWidget()
{
    // The controls outlive the form's pointers, and would report what is typed in them as they lose focus.
    for (const QObject* control : findChildren<QObject*>())
        control->disconnect(this);
}

void KxWatermarkSettingWidget::createWmList()
{
    using Panel = KxWatermarkSettingWidget;
    m_wmList = KxEffectListWidget::createIn(m_ui->wmListFrame, kRowHeight);
    connect(m_wmList, &QListWidget::currentRowChanged, this, &Panel::on_selectedItemChanged);
    // The preview can be without a selection while the list has one, as after Backspace there.
    connect(m_wmList, &QListWidget::itemPressed, this, &Panel::on_selectedItemChanged);
    connect(m_wmList, &QListWidget::itemDoubleClicked, this, &Panel::on_edititem);
    connect(m_wmList, &KxEffectListWidget::keyPressed, this, &Panel::on_keyPressed);
    // The same signal serves two slots: on_keyPressed() handles the toggle keys and on_edit()
    // handles F2.
    connect(m_wmList, &KxEffectListWidget::keyPressed, this, &Panel::on_edit);
    connect(m_wmList, &KxEffectListWidget::delKeyPressed, this, &Panel::on_delWmBtn_clicked);
    connect(m_wmList, &KxEffectListWidget::insertKeyPressed, this, &Panel::on_addImageWmBtn_clicked);

    m_moveButtons = new KxMoveButtons(m_ui->moveUpBtn, m_ui->moveDownBtn, m_wmList);
    connect(m_moveButtons, &KxMoveButtons::moveItem, this, &Panel::moveItem);
    connect(m_moveButtons, &KxMoveButtons::holdEnded, this, &Panel::updateUIState);
}

void KxWatermarkSettingWidget::Init()
{
    m_transparency = new KxSliderPair(m_ui->transSlider, m_ui->transSpinBox);
    m_hPosition = new KxSliderPair(m_ui->hPosSlider, m_ui->hPosSpinBox);
    m_vPosition = new KxSliderPair(m_ui->vPosSlider, m_ui->vPosSpinBox);
    m_fontSize = new KxNumberBox(m_ui->sizeComboBox);
    m_fontSize->setRange(kSmallestFontSize, kLargestFontSize);
    m_fontSize->setMaxDigits(kFontSizeDigits);

    // Where the catalogue has no such setting, the control is left as the form made it.
    if (const auto* style = Catalogue::findSetting(getItem(), WatermarkKey::FontStyle))
        fillStyleBox(m_ui->styleComboBox, *style);
    if (const auto* transparency = Catalogue::findSetting(getItem(), WatermarkKey::Transparency))
        m_transparency->setRange(transparency->minValue.toInt(), transparency->maxValue.toInt());
    // Just the presence of the setting counts here; the presets are fixed, and other sizes from 6
    // to 1600 can still be typed.
    if (Catalogue::findSetting(getItem(), WatermarkKey::FontSize))
        m_fontSize->addPresets({6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72});
    fillColorBox(m_ui->colorComboBox, PrefKey::WatermarkColors);

    for (QSpinBox* box : {m_ui->transSpinBox, m_ui->widthspinBox, m_ui->heightSpinBox})
        swallowKeys(box, {Qt::Key_Plus});
}

void KxWatermarkSettingWidget::connectSignalSlots()
{
    using Panel = KxWatermarkSettingWidget;
    connect(m_transparency, &KxSliderPair::valueChanged, this, &Panel::on_transChanged);
    connect(m_hPosition, &KxSliderPair::valueChanged, this, &Panel::on_hPositionChanged);
    connect(m_vPosition, &KxSliderPair::valueChanged, this, &Panel::on_vPositionChanged);

    connect(m_ui->fontComboBox, &QFontComboBox::currentFontChanged, this, &Panel::on_fontChanged);
    connect(m_ui->colorComboBox, &QtColorComboBox::activated, this, &Panel::on_colorChanged);
    connect(m_ui->colorComboBox, &QtColorComboBox::addUserDefinedColor, this, &Panel::on_userAddColor);
    connect(m_fontSize, &KxNumberBox::valueChanged, this, &Panel::on_fontsizeChanged);
    connect(m_fontSize, &KxNumberBox::refused, this, &Panel::refuseFontSize);
    // QComboBox sends activated for a choice by the user and not for an index set in code, so
    // showing another row's style does not store it.
    connect(m_ui->styleComboBox, &QComboBox::activated, this, &Panel::on_fontsyleChanged);

    // These signals, like the check box's below, are also sent when code changes the value. That
    // is why showPictureSize() and its helpers block the controls while they fill them.
    connect(m_ui->widthspinBox, &QSpinBox::valueChanged, this, &Panel::on_imageWm_widthChanged);
    connect(m_ui->heightSpinBox, &QSpinBox::valueChanged, this, &Panel::on_imageWm_heightChanged);
    connect(m_ui->KeepARcheckBox, &QCheckBox::stateChanged, this, &Panel::on_keepImageRatio);
}

void KxWatermarkSettingWidget::setBtnToolTips()
{
    m_ui->addTextWmBtn->setToolTip(tr("Add Text Watermark"));
    m_ui->addImageWmBtn->setToolTip(tr("Add Picture Watermark"));
    m_ui->delWmBtn->setToolTip(tr("Delete Selected Watermark"));
    m_ui->moveUpBtn->setToolTip(tr("Move Up"));
    m_ui->moveDownBtn->setToolTip(tr("Move Down"));
}

void KxWatermarkSettingWidget::retranslateUi()
{
    // The rows are not part of the form. Their placeholder and tool tip are renewed, while the
    // watermark text itself is the user's and stays as typed.
    for (int row = 0; row < m_wmList->count(); ++row) {
        updateToolTip(row);
        m_wmList->rowWidget(row)->setPlaceholder(tr("Input Watermark Text..."));
    }
    retranslateStyleBox(m_ui->styleComboBox);
    m_ui->retranslateUi(this);
    m_ui->colorComboBox->retranslateUi();
    setBtnToolTips();
    setActionText();
}

int KxWatermarkSettingWidget::currentRow() const
{
    return m_wmList->currentRow();
}

const KxEffectItemData* KxWatermarkSettingWidget::watermark(int row) const
{
    // Gives null without a model and for the type's own item. readDataFromModel() counts up until
    // it gets null, so a position past the last item has to give null as well.
    return model() && row != kTypeItem ? model()->getDataItem(m_type, row) : nullptr;
}

bool KxWatermarkSettingWidget::IsTextWatermark(int row) const
{
    // False means either a picture or no watermark at all; a caller that needs a picture has to
    // ask watermark(row) too, as updateUIState() does.
    return watermark(row) && stored(WatermarkKey::IsText, row).toBool();
}

void KxWatermarkSettingWidget::slotdataReady()
{
    // Runs even without a model, in which case it empties the list.
    readDataFromModel(-1);
    if (!model())
        return;
    followModel();
    // This can run more than once for the same model, and the unique connection keeps the slot
    // from being called twice per signal. It needs a member function as the slot; a lambda would
    // not work with it.
    connect(model(), &KxEffectModel::currentSubItemChanged, this,
            &KxWatermarkSettingWidget::on_watermarkItemChanged, Qt::UniqueConnection);
}

void KxWatermarkSettingWidget::readDataFromModel(int rowToSelect)
{
    {
        // The preview would lose its selection if it heard of the moment without rows.
        const KxSignalsBlocker blocker({m_wmList});
        m_wmList->clear();
        for (int row = 0; watermark(row); ++row)
            insertRow(row);
        m_wmList->setCurrentRow(rowToSelect);
    }
    // Also makes up for the signals blocked above, since it ends in updateUIState(). Without a
    // model there is no check state to ask for, so the last known switch is used again.
    slotSetEnable(model() ? isChecked() : m_switchedOn);
}

void KxWatermarkSettingWidget::insertRow(int row)
{
    const KxEffectItemData* item = watermark(row);
    if (!item)
        return;
    const QSize original = Watermark::originalSizeOf(*item);
    insertAWatermark(item->isChecked(), IsTextWatermark(row), item->data(WatermarkKey::Text).toString(),
                     item->data(WatermarkKey::ImageUrl).toString(), original.width(), original.height(), row);
}

void KxWatermarkSettingWidget::insertAWatermark(bool checked, bool isText, const QString& text,
                                                const QString& url, int w, int h, int pos)
{
    const auto [textPicture, imagePicture] = images;
    auto* widget =
        isText ? new KxListItemWidget(true, true, tr("Input Watermark Text..."), text, textPicture, nullptr)
               : new KxListItemWidget(true, false, {}, QFileInfo(url).fileName(), imagePicture, nullptr);
    // Set before the connection below, so that building the row does not count as a click and get
    // stored.
    widget->setCheckState(checked);
    connect(widget, &KxListItemWidget::itemCheckChanged, this, &KxWatermarkSettingWidget::on_itemChecked);
    connect(widget, &KxListItemWidget::itemTextChanged, this,
            &KxWatermarkSettingWidget::on_textwatermarkChanging);

    // Created without the list as parent, which would append it at the end at once; insertItem()
    // puts it in its place instead.
    auto* item = new QListWidgetItem;
    // on_edititem() reads this flag to tell whether the row has a text to edit.
    item->setData(Qt::UserRole, isText);
    item->setToolTip(isText ? makeTextWatermarktooltop(text) : makeImageWatermarktooltip(url, w, h));
    // A pos of -1 appends: with three rows, the new one is inserted at 3.
    m_wmList->insertItem(pos == -1 ? m_wmList->count() : pos, item);
    // The item has to be in the list before a widget can be set for it.
    m_wmList->setItemWidget(item, widget);
}

void KxWatermarkSettingWidget::updateToolTip(int row)
{
    const KxEffectItemData* item = watermark(row);
    if (!item || !m_wmList->item(row))
        return;
    const QSize original = Watermark::originalSizeOf(*item);
    m_wmList->item(row)->setToolTip(
        IsTextWatermark(row) ? makeTextWatermarktooltop(item->data(WatermarkKey::Text).toString())
                             : makeImageWatermarktooltip(item->data(WatermarkKey::ImageUrl).toString(),
                                                         original.width(), original.height()));
}

void KxWatermarkSettingWidget::slotDataChanged(const QString& datatype, const QString& key,
                                               const QVariant& val, int pos)
{
    if (datatype != m_type)
        return;

    // Only branches that keep the rows may use this pointer, since a rebuild or a deletion
    // destroys the widget behind it.
    KxListItemWidget* const rowWidget = m_wmList->rowWidget(pos);
    if (key == Notice::Reset) {
        readDataFromModel(currentRow());
        // The current row is asked for again, because the reset may have left fewer rows, and the
        // old number may no longer exist.
        pullIntoRange(currentRow());
    } else if (key == Notice::ItemAdd) {
        insertRow(pos);
        m_wmList->setCurrentRow(pos);
        pullIntoRange(pos);
    } else if (key == Notice::ItemMove) {
        // The row to select after a move is taken from pos, and val is not used.
        readDataFromModel(pos);
    } else if (key == Notice::ItemDelete) {
        m_wmList->removeRow(pos);
    } else if (key == ItemKey::CheckState && rowWidget) {
        rowWidget->setCheckState(val.toBool());
        if (val.toBool())
            m_wmList->showRow(pos);
    } else if (key == WatermarkKey::Text && rowWidget && IsTextWatermark(pos)) {
        // Limited to text watermarks, as a picture's row shows its file name, which must not be
        // overwritten.
        rowWidget->setDispalyText(val.toString());
        updateToolTip(pos);
    } else if (key == WatermarkKey::Width && pos == currentRow()) {
        // A new width bears on the horizontal position alone, as a new height does on the vertical
        // one, so just that direction is handled.
        pullIntoRange(pos, Qt::Horizontal);
    } else if (key == WatermarkKey::Height && pos == currentRow()) {
        pullIntoRange(pos, Qt::Vertical);
    }

    // Reloads the controls after a change to any watermark, which is why transparency, colour,
    // font and position need no branch of their own above.
    if (pos != kTypeItem)
        updateUIState();
}

void KxWatermarkSettingWidget::on_selectedItemChanged()
{
    updateUIState();
}

void KxWatermarkSettingWidget::on_watermarkItemChanged(const QString& type, int pos)
{
    // updateUIState() reports the current row to the model, which can lead back here. The
    // comparison ends that circle once both agree.
    if (type == m_type && pos != currentRow())
        m_wmList->setCurrentRow(pos);
}

void KxWatermarkSettingWidget::on_itemChecked(const QString& /*type*/, bool bChecked)
{
    // The row is found through the widget that sent the signal, because a number fixed when
    // connecting would be out of date as soon as rows are inserted, moved or deleted. This relies
    // on being called by a signal.
    if (const int row = m_wmList->rowOf(sender()); row != -1) {
        store(ItemKey::CheckState, bChecked, row);
        m_wmList->showRow(row);
        m_wmList->setFocus(Qt::OtherFocusReason);
    }
    updateUIState();
}

void KxWatermarkSettingWidget::on_keyPressed(int key)
{
    // The Return that ends the typing of a text arrives here too, and must not switch it off.
    if (KxEffectListWidget::isToggleKey(key) && !IsTextWatermark(currentRow()))
        storeCurrent(ItemKey::CheckState, !isChecked(currentRow()));
}

void KxWatermarkSettingWidget::on_edit(int key)
{
    if (key == Qt::Key_F2)
        on_edititem(m_wmList->currentItem());
}

void KxWatermarkSettingWidget::on_edititem(QListWidgetItem* item)
{
    // The item is null when F2 is pressed without a current row, and a picture has no text to
    // edit.
    if (item && item->data(Qt::UserRole).toBool())
        m_wmList->rowWidget(m_wmList->row(item))->editItem();
}

void KxWatermarkSettingWidget::on_delWmBtn_clicked()
{
    // The focus moves first, so that a half-typed size does not end up in the next row.
    const int row = currentRow();
    m_wmList->setFocus(Qt::OtherFocusReason);
    // Only the model's item is deleted here; the row goes when Notice::ItemDelete arrives.
    if (watermark(row))
        model()->delDataItem(m_type, row);
}

void KxWatermarkSettingWidget::moveItem(int from, int to)
{
    if (model())
        model()->changeDataItemPos(m_type, to, from);
}

void KxWatermarkSettingWidget::slotSetEnable(bool bEnable)
{
    // Remembered because updateUIState() runs on many other occasions and needs the switch each
    // time.
    m_switchedOn = bEnable;
    for (QWidget* control : QWidgetList{m_wmList, m_ui->addTextWmBtn, m_ui->addImageWmBtn, m_ui->restoreBtn})
        control->setEnabled(bEnable);
    updateUIState();
}

void KxWatermarkSettingWidget::updateUIState()
{
    const int row = currentRow();
    const bool checked = watermark(row) && isChecked(row);

    m_moveButtons->updateUI();
    // Deleting takes a selected row but no check mark, so a watermark that is switched off can
    // still be removed.
    m_ui->delWmBtn->setEnabled(m_switchedOn && row != -1);
    // The settings can be edited only while both the type and the selected watermark are switched
    // on.
    setChildrenEnable(m_switchedOn && checked);
    // With no watermark selected, the condition is false and the text panel is shown.
    switchPanel(watermark(row) && !IsTextWatermark(row));
    switchItemParam(row);

    // A selected watermark that is unchecked turns both flags off. With an empty list the second
    // can still be on, provided that there is a model and a custom default for the type.
    enableDefaultsActions(checked && !currentWMIsDefault(row), model()
                                                                   && KxEffectModel::hasCustomDefault(m_type)
                                                                   && (checked || m_wmList->count() == 0));
    enableApplyActions(checked);

    if (model())
        model()->setCurrentSubItem(m_type, row);
}

void KxWatermarkSettingWidget::setChildrenEnable(bool enable)
{
    for (KxSliderPair* pair : {m_transparency, m_hPosition, m_vPosition})
        pair->setEnabled(enable);
    // Both panels are set, the hidden one included, so switchPanel() can swap them without regard
    // to their state.
    setChildrenEnabled<QComboBox>(m_ui->textWatermarkSettingPanel, enable);
    setChildrenEnabled<QSpinBox>(m_ui->imageWatermarkSettingPanel, enable);
    m_ui->KeepARcheckBox->setEnabled(enable);
}

void KxWatermarkSettingWidget::switchPanel(bool picture)
{
    // One goes before the other comes, or the window would grow to hold both.
    (picture ? m_ui->textWatermarkSettingPanel : m_ui->imageWatermarkSettingPanel)->hide();
    (picture ? m_ui->imageWatermarkSettingPanel : m_ui->textWatermarkSettingPanel)->show();
}

void KxWatermarkSettingWidget::switchItemParam(int row)
{
    const KxEffectItemData* item = watermark(row);
    // Without a watermark the controls keep their last values; updateUIState() has disabled them
    // by then.
    if (!item)
        return;

    // The ranges come first, or those of the previous row would clamp the position.
    setWatermarkPosLimit(row);
    m_transparency->setValue(item->data(WatermarkKey::Transparency).toInt());
    m_hPosition->setValue(item->data(WatermarkKey::HPosition).toInt());
    m_vPosition->setValue(item->data(WatermarkKey::VPosition).toInt());
    // Transparency and position belong to both kinds and are already shown; what follows is for
    // text alone.
    if (!IsTextWatermark(row))
        return showPictureSize(*item);

    showColor(m_ui->colorComboBox, item->data(WatermarkKey::FontColor).value<QColor>());
    setFontSizeForCombox(item->data(WatermarkKey::FontSize).toInt());
    showFont(m_ui->fontComboBox, item->data(WatermarkKey::FontName).value<QFont>());
    showEntry(m_ui->styleComboBox, item->data(WatermarkKey::FontStyle));
}

void KxWatermarkSettingWidget::showPictureSize(const KxEffectItemData& picture)
{
    const bool keepRatio = picture.data(WatermarkKey::KeepRatio).toBool();
    const QSize size = Watermark::rectOf(picture).size();
    const QSize original = Watermark::originalSizeOf(picture);

    const KxSignalsBlocker blocker({m_ui->KeepARcheckBox});
    m_ui->KeepARcheckBox->setChecked(keepRatio);
    // The limits go before the numbers: in a box that still ends at 100, a width of 300 would be
    // shown as 100.
    changeImageWmLimit(original.width(), original.height(), keepRatio);
    showNumber(m_ui->widthspinBox, size.width());
    showNumber(m_ui->heightSpinBox, size.height());
}

void KxWatermarkSettingWidget::setFontSizeForCombox(int size)
{
    m_fontSize->setValue(size);
}

// Falls back on the current row's stored size, so it may be called only for the picture in that
// row.
void KxWatermarkSettingWidget::changeImageWmLimit(int oriw, int orih, bool keepRatio)
{
    // Without an original to go by, the picture keeps the size that it has.
    const QSize size(stored(WatermarkKey::Width, currentRow()).toInt(),
                     stored(WatermarkKey::Height, currentRow()).toInt());
    // Equal limits lock the boxes: a stored size of 320 by 200 without usable original gives a
    // width range of 320 to 320 and a height range of 200 to 200.
    const auto [minimum, maximum] =
        Watermark::sizeLimits({oriw, orih}, keepRatio).value_or(Watermark::SizeLimits{size, size});
    setBoxRange(m_ui->widthspinBox, minimum.width(), maximum.width());
    setBoxRange(m_ui->heightSpinBox, minimum.height(), maximum.height());
}

void KxWatermarkSettingWidget::setWatermarkPosLimit(int row)
{
    const KxEffectItemData* item = watermark(row);
    if (!item)
        return;
    // The ranges depend on the watermark's own size as well as the video's, so they are worked out
    // again each time a row is shown, not once per video.
    const QRect rect = Watermark::rectOf(*item);
    setPositionRange(m_hPosition, *m_ui->hPosSlider, rect.x(), rect.width(), getVideoSize().width());
    setPositionRange(m_vPosition, *m_ui->vPosSlider, rect.y(), rect.height(), getVideoSize().height());
}

void KxWatermarkSettingWidget::on_uiRestore()
{
    // The defaults come from a static function, so no model is needed; the constructor calls this
    // method before there is one.
    const auto factory = [this](const char* key) { return KxEffectModel::defaultValue(key, m_type); };

    switchPanel(false);
    m_transparency->setValue(factory(WatermarkKey::Transparency).toInt());
    m_hPosition->setValue(0);
    m_vPosition->setValue(0);
    setFontSizeForCombox(factory(WatermarkKey::FontSize).toInt());
    showFont(m_ui->fontComboBox, factory(WatermarkKey::FontName).value<QFont>());
    showEntry(m_ui->styleComboBox, factory(WatermarkKey::FontStyle));

    // Holds until the end of the method, so that the colour set below is not reported as a choice
    // by the user.
    const KxSignalsBlocker blocker({m_ui->colorComboBox});
    m_ui->colorComboBox->setCurrentColor(factory(WatermarkKey::FontColor).value<QColor>());
}
