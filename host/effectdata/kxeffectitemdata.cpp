/*
 * Keeps an item's values in a map and its rows as owned children that point back to their parent.
 * All writing goes through store(), except in copyChildren(), which takes over whole maps.
 */
#include "effectdata/kxeffectitemdata.h"

#include "effectdata/effectkeys.h"
#include "effectdata/samevalue.h"

KxEffectItemData::KxEffectItemData(const EffectControlItem* record, const KxEffectItemData* parent)
    : m_record(record)
    , m_parent(parent)
{
    // An effect type starts switched on, a row switched off.
    store(ItemKey::CheckState, parent == nullptr);
}

bool KxEffectItemData::isChecked() const
{
    return data(ItemKey::CheckState).toBool();
}

const KxEffectItemData* KxEffectItemData::child(int row) const
{
    return row >= 0 && row < childCount() ? m_children[row].get() : nullptr;
}

int KxEffectItemData::childNumber() const
{
    // A type's item has no parent, so the loop is skipped.
    for (int row = 0; m_parent && row < m_parent->childCount(); ++row) {
        if (m_parent->child(row) == this)
            return row;
    }
    return kTypeItem;
}

bool KxEffectItemData::store(const QString& key, const QVariant& value)
{
    // The check state is normalised: true is kept as Qt::Checked, which is 2, and an invalid value
    // as Qt::Unchecked, so this key is never removed.
    const QVariant stored =
        key == ItemKey::CheckState ? QVariant(int(value.toBool() ? Qt::Checked : Qt::Unchecked)) : value;
    // Compared before writing, since the old value is lost afterwards.
    const bool changed = !sameValue(data(key), stored);
    if (stored.isValid())
        m_values.insert(key, stored);
    else
        m_values.remove(key);
    return changed;
}

void KxEffectItemData::store(const QVariantMap& values)
{
    for (const auto& [key, value] : values.asKeyValueRange())
        store(key, value);
}

KxEffectItemData& KxEffectItemData::insertChild(int row, const EffectControlItem* record)
{
    // A row equal to childCount() appends. Rows live on the heap, so their addresses survive moves
    // within the vector.
    return **m_children.emplace(m_children.begin() + row, new KxEffectItemData(record, this));
}

void KxEffectItemData::copyChildren(const KxEffectItemData& other)
{
    // The other must be a different item, or its rows would be gone before they are copied.
    m_children.clear();
    for (const auto& row : other.m_children) {
        KxEffectItemData& copy = insertChild(childCount(), row->m_record);
        copy.m_values = row->m_values;
        copy.m_values.remove(WatermarkKey::Ignore); // No editor covers the copy, so none would clear it.
        copy.m_ownDefaults = row->m_ownDefaults;
    }
}

const EffectControlItem* KxEffectItemData::tableRecord() const
{
    return m_record ? m_record : m_parent->m_record;
}
