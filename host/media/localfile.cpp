#include "media/localfile.h"

#include <QCoreApplication>
#include <QFileInfo>

LocalFile localFileKind(const QString& path)
{
    const QFileInfo file(path);
    if (file.isFile())
        return LocalFile::Regular;
    if (file.isDir())
        return LocalFile::Folder;
    if (file.exists())
        return LocalFile::Special;
    // Bytes that are no UTF-8 arrive here as replacement characters, and so name no file at all.
    return path.contains(QChar::ReplacementCharacter) ? LocalFile::UnreadableName : LocalFile::Missing;
}

QString localFileProblem(const QString& path)
{
    switch (localFileKind(path)) {
    case LocalFile::Regular:
        return {};
    case LocalFile::Missing:
        break;
    case LocalFile::UnreadableName:
        return QCoreApplication::translate("Media", "The file's name holds characters that cannot be read.");
    case LocalFile::Folder:
        return QCoreApplication::translate("Media", "This is a folder, not a file.");
    case LocalFile::Special:
        return QCoreApplication::translate("Media",
                                           "This is a pipe, a device or a socket, not a regular file.");
    }
    return QCoreApplication::translate("Media", "The file cannot be found.");
}
