/*
 * Holds one item for each effect type, with its rows, and announces changes through
 * effectDataChanged: setData() with the key, changes to whole items or rows with a Notice in its
 * place. Defaults are not stored but worked out in defaultsOf() from the factory table, the user's
 * saved defaults and the item's own, in rising priority. InitEffectModel() has to run before a
 * model is constructed, because the constructor looks its types up in the shared catalogue.
 */
#include "effectdata/kxeffectmodel.h"

#include "effectdata/samevalue.h"
#include "effectdata/saveddefaults.h"
#include "foundation/kxapplication.h"
#include "foundation/kxlog.h"

#include <algorithm>

namespace {

// Among a type's saved defaults, the names of its catalogue rows: all in order, and those switched on.
constexpr char kRowOrder[] = "_roworder";
constexpr char kCheckedRows[] = "_checkedrows";

constexpr char kLogSource[] = "kxeffectmodel";

QString savedDefaultsKey(const QString& type)
{
    return "custom_defaults/" + type;
}

QVariantMap savedDefaults(const QString& type)
{
    // With nothing saved this is an empty map, which leaves the factory defaults in force.
    return KxApplication::pref()->value(savedDefaultsKey(type)).toMap();
}

void reportDropped(const QString& type, const QString& key)
{
    KX_LOG(kLogSource,
           QString("%1 %2: the saved default does not fit, so the factory one stands").arg(type, key));
}

QVariantMap tableValues(const KxEffectItemData& item, const EffectControlItem* record)
{
    QVariantMap values;
    // Only keys of the table are taken. One that the item lacks goes in as an invalid value, and
    // storing that in another item removes the key there.
    for (const EffectItemDefaultVal& setting : Catalogue::settings(record))
        values.insert(setting.key, item.data(setting.key));
    return values;
}

QVariantMap catalogueRowStates(const KxEffectItemData& typeItem)
{
    QStringList order;
    QStringList checked;
    for (int row = 0; row < typeItem.childCount(); ++row) {
        const KxEffectItemData* child = typeItem.child(row);
        // Rows that were added later have no catalogue name to be saved under.
        if (!child->internalData())
            continue;
        order << child->internalData()->name;
        if (child->isChecked())
            checked << order.last();
    }
    // A type without catalogue rows yields no keys at all, rather than two empty lists. With A
    // switched on and B off, the order is A, B and the checked list is A.
    return order.isEmpty() ? QVariantMap() : QVariantMap{{kRowOrder, order}, {kCheckedRows, checked}};
}

} // namespace

const EffectControlItem* KxEffectModel::s_EffectItems = nullptr;

void KxEffectModel::InitEffectModel(const EffectControlItem* items)
{
    // Only the pointer is kept, so the table must outlive every use of the model.
    s_EffectItems = items;
}

KxEffectModel::KxEffectModel(const QStringList& types, QObject* parent)
    : QObject(parent)
{
    for (const QString& type : types) {
        const EffectControlItem* record = Catalogue::findRecord(s_EffectItems, type);
        // A type that the catalogue does not know gets no item, and later calls for it find
        // nothing.
        if (!record)
            continue;
        std::unique_ptr<KxEffectItemData>& item = m_types[type];
        item.reset(new KxEffectItemData(record, nullptr));
        item->store(defaultsOf(*item, Report::ToLog));
        restoreCatalogueRows(*item, Report::ToLog);
    }
}

KxEffectModel::~KxEffectModel() = default;

std::unique_ptr<KxEffectModel> KxEffectModel::clone() const
{
    // Built empty, since every value is copied: the saved defaults are not read, nor reported, again.
    auto copy = std::make_unique<KxEffectModel>(QStringList());
    for (const auto& [type, item] : m_types) {
        // The item must exist before copyData(), which fills only types that the target already
        // has.
        copy->m_types[type].reset(new KxEffectItemData(item->m_record, nullptr));
        copy->copyData(*this, type);
    }
    // Assigned directly, since setPictureSize() would move values that were just copied to other
    // defaults.
    copy->m_pictureSize = m_pictureSize;
    copy->multiTrackSelection = multiTrackSelection;
    copy->m_editByDefault = m_editByDefault;
    return copy;
}

