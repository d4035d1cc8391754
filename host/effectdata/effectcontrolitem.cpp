/*
 * Presents the catalogue's tables, which carry an end mark and no length, as spans, and searches
 * those. Nothing is copied: results point into the tables and last only as long as they do.
 */
#include "effectdata/effectcontrolitem.h"

#include <QCoreApplication>

namespace {

template <typename Row, typename Predicate>
std::span<const Row> takeWhile(const Row* first, Predicate belongs)
{
    const Row* end = first;
    // A null list gives an empty span. The end mark is tested but left out of the span, and the
    // walk relies on its being there.
    while (end && belongs(*end))
        ++end;
    return {first, end};
}

} // namespace

std::span<const EffectControlItem> Catalogue::records(const EffectControlItem* list)
{
    return takeWhile(list, [](const EffectControlItem& record) { return record.name; });
}

std::span<const EffectControlItem> Catalogue::enabledRecords(const EffectControlItem* list)
{
    return takeWhile(list, [](const EffectControlItem& record) { return record.name && record.enabled; });
}

const EffectControlItem* Catalogue::findRecord(const EffectControlItem* list, const QString& name)
{
    for (const EffectControlItem& record : records(list)) {
        // A record is compared before its children, so a parent wins over a descendant of the same
        // name. Null children end the recursion.
        if (name == record.name)
            return &record;
        if (const EffectControlItem* found = findRecord(record.children, name))
            return found;
    }
    return nullptr;
}

std::span<const EffectItemDefaultVal> Catalogue::settings(const EffectControlItem* record)
{
    return takeWhile(record ? record->defaults : nullptr,
                     [](const EffectItemDefaultVal& setting) { return setting.key; });
}

const EffectItemDefaultVal* Catalogue::findSetting(const EffectControlItem* record, const QString& key)
{
    for (const EffectItemDefaultVal& setting : settings(record)) {
        if (key == setting.key)
            return &setting;
    }
    return nullptr;
}

QString Catalogue::translate(const char* text)
{
    return QCoreApplication::translate("EffectEditModel", text);
}
