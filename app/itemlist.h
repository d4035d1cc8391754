#pragma once

#include "app/itemfactory.h"

/// The host's conversion items. The videos of one folder count as one movie.
class ItemList : public QObject
{
    Q_OBJECT

public:
    explicit ItemList(const QList<VideoFile>& videos);

    int count() const { return int(m_items.size()); }
    KxmTaskItem& at(int row) const { return *m_items.at(row); }

    /// Takes the settings of an edited copy of the item's model.
    void store(KxmTaskItem& item, const KxEffectModel& edited);
    /// A copy of the item's model to be edited. What is applied from it to other items reaches them.
    std::unique_ptr<KxEffectModel> copyForEditing(const KxmTaskItem& item);

signals:
    void itemStored(const KxmTaskItem& item);

private:
    void changeOthers(const KxmTaskItem& source, KxEffectModel::Scope scope,
                      const std::function<void(KxmTaskItem&)>& change);

    std::map<QString, KxmTaskItem> m_movies;
    std::vector<std::unique_ptr<KxmTaskItem>> m_items;
};