void KxEffectModel::copyData(const KxEffectModel& source, const QString& type)
{
    const KxEffectItemData* from = source.getDataItem(type, kTypeItem);
    KxEffectItemData* to = findItem(type, kTypeItem);
    if (!from || !to)
        return;
    // The whole map is taken, with keys outside the table that copySettings() would leave out. The
    // rows and the announcement are left to that call.
    to->m_values = from->m_values;
    to->m_ownDefaults = from->m_ownDefaults;
    copySettings(source, type);
}

void KxEffectModel::copySettings(const KxEffectModel& source, const QString& type)
{
    const KxEffectItemData* from = source.getDataItem(type, kTypeItem);
    KxEffectItemData* to = findItem(type, kTypeItem);
    // Copying an item onto itself must stop here, because copyChildren() clears the target's rows
    // first.
    if (!from || !to || from == to)
        return;
    // These writes are silent. The one reset at the end stands for them all, and reaches listeners
    // when settings and rows are both in place.
    to->store(tableValues(*from, from->tableRecord()));
    to->store(ItemKey::CheckState, from->isChecked());
    to->copyChildren(*from);
    announceReset(type, kTypeItem);
}

QStringList KxEffectModel::types() const
{
    QStringList names;
    for (const auto& [name, item] : m_types)
        names << name;
    return names;
}

KxEffectItemData* KxEffectModel::findItem(const QString& type, int index) const
{
    // find() is used because operator[] would leave a null item behind for an unknown type.
    const auto found = m_types.find(type);
    if (found == m_types.end())
        return nullptr;
    KxEffectItemData* typeItem = found->second.get();
    if (index == kTypeItem)
        return typeItem;
    // child() checks the range, so an index outside it gives null.
    return typeItem->child(index) ? typeItem->m_children[index].get() : nullptr;
}

const KxEffectItemData* KxEffectModel::getDataItem(const QString& type, int index) const
{
    return findItem(type, index);
}

int KxEffectModel::childCount(const QString& type) const
{
    const KxEffectItemData* item = findItem(type, kTypeItem);
    return item ? item->childCount() : 0;
}

QVariant KxEffectModel::data(const QString& key, const QString& type, int index) const
{
    const KxEffectItemData* item = findItem(type, index);
    return item ? item->data(key) : QVariant();
}

bool KxEffectModel::isChecked(const QString& type, int index) const
{
    return data(ItemKey::CheckState, type, index).toBool();
}

bool KxEffectModel::haveSameItem(const QString& type, const QString& key, const QVariant& value) const
{
    return getItemIndexByKeyValue(type, key, value) != -1;
}

int KxEffectModel::getItemIndexByKeyValue(const QString& type, const QString& key,
                                          const QVariant& value) const
{
    for (int row = 0; row < childCount(type); ++row) {
        // Check states are held as 0 or 2 while callers may ask with a bool, so both sides are
        // compared as bools.
        if (key == ItemKey::CheckState ? isChecked(type, row) == value.toBool()
                                       : sameValue(data(key, type, row), value))
            return row;
    }
    return -1;
}

void KxEffectModel::setData(const QString& key, const QVariant& value, const QString& type, int index)
{
    KxEffectItemData* item = findItem(type, index);
    // A value that means the same raises no signal, so a listener that writes it back starts no
    // loop. The signal carries the stored form: true for the check state goes out as Qt::Checked.
    if (item && item->store(key, value))
        emit effectDataChanged(type, key, item->data(key), index);
}

void KxEffectModel::addDataItem(const QString& type, const QVariantMap& values)
{
    insertDataItem(type, values, childCount(type));
}

