/*
 * Owns the items and brings edits back into their effect models. The dialog works on a clone from
 * copyForEditing(), and store() copies that into the item. What the user applies to several items
 * goes from the clone to the others through changeOthers(). Both ways end in itemStored for the
 * item that changed.
 */
#include "app/itemlist.h"

#include "app/audiochoice.h"
#include "app/subtitletracks.h"
#include "effectdata/sourceinfo.h"

#include <QFileInfo>

namespace {

QSize pictureOf(const KxmTaskItem& item)
{
    return displaySize(sourceInfoOf(item));
}

} // namespace

ItemList::ItemList(const QList<VideoFile>& videos)
{
    for (const VideoFile& video : videos) {
        const QString folder = KxmConvertTaskUtils::encodeUrl(QFileInfo(video.path).absolutePath());
        // A second video of a folder gets the movie that is there already. Map nodes do not move
        // when more are added, so the pointer handed to makeItem() stays valid.
        KxmTaskItem& movie = m_movies.try_emplace(folder, folder).first->second;
        m_items.push_back(makeItem(video, &movie));
    }
}

void ItemList::store(KxmTaskItem& item, const KxEffectModel& edited)
{
    KxEffectModel& model = *item.data()->effectData();
    for (const QString& type : model.types()) {
        // The 3D setting lies in the same type, and may have changed since the copy was made.
        if (type == EffectType::Effect)
            model.copySettings(edited, type);
        else
            model.copyData(edited, type);
    }
    // Must follow the copying, as the choice is read from the audio rows.
    item.data()->setAudioIndex(chosenAudioStream(model));
    // The dialog drops a 3D conversion from the item's properties only.
    if (!item.has3D() && model.data(EffectKey::Has3D, EffectType::Effect, kTypeItem).toBool())
        model.setData(EffectKey::Has3D, false, EffectType::Effect, kTypeItem);
    emit itemStored(item);
}

std::unique_ptr<KxEffectModel> ItemList::copyForEditing(const KxmTaskItem& item)
{
    std::unique_ptr<KxEffectModel> copy = item.data()->effectData()->clone();
    // The connection ends with the copy, so source cannot dangle. The item is held by reference
    // and must outlive the copy.
    connect(copy.get(), &KxEffectModel::settingsApplied, this,
            [this, &item, source = copy.get()](const QString& type, KxEffectModel::Scope scope) {
                changeOthers(item, scope, [&](KxmTaskItem& other) {
                    other.data()->effectData()->copySettings(*source, type);
                });
            });
    connect(copy.get(), &KxEffectModel::styleApplied, this,
            [this, &item](const QString& type, const QVariantMap& style, KxEffectModel::Scope scope) {
                if (type != EffectType::Subtitle)
                    return;
                changeOthers(item, scope, [&](KxmTaskItem& other) {
                    giveSubtitleStyle(*other.data()->effectData(), pictureOf(other), style, pictureOf(item));
                });
            });
    markEditedSubtitleStreams(*copy);
    return copy;
}

void ItemList::changeOthers(const KxmTaskItem& source, KxEffectModel::Scope scope,
                            const std::function<void(KxmTaskItem&)>& change)
{
    for (const std::unique_ptr<KxmTaskItem>& item : m_items) {
        // With A and B in one folder and C in another, a change from A reaches B, and C too for
        // AllItems. A itself waits for store().
        if (item.get() != &source
            && (scope == KxEffectModel::AllItems || item->parent() == source.parent())) {
            change(*item);
            emit itemStored(*item);
        }
    }
}
