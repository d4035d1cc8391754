/*
 * Keeps a list of checkable effects in step with the model. User actions go to the model through
 * store() or changeDataItemPos(), with list row numbers passed as item positions, and
 * slotDataChanged() then updates a check mark or rebuilds the rows. Until a model is ready, the
 * rows come from a temporary one. Each row carries a pointer to its catalogue record, from which
 * its name and its translated texts are looked up.
 */
#include "panels/picture/kxeffectssettingwidget.h"

#include "framework/widgets/kxeffectlistwidget.h"
#include "framework/widgets/kxmovebuttons.h"

namespace {

constexpr int kRowHeight = 20;
constexpr int kRecordRole = Qt::UserRole; ///< The row's catalogue record, which outlives every model.

} // namespace

KxEffectsSettingWidget::KxEffectsSettingWidget(const char* type, QWidget* parent, const char* objectName)
    : KxDefaultsMenuPanel(type, parent, objectName)
{
    m_ui.setupUi(this);
    setObjectName("effectsettingPage");

    m_list = KxEffectListWidget::createIn(m_ui.effectsList, kRowHeight);
    m_list->setObjectName("effectFrameEffects");
    m_moveButtons = new KxMoveButtons(m_ui.moveUpBtn, m_ui.moveDownBtn, m_list);
    connect(m_list, &KxEffectListWidget::keyPressed, this, &KxEffectsSettingWidget::on_keyPressed);
    connect(m_list, &QListWidget::currentRowChanged, this, &KxEffectsSettingWidget::on_selectedItemChanged);
    connect(m_moveButtons, &KxMoveButtons::holdEnded, m_moveButtons, &KxMoveButtons::updateUI);
    connect(m_moveButtons, &KxMoveButtons::moveItem, this, &KxEffectsSettingWidget::moveItem);

    createAction(m_ui.restoreBtn);
    // The list is still empty here, so this call finds no rows to translate; on_uiRestore() fills
    // it next, and appendRow() gives each new row its texts.
    KxEffectsSettingWidget::retranslateUi();
    KxEffectsSettingWidget::on_uiRestore();
}

void KxEffectsSettingWidget::retranslateUi()
{
    setActionText();
    // The rows are not part of the form, so their texts have to be looked up again from the
    // catalogue records.
    for (int row = 0; row < m_list->count(); ++row)
        setRowText(row);
    m_ui.retranslateUi(this);
    m_ui.moveUpBtn->setToolTip(tr("Move Up"));
    m_ui.moveDownBtn->setToolTip(tr("Move Down"));
}

void KxEffectsSettingWidget::slotSetEnable(bool bEnable)
{
    m_list->setEnabled(bEnable);
    m_moveButtons->updateUI();
    if (bEnable)
        updateDefaultsActions();
}

void KxEffectsSettingWidget::on_uiRestore()
{
    // The temporary model lasts until the end of this statement, which covers the whole read. The
    // rows keep catalogue records and no items of it, so nothing dangles afterwards.
    readDataFromModel(KxEffectModel({m_type}));
}

void KxEffectsSettingWidget::slotdataReady()
{
    if (!model())
        return;
    readDataFromModel(*model());
    slotSetEnable(isChecked());
    // The menu stays within reach while the type is switched off.
    updateDefaultsActions();
    followModel();
}

void KxEffectsSettingWidget::slotDataChanged(const QString& datatype, const QString& key, const QVariant& val,
                                             int pos)
{
    if (datatype != m_type)
        return;
    if (key == Notice::Reset) {
        readDataFromModel(*model());
    } else if (key == Notice::ItemMove) {
        // For a move, val holds the row to show once the list has been rebuilt.
        readDataFromModel(*model(), val.toInt());
    } else if (key == ItemKey::CheckState) {
        if (KxListItemWidget* row = m_list->rowWidget(pos))
            row->setCheckState(val.toBool());
    }
    // A change of the type's own item leaves the menu actions as they are, except for a reset,
    // which also replaces the effects.
    if (pos != kTypeItem || key == Notice::Reset)
        updateDefaultsActions();
}

void KxEffectsSettingWidget::on_restoreBtn_clicked()
{
    if (model())
        model()->resetDataItem(m_type, kTypeItem);
    KxDefaultsMenuPanel::on_restoreBtn_clicked();
}