void KxEffectModel::insertDataItem(const QString& type, const QVariantMap& values, int row)
{
    KxEffectItemData* typeItem = findItem(type, kTypeItem);
    // A row equal to the count is allowed and appends.
    if (!typeItem || row < 0 || row > typeItem->childCount())
        return;
    KxEffectItemData& item = typeItem->insertChild(row, nullptr);
    // Defaults go in first, so the given values win and the rest of the table is still filled. The
    // signal waits until the row is complete.
    item.store(defaultsOf(item, Report::ToLog));
    item.store(values);
    emit effectDataChanged(type, Notice::ItemAdd, row, row);
}

void KxEffectModel::delDataItem(const QString& type, int row)
{
    // An unknown type counts no rows, so past this check findItem() cannot return null.
    if (row < 0 || row >= childCount(type))
        return;
    auto& rows = findItem(type, kTypeItem)->m_children;
    rows.erase(rows.begin() + row);
    // The index names the place that was vacated; by now it belongs to the following row, if there
    // is one.
    emit effectDataChanged(type, Notice::ItemDelete, row, row);
}

bool KxEffectModel::changeDataItemPos(const QString& type, int to, int from)
{
    // The target comes before the origin in the arguments.
    if (to == from || std::min(to, from) < 0 || std::max(to, from) >= childCount(type))
        return false;
    auto& rows = findItem(type, kTypeItem)->m_children;
    std::unique_ptr<KxEffectItemData> moved = std::move(rows[from]);
    rows.erase(rows.begin() + from);
    // The target counts after the removal, so it is the row's final place: in A B C D, moving 0 to
    // 2 leaves B C D and then gives B C A D.
    rows.insert(rows.begin() + to, std::move(moved));
    emit effectDataChanged(type, Notice::ItemMove, to, to);
    return true;
}

void KxEffectModel::replaceData(const QString& type, int index, const QVariantMap& values)
{
    KxEffectItemData* item = findItem(type, index);
    if (!item)
        return;
    // Keys found neither among the defaults nor in the given values keep what they hold, since
    // nothing is cleared first.
    item->store(defaultsOf(*item, Report::ToLog));
    item->store(values);
    announceReset(type, index);
}

void KxEffectModel::resetDataItem(const QString& type, int index)
{
    KxEffectItemData* item = findItem(type, index);
    if (item && index == kTypeItem) {
        // The rows come first, so that the reset announced by replaceData() finds them restored.
        restoreCatalogueRows(*item, Report::ToLog);
        // The check state is handed over explicitly, so that resetting the settings does not
        // switch the type on or off, whatever the defaults say.
        replaceData(type, index, {{ItemKey::CheckState, item->isChecked()}});
    } else {
        replaceData(type, index, {});
    }
}

void KxEffectModel::announceReset(const QString& type, int index)
{
    // The value sent along is the check state, as no single key stands for a reset.
    emit effectDataChanged(type, Notice::Reset, data(ItemKey::CheckState, type, index), index);
}

QVariantMap KxEffectModel::defaultsOf(const KxEffectItemData& item, Report report) const
{
    // A row without a record uses its type's table and saved defaults; a catalogue row uses those
    // under its own name.
    const EffectControlItem* record = item.tableRecord();
    QStringList dropped;
    const QVariantMap saved = fittingDefaults(record, savedDefaults(record->name), m_pictureSize, &dropped);
    if (report == Report::ToLog) {
        for (const QString& key : dropped)
            reportDropped(record->name, key);
    }
    QVariantMap defaults;
    // Going by the table keeps the saved lists of row names out of the items.
    for (const EffectItemDefaultVal& setting : Catalogue::settings(record))
        defaults.insert(setting.key, saved.value(setting.key, setting.defaultValue));
    // Inserted last to override the others. With a factory value of 0, a saved 20 and an own 5,
    // the result is 5; without the own one it is 20, and 0 if the saved one was dropped.
    defaults.insert(item.m_ownDefaults);
    return defaults;
}

