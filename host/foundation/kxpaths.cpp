#include "foundation/kxpaths.h"

#include <QDir>
#include <QStandardPaths>

QString Kx::tempPath()
{
    // Below the user's own data rather than in the shared temporary folder, where someone else could
    // have made the name first, and which a restart empties.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/temp";
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString Kx::picturePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString Kx::musicPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}
