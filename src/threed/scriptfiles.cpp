#include "threed/scriptfiles.h"

#include "framework/base/kxlog.h"

#include <QSaveFile>

QString uniqueFileName(const QString& dir, const QString& extension, QUuid::StringFormat format)
{
    const char* separator = dir.endsWith('\\') || dir.endsWith('/') ? "" : "/";
    return dir + separator + QUuid::createUuid().toString(format) + extension;
}

QString makeUniqueFileName(const QString& dir, const QString& extension)
{
    return uniqueFileName(dir, extension, QUuid::WithBraces);
}

bool writeScriptFile(const QString& path, const QString& script)
{
    QSaveFile file(path);
    // Flushed by hand, as commit() takes no notice when the last of the buffer cannot be written.
    if (file.open(QIODevice::WriteOnly | QIODevice::Text) && file.write(script.toUtf8()) >= 0 && file.flush()
        && file.commit()) {
        return true;
    }
    KX_LOG("scriptfiles", QString("cannot save %1: %2").arg(path, file.errorString()));
    return false;
}