void KxEffectModel::restoreCatalogueRows(KxEffectItemData& typeItem, Report report) const
{
    const QVariantMap saved = savedDefaults(typeItem.m_record->name);
    const QStringList order = saved.value(kRowOrder).toStringList();
    const QStringList checked = saved.value(kCheckedRows).toStringList();

    std::vector<const EffectControlItem*> records;
    for (const EffectControlItem& record : Catalogue::records(typeItem.m_record->children))
        records.push_back(&record);
    // Records that joined the catalogue after the order was saved come last.
    std::ranges::stable_sort(records, {}, [&](const EffectControlItem* record) {
        // With B, A saved and A, B, C in the catalogue, the sort keys of A, B, C are 1, 0, 2,
        // giving B, A, C. Newcomers share the last key, and the stable sort leaves them in
        // catalogue order.
        return order.contains(record->name) ? order.indexOf(record->name) : order.size();
    });

    // Rows that were added later stay and end up in front, as the catalogue rows are appended
    // anew. Pointers to the old catalogue rows are no longer valid after this.
    std::erase_if(typeItem.m_children, [](const auto& row) { return row->m_record; });
    for (const EffectControlItem* record : records) {
        KxEffectItemData& row = typeItem.insertChild(typeItem.childCount(), record);
        row.store(defaultsOf(row, report));
        // A record missing from the saved order was unknown when it was saved, so it keeps the
        // state it has by default.
        if (order.contains(record->name))
            row.store(ItemKey::CheckState, checked.contains(record->name));
    }
}

void KxEffectModel::setPictureSize(const QSize& picture)
{
    struct Held
    {
        QString type;
        int index;
        KxEffectItemData* item;
        QVariantMap defaults;
    };
    std::vector<Held> held;
    for (const auto& [type, typeItem] : m_types) {
        // Taken while the old size still applies, since defaultsOf() reads m_pictureSize. They
        // cannot be worked out once it is replaced.
        held.push_back({type, kTypeItem, typeItem.get(), defaultsOf(*typeItem)});
        for (int row = 0; row < typeItem->childCount(); ++row) {
            KxEffectItemData* child = typeItem->m_children[row].get();
            held.push_back({type, row, child, defaultsOf(*child)});
        }
    }
    m_pictureSize = picture;

    // A value that the item still holds as its default follows the default; one that was set stays.
    for (const Held& before : held) {
        const QVariantMap after = defaultsOf(*before.item);
        for (const auto& [key, value] : after.asKeyValueRange()) {
            const QVariant old = before.defaults.value(key);
            // If a default goes from 50 to 0, an item holding 50 moves to 0 and one holding 30
            // stays. Only the value is compared, so a 50 that was set by hand moves too.
            if (sameValue(old, value) || !sameValue(before.item->data(key), old))
                continue;
            reportDropped(before.item->tableRecord()->name, key);
            setData(key, value, before.type, before.index);
        }
    }
}

QVariant KxEffectModel::defaultValue(const QString& key, const QString& type)
{
    // The factory value alone; saved defaults play no part here.
    const auto* setting = Catalogue::findSetting(Catalogue::findRecord(s_EffectItems, type), key);
    return setting ? setting->defaultValue : QVariant();
}

QVariant KxEffectModel::customDefaultVal(const QString& key, const QString& type)
{
    const EffectControlItem* record = Catalogue::findRecord(s_EffectItems, type);
    // Keys outside the table, such as the lists of row names, are returned as saved. An unknown
    // type ends here too, so the record below is never null.
    if (!Catalogue::findSetting(record, key))
        return savedDefaults(type).value(key);
    // Without an item there is no picture, so only what holds for any picture is checked.
    return fittingDefaults(record, savedDefaults(type), {}, nullptr).value(key);
}

