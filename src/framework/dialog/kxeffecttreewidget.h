#pragma once

#include "effectdata/kxeffectmodel.h"
#include "framework/base/export.h"

#include <QPointer>
#include <QTreeWidget>

/// The column of effect types. It announces the selected type, and keeps each row's check box and the
/// model's check state of that type alike.
class KXEFFECTEDIT_EXPORT KxEffectTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit KxEffectTreeWidget(QWidget* parent = nullptr);

    void AddItemPair(const char* type, QTreeWidgetItem* item);
    using QTreeWidget::indexFromItem;
    /// Ties the row to its catalogue record.
    static void setRecord(QTreeWidgetItem* item, const EffectControlItem* record);

    /// Announces the type even when it is current already, or has no row.
    void selectItem(const char* type);
    void setModel(KxEffectModel* model);

    int itemHeight();
    int idealHeight();
    void retranslateUi();

signals:
    /// A type was selected; the old one may be empty.
    void itemChanged(const QString& newitem, const QString& olditem);
    /// A row's check box changed.
    void itemChecked(const QString& item, bool bChecked);
    /// The model has this check state for the type.
    void checkedItem(const QString& item, bool bChecked);

private slots:
    void slotCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slotItemClicked(QTreeWidgetItem* item);
    void slotitemChecked(const QString& item, bool bChecked);
    void slotDataChanged(const QString& datatype, const QString& key, const QVariant& val, int pos);
    void slotLangChanged();

private:
    friend class KxSettingPanelCreator; // Connects the rows to the tree.

    QMap<QString, QTreeWidgetItem*> m_rows;
    QPointer<KxEffectModel> m_model; ///< The dialog owns it.
};
