#include "app/wizardleftovers.h"

#include "foundation/kxpaths.h"
#include "task/kxmtaskitem.h"
#include "threed/kx3dwizard.h"
#include "threed/scriptfiles.h"

#include <QDir>

namespace {

QSet<QString> namedBy(const KxmTaskItem& item)
{
    QSet<QString> names;
    for (const QVariant& value : item.data()->properties()) {
        if (value.typeId() == QMetaType::QString)
            names.insert(QDir::cleanPath(value.toString()));
    }
    return names;
}

} // namespace

QSet<QString> WizardLeftovers::files()
{
    const QDir folder(Kx::tempPath());
    QSet<QString> paths;
    const QStringList patterns{QString('*') + kScriptExtension, QString('*') + kIndexExtension};
    for (const QString& name : folder.entryList(patterns, QDir::Files))
        paths.insert(QDir::cleanPath(folder.filePath(name)));
    return paths;
}

void WizardLeftovers::watch(const Kx3dWizard& wizard, const KxmTaskItem& item,
                            const QSet<QString>& filesBefore)
{
    // Only what appeared while the wizard was open can have been written for the item; the names that
    // it leaves in the item say which of those are its own, even when another wizard was open too.
    connect(&wizard, &QObject::destroyed, this, [this, &item, filesBefore] { clearUp(item, filesBefore); });
}

void WizardLeftovers::clearUp(const KxmTaskItem& item, const QSet<QString>& filesBefore)
{
    const QSet<QString> named = namedBy(item);
    QSet<QString>& written = m_written[&item];
    written += (files() - filesBefore) & named;
    for (auto path = written.begin(); path != written.end();) {
        if (named.contains(*path)) {
            ++path;
        } else {
            QFile::remove(*path);
            path = written.erase(path);
        }
    }
}
