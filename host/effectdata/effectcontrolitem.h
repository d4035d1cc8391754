#pragma once

#include "effectdata/export.h"

#include <QVariant>

#include <span>

/// One row of an effect's table of settings. A row without a key ends the table.
struct EffectItemDefaultVal
{
    const char* key = nullptr;
    QVariant defaultValue = 0;
    const char* const* values = nullptr; ///< The texts that the key may take, up to a null one.
    QVariant minValue = 0;
    QVariant maxValue = 0;
};

/// One record of the host's effect catalogue. A record without a name ends its list.
struct EffectControlItem
{
    static constexpr int kImageCount = 5;

    const char* name = nullptr;
    bool checkable = false;
    bool extraFlag = false;
    const char* text = nullptr;
    const char* toolTip = nullptr;
    bool enabled = false; ///< The tree and the panels end at the first record that is not enabled.
    const EffectControlItem* children = nullptr;
    /// Picture files of the tree row: normal, unused, hovered, switched off, selected. For a record
    /// that is shown in a panel's list instead, the first is the object name of the row's picture.
    const char* images[kImageCount] = {};
    void* reserved = nullptr;
    const EffectItemDefaultVal* defaults = nullptr;
};

/// Ways to read the catalogue. All accept null for a list or a record, and find nothing in it.
namespace Catalogue {

KXMEFFECTDATA_EXPORT std::span<const EffectControlItem> records(const EffectControlItem* list);
/// The records in front of the first disabled one.
KXMEFFECTDATA_EXPORT std::span<const EffectControlItem> enabledRecords(const EffectControlItem* list);
/// Searches the list and all lists below it, depth first.
KXMEFFECTDATA_EXPORT const EffectControlItem* findRecord(const EffectControlItem* list, const QString& name);

KXMEFFECTDATA_EXPORT std::span<const EffectItemDefaultVal> settings(const EffectControlItem* record);
KXMEFFECTDATA_EXPORT const EffectItemDefaultVal* findSetting(const EffectControlItem* record,
                                                             const QString& key);

/// A text of the catalogue or of a table, in the user's language.
KXMEFFECTDATA_EXPORT QString translate(const char* text);

} // namespace Catalogue