void KxEffectsSettingWidget::readDataFromModel(const KxEffectModel& source, int currentRow)
{
    {
        // An empty list would disable the move buttons in between, which costs them the keyboard focus.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (int index = 0; index < source.childCount(m_type); ++index) {
            const KxEffectItemData* effect = source.getDataItem(m_type, index);
            // An item without a catalogue record gets no row, since there would be no name,
            // picture or text to show.
            if (effect->internalData())
                appendRow(*effect->internalData(), effect->isChecked());
        }
        m_list->showRow(currentRow);
    }
    // With the signals blocked, on_selectedItemChanged() heard nothing of the new rows, so the
    // buttons are updated here, once the list is complete.
    m_moveButtons->updateUI();
}

void KxEffectsSettingWidget::appendRow(const EffectControlItem& record, bool checked)
{
    auto* widget = new KxListItemWidget(record.checkable, nullptr, record.images[0], m_list);
    // on_itemchecked() finds the row by comparing the id it receives with this same name.
    widget->setType(record.name);
    if (record.checkable)
        widget->setCheckState(checked);
    // Connected only after the check state is set, so that filling the list cannot pass for a
    // click and be stored.
    connect(widget, &KxListItemWidget::itemCheckChanged, this, &KxEffectsSettingWidget::on_itemchecked);

    auto* item = new QListWidgetItem(m_list);
    item->setData(kRecordRole, QVariant::fromValue(&record));
    m_list->setItemWidget(item, widget);
    // Has to come last: setRowText() reads the record from the item and reaches the widget through
    // the list.
    setRowText(m_list->row(item));
}

const EffectControlItem& KxEffectsSettingWidget::recordAt(int row) const
{
    return *m_list->item(row)->data(kRecordRole).value<const EffectControlItem*>();
}

void KxEffectsSettingWidget::setRowText(int row)
{
    m_list->rowWidget(row)->setDispalyText(Catalogue::translate(recordAt(row).text));
    m_list->item(row)->setToolTip(Catalogue::translate(recordAt(row).toolTip));
}

void KxEffectsSettingWidget::on_itemchecked(const QString& id, bool bChecked)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (id == recordAt(row).name) {
            store(ItemKey::CheckState, bChecked, row);
            m_list->setCurrentRow(row);
            m_list->setFocus(Qt::OtherFocusReason);
            // Names are taken to be unique, so the search ends at the first match; an id that
            // matches no row changes nothing.
            return;
        }
    }
}

void KxEffectsSettingWidget::on_selectedItemChanged()
{
    m_moveButtons->updateUI();
}

void KxEffectsSettingWidget::on_keyPressed(int key)
{
    const int row = m_list->currentRow();
    // The current row is -1 when nothing is selected, and that must not reach store() as a
    // position.
    if (KxEffectListWidget::isToggleKey(key) && row != -1)
        store(ItemKey::CheckState, !isChecked(row), row);
}

void KxEffectsSettingWidget::moveItem(int from, int to)
{
    // The target goes before the source: moving row 2 up to row 1 calls changeDataItemPos(m_type,
    // 1, 2). The rows themselves are rearranged when Notice::ItemMove arrives.
    if (model())
        model()->changeDataItemPos(m_type, to, from);
}

KxDefaultsMenuPanel::MenuTexts KxEffectsSettingWidget::menuTexts() const
{
    // Designated initialisers have to follow the order in which MenuTexts declares its members.
    return {
        .restore = tr("Restore Defaults"),
        .save = tr("Save As Default Settings"),
        .factory = tr("Restore Factory Defaults"),
        .applyToMovie = tr("Apply to Current Movie"),
        .applyToAllMovies = tr("Apply to All Movies"),
        .applyToAllItems = tr("Apply to All Items"),
        .restoreQuestion = tr("Are you sure you want to restore the effect settings to defaults?"),
        .saveQuestion = tr("Are you sure you want to save the effect settings as defaults?"),
        .factoryQuestion = tr("Are you sure you want to restore the effect settings to factory defaults?"),
        .movieQuestion =
            tr("Are you sure you want to apply these effect settings to all videos of the current movie?"),
        .allMoviesQuestion = tr("Are you sure you want to apply these effect settings to all movies?"),
        .allItemsQuestion = tr("Are you sure you want to apply these effect settings to all items?"),
        .cannotBeUndone = tr("(Note: the action cannot be undone!)"),
    };
}
