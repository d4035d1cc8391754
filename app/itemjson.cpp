/*
 * Writes an item from the outside in: its url and properties, then each effect type with its own
 * values and its rows. The toJson() overloads are chosen by argument type and lead from effect
 * data to maps to single values.
 */
#include "app/itemjson.h"

#include "player/previewcellinfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>

namespace {

QJsonValue toJson(const QVariant& value)
{
    // A rectangle at 10, 20 of 300 by 200 becomes [10,20,300,200]. QVariant has no text form for
    // it that fromVariant() could use.
    if (value.typeId() == QMetaType::QRect) {
        const QRect rect = value.toRect();
        return QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()};
    }
    if (value.typeId() == qMetaTypeId<PreviewCellInfo>())
        return value.value<PreviewCellInfo>().url;
    return QJsonValue::fromVariant(value); // Colours and fonts become their text forms.
}

QJsonObject toJson(const QVariantMap& values)
{
    QJsonObject object;
    for (const auto& [key, value] : values.asKeyValueRange())
        object.insert(key, toJson(value));
    return object;
}

QJsonObject toJson(const KxEffectItemData& effect)
{
    QJsonArray rows;
    for (int index = 0; index < effect.childCount(); ++index) {
        const KxEffectItemData& row = *effect.child(index);
        QJsonObject object = toJson(row.values());
        // Inserted after the values, so it replaces one that has the key "name" itself.
        if (row.internalData())
            object.insert("name", row.internalData()->name);
        rows.append(object);
    }
    return {{"values", toJson(effect.values())}, {"rows", rows}};
}

} // namespace

QByteArray itemToJson(const KxmTaskItem& item)
{
    const KxEffectModel& model = *item.data()->effectData();
    QJsonObject effects;
    // The values of a type lie in its kTypeItem entry, and its rows are the children of that.
    for (const QString& type : model.types())
        effects.insert(type, toJson(*model.getDataItem(type, kTypeItem)));

    const QJsonObject object{
        {"url", item.url()}, {"properties", toJson(item.data()->properties())}, {"effects", effects}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
