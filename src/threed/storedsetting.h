#pragma once

#include "threed/stereoformat.h"

#include <QVariantMap>

class KxmTaskItem;

/// The 3D setting of a conversion item during one opening of the wizard. Edits go straight into the
/// item and its script file, so this records on construction what they overwrite. The opening then
/// ends with confirm, restore or remove.
class StoredSetting
{
public:
    /// The item must outlive this object.
    explicit StoredSetting(KxmTaskItem& item);

    /// Whether saving to that path would destroy a confirmed script of which there is no other copy.
    bool isOnlyCopy(const QString& scriptPath) const;

    void noteEdit() { m_edited = true; }
    /// Whether the item holds edits that have been neither confirmed nor taken back.
    bool isEdited() const { return m_edited; }

    /// Makes the current script the one to be converted. An empty size leaves the stored one.
    void confirm(StereoFormat source, StereoFormat output, const QString& size);
    void restore();
    void remove();

private:
    bool backUpScript();
    void setFlag(bool converted);
    void setModelValue(const char* key, const QVariant& value);
    QVariant value(const char* key) const;
    void setValue(const char* key, const QVariant& value);

    KxmTaskItem& m_item;
    QVariantMap m_recorded; ///< The values to put back for which the item has no backup key.
    bool m_edited = false;
};
