/*
 * Keeps what Cancel needs while edits write over an item's 3D properties and script. The
 * constructor copies the confirmed script to a new file and records the rest in the item's backup
 * keys or in m_recorded. After that, confirm copies the current values over the confirmed ones,
 * restore goes the other way, and remove clears the flag. The flag and the script path are also
 * written to the effect model.
 */
#include "threed/storedsetting.h"

#include "foundation/kxpaths.h"
#include "framework/base/kxlog.h"
#include "task/kxmtaskitem.h"
#include "threed/scriptfiles.h"
#include "threed/threedkeys.h"

#include <QFile>

using namespace ThreeDKey;

// The initializer of m_recorded calls value(), which reads m_item, so m_item must stay declared
// first.
StoredSetting::StoredSetting(KxmTaskItem& item)
    : m_item(item)
    , m_recorded{{Size, value(Size)}}
{
    const bool converted = item.has3D();
    if (!converted) {
        setValue(OriginalUrl, item.url());
        setValue(OriginalSize, item.data()->convertParams().value(kFrameSizeParam).toString());
    } else if (!backUpScript()) {
        // The backup of an earlier opening holds a setting that the user has since replaced.
        for (const char* key : {BackupScript, BackupWidth, BackupHeight})
            setValue(key, {});
        for (const char* key : {CurrentScript, Width, Height})
            m_recorded.insert(key, value(key));
    }
    setValue(RecordedFlag, converted);
}

bool StoredSetting::isOnlyCopy(const QString& scriptPath) const
{
    const QString backup = value(BackupScript).toString();
    // An empty backup means that none could be made, and after restore the backup is itself the
    // script in use. In both cases a save to that path would overwrite the last copy.
    return m_item.has3D() && scriptPath == value(Script).toString()
           && (backup.isEmpty() || backup == scriptPath);
}

void StoredSetting::confirm(StereoFormat source, StereoFormat output, const QString& size)
{
    // The item comes first: whoever hears of the flag from the model goes on to read the item's script.
    setValue(Script, value(CurrentScript));
    setFlag(true);
    setModelValue(Script, value(CurrentScript));
    if (!size.isEmpty())
        setValue(Size, size);
    setValue(ConfirmedOutputType, value(OutputType));
    setValue(SrcModel, int(source));
    setValue(DestModel, int(output));
    setValue(ConfirmedDestModel, int(output));
    m_edited = false;
}

void StoredSetting::restore()
{
    setFlag(value(RecordedFlag).toBool());
    setValue(OutputType, value(ConfirmedOutputType));
    setValue(DestModel, value(ConfirmedDestModel));

    // The item is pointed at the backup file; nothing is copied back over the edited script. If a
    // converted item's script could not be backed up, its path and size come from m_recorded
    // below.
    if (const QString backup = value(BackupScript).toString(); !backup.isEmpty()) {
        setValue(Script, backup);
        setModelValue(Script, backup);
        setValue(CurrentScript, backup);
        setValue(Width, value(BackupWidth).toInt());
        setValue(Height, value(BackupHeight).toInt());
    }
    for (const auto& [key, recorded] : m_recorded.asKeyValueRange())
        m_item.data()->setPropValue(key, recorded);
    m_edited = false;
}

void StoredSetting::remove()
{
    setFlag(false);
    setValue(Removed, true);
    m_edited = false;
}

bool StoredSetting::backUpScript()
{
    const QString script = value(Script).toString();
    if (script.isEmpty())
        return false;
    const QString backup = makeUniqueFileName(Kx::tempPath(), kScriptExtension);
    // QFile::copy also fails when the script no longer exists; the constructor then keeps the path
    // and size in m_recorded instead.
    if (!QFile::copy(script, backup)) {
        KX_LOG("kx3deffectdialog");
        return false;
    }
    setValue(BackupScript, backup);
    setValue(BackupWidth, value(Width).toInt());
    setValue(BackupHeight, value(Height).toInt());
    return true;
}

void StoredSetting::setFlag(bool converted)
{
    setValue(Flag, converted);
    setModelValue(Flag, converted);
}

void StoredSetting::setModelValue(const char* key, const QVariant& value)
{
    m_item.data()->effectData()->setData(key, value, EffectType::Effect, kTypeItem);
}

QVariant StoredSetting::value(const char* key) const
{
    return m_item.data()->propValue(key);
}

void StoredSetting::setValue(const char* key, const QVariant& value)
{
    m_item.data()->setPropValue(key, value);
}
