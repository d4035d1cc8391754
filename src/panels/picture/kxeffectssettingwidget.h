/*
 * Declares a panel that shows one type's effects as list rows, built either from the host's model
 * or from a temporary one, and passes the user's changes on to the model.
 */
#pragma once

#include "framework/widgets/kxdefaultsmenupanel.h"
#include "ui_effecteffectssetting.h"

class KxEffectListWidget;
class KxMoveButtons;

/// The video effects panel: the catalogue's effects, which the user switches on and puts in order.
class KxEffectsSettingWidget : public KxDefaultsMenuPanel
{
    Q_OBJECT

public:
    KxEffectsSettingWidget(const char* type, QWidget* parent, const char* objectName);

    void retranslateUi() override;
    void slotSetEnable(bool bEnable) override;

protected:
    void slotDataChanged(const QString& datatype, const QString& key, const QVariant& val, int pos) override;
    void slotdataReady() override;
    void on_restoreBtn_clicked() override;
    void on_uiRestore() override;
    MenuTexts menuTexts() const override;

private:
    void readDataFromModel(const KxEffectModel& source, int currentRow = -1);
    // Keeps the address of record in the row, so a copy that dies before the row must not be
    // passed.
    void appendRow(const EffectControlItem& record, bool checked);
    // The row must exist, as the item is used without a check.
    const EffectControlItem& recordAt(int row) const;
    void setRowText(int row);

    void on_itemchecked(const QString& id, bool bChecked);
    void on_selectedItemChanged();
    void on_keyPressed(int key);
    void moveItem(int from, int to);

    Ui_EffectEffectsSetting m_ui;
    KxEffectListWidget* m_list = nullptr;
    KxMoveButtons* m_moveButtons = nullptr;
};
