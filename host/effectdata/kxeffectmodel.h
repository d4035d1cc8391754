#pragma once

#include "effectdata/effectkeys.h"
#include "effectdata/kxeffectitemdata.h"

#include <QObject>
#include <QSize>

#include <map>

/// The effect settings of one conversion item. A value is named by key, effect type and index, where
/// kTypeItem is the type's own item and 0 and up are its rows.
///
/// Every change is announced by effectDataChanged before the call that made it returns. A write made
/// while the model's signals are blocked is stored all the same. Whatever names an item that does not
/// exist changes nothing.
class KXMEFFECTDATA_EXPORT KxEffectModel : public QObject
{
    Q_OBJECT

public:
    /// Which other items receive applied settings.
    enum Scope { AllItems = 0, CurrentMovie = 1 };

    /// The catalogue must outlive all models.
    static void InitEffectModel(const EffectControlItem* items);
    static const EffectControlItem* s_EffectItems;

    /// Each type starts switched on, with its defaults and a row for each of its child records.
    explicit KxEffectModel(const QStringList& types, QObject* parent = nullptr);
    ~KxEffectModel() override;

    std::unique_ptr<KxEffectModel> clone() const;
    /// Takes over all values and rows of a type that both models have.
    void copyData(const KxEffectModel& source, const QString& type);
    /// Like copyData, but leaves what describes this item: the type item's keys outside its table.
    void copySettings(const KxEffectModel& source, const QString& type);

    QStringList types() const;
    const KxEffectItemData* getDataItem(const QString& type, int index) const;
    int childCount(const QString& type) const;
    QVariant data(const QString& key, const QString& type, int index) const;
    bool isChecked(const QString& type, int index) const;
    bool haveSameItem(const QString& type, const QString& key, const QVariant& value) const;
    /// The first row with that value, or -1.
    int getItemIndexByKeyValue(const QString& type, const QString& key, const QVariant& value) const;

    /// Announced only when the meaning of the value changes.
    void setData(const QString& key, const QVariant& value, const QString& type, int index);
    void addDataItem(const QString& type, const QVariantMap& values);
    void insertDataItem(const QString& type, const QVariantMap& values, int row);
    void delDataItem(const QString& type, int row);
    bool changeDataItemPos(const QString& type, int to, int from);
    /// Puts the table's keys back to their defaults, then sets the given ones; all others stay.
    void replaceData(const QString& type, int index, const QVariantMap& values);
    /// As replaceData without values; a type's catalogue rows get their default order and states too.
    void resetDataItem(const QString& type, int index);

    /// The size of the item's picture, in the pixels of its crop, watermark and subtitle values; empty until
    /// the host has probed the video, or the effect dialog has been given the item's source. Saved defaults
    /// that do not fit in it are dropped, also from the values that an item holds as its defaults when it
    /// learns the size.
    void setPictureSize(const QSize& picture);
    QSize pictureSize() const { return m_pictureSize; }

    /// The factory value.
    static QVariant defaultValue(const QString& key, const QString& type);
    /// The value that the user saved as default; invalid when there is none, or when it does not fit the
    /// table, which the preferences file may hold after damage or by hand.
    static QVariant customDefaultVal(const QString& key, const QString& type);
    static bool hasCustomDefault(const QString& type);
    /// These two give false when the preferences file could not be written; the change holds for this run
    /// all the same.
    static bool removeCustomDefault(const QString& type);
    bool saveAsCustomDefault(const QString& type, int index) const;
    /// Gives one item defaults that follow from its video and hold over all others, and sets them.
    void setOwnDefaults(const QString& type, int index, const QVariantMap& defaults);
    bool dataIsDefault(const QString& type) const;
    bool SingleDataIsDefault(const QString& type, const QString& key, int index) const;

    /// A type's settings travel whole, whichever of its items is named.
    void applyDataTo(const QString& type, int index, int scope);
    void applySomePropertytoOther(const QString& type, int index, int scope);

    /// Both always announce: a listener may have connected, or lost its row, since the last call.
    void setCurrentItem(const QString& type);
    void setCurrentSubItem(const QString& type, int row);
    QString currentItem() const { return m_currentItem; }
    int currentSubItem(const QString& type) const { return m_currentSubItems.value(type, -1); }

    /// The bracket around one step of a drag. This model holds no write back, and the preview draws a
    /// burst of them once, so there is nothing to collect in between.
    void beginChange(const QString& /*type*/) {}
    void endChanged(const QString& /*type*/) {}

    /// Set by a host that hands over a model with changes that the user has yet to apply.
    void setEditByDefault(bool edited) { m_editByDefault = edited; }
    bool editByDefault() const { return m_editByDefault; }
    void resetEditByDefaultFlag() { m_editByDefault = false; }

    /// Makes that audio track the one to be heard in the preview; -1 for none.
    void refreshCurPlayData(int row);
    /// The values of that track; empty for none.
    const QVariantMap& curPlayData() const { return m_curPlayData; }

    bool editApplied = false;         ///< Set by the dialog before it hands the model back.
    bool multiTrackSelection = false; ///< Several audio tracks may be checked at once.

signals:
    /// In place of a key there may be a Notice. Reset carries the item's check state as its value; the
    /// others carry their row as both value and index.
    void effectDataChanged(const QString& type, const QString& key, const QVariant& value, int index);
    void currentItemChanged(const QString& type);
    void currentSubItemChanged(const QString& type, int row);

    /// For the host, which knows the other items: to copySettings into them, or to give their tracks
    /// the style, which is a row's values for the keys of its table.
    void settingsApplied(const QString& type, KxEffectModel::Scope scope);
    void styleApplied(const QString& type, const QVariantMap& style, KxEffectModel::Scope scope);

private:
    /// Whether dropped saved defaults are logged: once where they would have reached an item, not at
    /// every comparison.
    enum class Report { Quietly, ToLog };

    KxEffectItemData* findItem(const QString& type, int index) const;
    QVariantMap defaultsOf(const KxEffectItemData& item, Report report = Report::Quietly) const;
    void restoreCatalogueRows(KxEffectItemData& typeItem, Report report = Report::Quietly) const;
    void announceReset(const QString& type, int index);

    std::map<QString, std::unique_ptr<KxEffectItemData>> m_types;
    QString m_currentItem;
    QHash<QString, int> m_currentSubItems;
    QVariantMap m_curPlayData;
    QSize m_pictureSize;
    bool m_editByDefault = false;
};