bool KxEffectModel::hasCustomDefault(const QString& type)
{
    return !savedDefaults(type).isEmpty();
}

bool KxEffectModel::removeCustomDefault(const QString& type)
{
    return KxApplication::pref()->remove(savedDefaultsKey(type), true);
}

bool KxEffectModel::saveAsCustomDefault(const QString& type, int index) const
{
    const KxEffectItemData* item = findItem(type, index);
    // Without an item there is nothing to save, which counts as success.
    if (!item)
        return true;
    QVariantMap defaults = tableValues(*item, item->tableRecord());
    // For a type's own item this adds the order and check states of its catalogue rows, which
    // restoreCatalogueRows() reads back.
    defaults.insert(catalogueRowStates(*item));
    return KxApplication::pref()->setValue(savedDefaultsKey(type), defaults, true);
}

void KxEffectModel::setOwnDefaults(const QString& type, int index, const QVariantMap& defaults)
{
    KxEffectItemData* item = findItem(type, index);
    if (!item)
        return;
    // Set before the values, so that a listener asking whether a value is the default is answered
    // by the new defaults. The earlier own defaults are replaced as a whole.
    item->m_ownDefaults = defaults;
    for (const auto& [key, value] : defaults.asKeyValueRange())
        setData(key, value, type, index);
}

bool KxEffectModel::dataIsDefault(const QString& type) const
{
    const KxEffectItemData* item = findItem(type, kTypeItem);
    if (!item)
        return true;
    const QVariantMap defaults = defaultsOf(*item);
    for (const auto& [key, value] : defaults.asKeyValueRange()) {
        // Switching the type on or off does not count as a change of its settings.
        if (key != ItemKey::CheckState && !sameValue(item->data(key), value))
            return false;
    }
    // A throwaway item receives the rows that a reset would give. Only their order and check
    // states are compared, so neither the values inside rows nor rows that were added later count.
    KxEffectItemData fresh(item->m_record, nullptr);
    restoreCatalogueRows(fresh);
    return catalogueRowStates(*item) == catalogueRowStates(fresh);
}

bool KxEffectModel::SingleDataIsDefault(const QString& type, const QString& key, int index) const
{
    const KxEffectItemData* item = findItem(type, index);
    // A key that has no default counts as default while the item does not hold it either.
    return !item || sameValue(item->data(key), defaultsOf(*item).value(key));
}

void KxEffectModel::applyDataTo(const QString& type, int index, int scope)
{
    // Nothing is copied here: the signal's receivers have to carry it out. A scope other than
    // CurrentMovie is passed on as AllItems.
    if (findItem(type, index))
        emit settingsApplied(type, scope == CurrentMovie ? CurrentMovie : AllItems);
}

void KxEffectModel::applySomePropertytoOther(const QString& type, int index, int scope)
{
    if (const KxEffectItemData* item = findItem(type, index)) {
        // The table's values travel with the signal; rows and keys outside the table do not.
        emit styleApplied(type, tableValues(*item, item->tableRecord()),
                          scope == CurrentMovie ? CurrentMovie : AllItems);
    }
}

void KxEffectModel::setCurrentItem(const QString& type)
{
    // Set before the signal, so that a slot reading it back sees the new type. The signal goes out
    // even when the type is the same.
    m_currentItem = type;
    emit currentItemChanged(type);
}

void KxEffectModel::setCurrentSubItem(const QString& type, int row)
{
    m_currentSubItems.insert(type, row);
    emit currentSubItemChanged(type, row);
}

void KxEffectModel::refreshCurPlayData(int row)
{
    // Negative rows are ruled out first, because kTypeItem is -1 and would fetch the audio type's
    // own item instead of a track.
    const KxEffectItemData* track = row >= 0 ? findItem(EffectType::Audio, row) : nullptr;
    // Later changes to the track do not show here until this is called again.
    m_curPlayData = track ? track->values() : QVariantMap();
}
