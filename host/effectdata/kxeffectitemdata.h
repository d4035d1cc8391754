#pragma once

#include "effectdata/effectcontrolitem.h"

#include <memory>
#include <vector>

/// One item of the effect model: an effect type, or one of its rows. It is read here and changed only
/// through the model, which announces the change.
class KXMEFFECTDATA_EXPORT KxEffectItemData
{
public:
    /// Invalid when the item has no such key.
    QVariant data(const QString& key) const { return m_values.value(key); }
    const QVariantMap& values() const { return m_values; }

    Qt::CheckState checkState() const { return isChecked() ? Qt::Checked : Qt::Unchecked; }
    bool isChecked() const;

    int childCount() const { return int(m_children.size()); }
    /// Null when there is no such row.
    const KxEffectItemData* child(int row) const;
    /// The row of this item; kTypeItem for an effect type's own.
    int childNumber() const;

    /// The catalogue record that the item was made from; null for a row that was added later.
    const EffectControlItem* internalData() const { return m_record; }

private:
    friend class KxEffectModel;

    KxEffectItemData(const EffectControlItem* record, const KxEffectItemData* parent);

    /// Returns whether the meaning of the value changed.
    bool store(const QString& key, const QVariant& value);
    void store(const QVariantMap& values);
    KxEffectItemData& insertChild(int row, const EffectControlItem* record);
    void copyChildren(const KxEffectItemData& other);
    /// The record whose table applies: a row without a record of its own follows its type's.
    const EffectControlItem* tableRecord() const;

    const EffectControlItem* m_record;
    const KxEffectItemData* m_parent;
    QVariantMap m_values;
    QVariantMap m_ownDefaults;
    std::vector<std::unique_ptr<KxEffectItemData>> m_children;
};
