/*
 * Holds the rows of the effect types and passes selection and check states between them, the model
 * and whoever listens. Rows are registered by type through AddItemPair, and setRecord attaches the
 * catalogue record from which the type is read back. A tick travels out as itemChecked and into
 * the model; the model's own changes return as checkedItem.
 */
#include "framework/dialog/kxeffecttreewidget.h"

#include "foundation/kxapplication.h"
#include "framework/dialog/kxeffecttabitem.h"

namespace {

constexpr int kDefaultItemHeight = 50;

const EffectControlItem* recordOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).value<const EffectControlItem*>() : nullptr;
}

QString typeOf(const QTreeWidgetItem* item)
{
    const EffectControlItem* record = recordOf(item);
    return record ? record->name : nullptr;
}

} // namespace

KxEffectTreeWidget::KxEffectTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName("effectSettingTab");
    setFrameShape(QFrame::NoFrame);
    setHeaderHidden(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    connect(this, &QTreeWidget::currentItemChanged, this, &KxEffectTreeWidget::slotCurrentItemChanged);
    connect(KxApplication::lang(), &KxLang::langChanged, this, &KxEffectTreeWidget::slotLangChanged);
}

void KxEffectTreeWidget::AddItemPair(const char* type, QTreeWidgetItem* item)
{
    if (type)
        m_rows.insert(type, item);
}

void KxEffectTreeWidget::setRecord(QTreeWidgetItem* item, const EffectControlItem* record)
{
    // Only the pointer is stored, so the record must outlive the row. recordOf has to ask for this
    // same pointer type, or it gets null.
    item->setData(0, Qt::UserRole, QVariant::fromValue(record));
    item->setToolTip(0, Catalogue::translate(record->toolTip));
}

void KxEffectTreeWidget::selectItem(const char* type)
{
    if (!type || !*type)
        return;
    if (QTreeWidgetItem* row = m_rows.value(type))
        setCurrentItem(row, 0);
    // Needed when the row is already current or the type has no row, since setCurrentItem then
    // reports nothing. On a real change listeners hear the type twice, first with the previous
    // type and then with an empty one.
    emit itemChanged(type, {});
}

void KxEffectTreeWidget::setModel(KxEffectModel* model)
{
    // Also keeps a model that is set twice from being connected twice.
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (!model)
        return;

    connect(model, &KxEffectModel::effectDataChanged, this, &KxEffectTreeWidget::slotDataChanged);
    for (const QString& type : m_rows.keys()) {
        if (const KxEffectItemData* item = model->getDataItem(type, kTypeItem))
            emit checkedItem(type, item->isChecked());
    }
}

int KxEffectTreeWidget::itemHeight()
{
    bool isNumber = false;
    const int height = KxApplication::skinProperty("tabitem_height").toInt(&isNumber);
    // A property of 36 gives 36, while one that is no whole number, such as 36px, gives 50.
    return isNumber ? height : kDefaultItemHeight;
}

int KxEffectTreeWidget::idealHeight()
{
    return topLevelItemCount() * itemHeight();
}

void KxEffectTreeWidget::retranslateUi()
{
    for (QTreeWidgetItem* row : std::as_const(m_rows)) {
        if (const EffectControlItem* record = recordOf(row))
            setRecord(row, record);
        if (auto* widget = qobject_cast<KxEffectTabItem*>(itemWidget(row, 0)))
            widget->retranslateUi();
    }
}

void KxEffectTreeWidget::slotCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    emit itemChanged(typeOf(current), typeOf(previous));
}

void KxEffectTreeWidget::slotItemClicked(QTreeWidgetItem* item)
{
    emit itemChanged(typeOf(item), {});
}

void KxEffectTreeWidget::slotitemChecked(const QString& item, bool bChecked)
{
    emit itemChecked(item, bChecked);
    selectItem(item.toUtf8());
    // Written last, so listeners to itemChecked that run at once still find the old state in the
    // model.
    if (m_model)
        m_model->setData(ItemKey::CheckState, bChecked, item, kTypeItem);
}

void KxEffectTreeWidget::slotDataChanged(const QString& datatype, const QString& key, const QVariant& val,
                                         int pos)
{
    // Changes to other keys or positions, and to types without a row, leave the check boxes alone.
    if (key == ItemKey::CheckState && pos == kTypeItem && m_rows.contains(datatype))
        emit checkedItem(datatype, val.toBool());
}

void KxEffectTreeWidget::slotLangChanged()
{
    retranslateUi();
}
