/*
 * Opens a path for reading and classifies what it names, then turns the classification into a
 * translated line. openLocalFile does the system calls: a failed open is judged by its errno, a
 * successful one by fstat on the descriptor. localFileProblem runs the same opening only for its
 * verdict and passes that to fileKindProblem.
 */
#include "media/localfile.h"

#include <QCoreApplication>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes the errno of a failed open. Codes without a case of their own, such as EACCES for a file
// without read permission, come out as Unreadable.
FileKind kindOfFailedOpening(const QString& path, int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        // Bytes that are no UTF-8 arrive here as replacement characters, and so name no file at all.
        return path.contains(QChar::ReplacementCharacter) ? FileKind::UnreadableName : FileKind::Missing;
    case ENXIO: // A socket, or a device without its driver.
    case ENODEV:
        return FileKind::Special;
    case EISDIR:
        return FileKind::Folder;
    default:
        return FileKind::Unreadable;
    }
}

FileKind kindOf(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return FileKind::Regular;
    return S_ISDIR(status.st_mode) ? FileKind::Folder : FileKind::Special;
}

} // namespace

QString fileKindProblem(FileKind kind, FileRole role)
{
    const bool named = role == FileRole::Named;
    // There is no default, so a compiler that checks switches over enums can point out a kind
    // added without a message. Unreadable leaves the switch for the general line at the end.
    switch (kind) {
    case FileKind::Regular:
        return {};
    case FileKind::Missing:
        return QCoreApplication::translate("Media", "The file cannot be found.");
    case FileKind::UnreadableName:
        return named ? QCoreApplication::translate("Media",
                                                   "The file refers to another whose name cannot be read.")
                     : QCoreApplication::translate("Media",
                                                   "The file's name holds characters that cannot be read.");
    case FileKind::Unreadable:
        break;
    case FileKind::Folder:
        return named ? QCoreApplication::translate("Media", "The file refers to a folder.")
                     : QCoreApplication::translate("Media", "This is a folder, not a file.");
    case FileKind::Special:
        return named ? QCoreApplication::translate(
                   "Media", "The file refers to a pipe, a device or a socket, not to a regular file.")
                     : QCoreApplication::translate(
                         "Media", "This is a pipe, a device or a socket, not a regular file.");
    }
    return QCoreApplication::translate("Media", "The file cannot be read.");
}

std::unique_ptr<QFile> openLocalFile(const QString& path, FileKind* kind)
{
    // Records the kind if the caller asked for it and yields the null result, so that each failing
    // path reports both in one statement.
    const auto refuse = [kind](FileKind found) {
        if (kind)
            *kind = found;
        return nullptr;
    };
    if (path.isEmpty())
        return refuse(FileKind::Missing);

    // Without O_NONBLOCK, opening a pipe waits for a writer. On a regular file the flag changes nothing.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return refuse(kindOfFailedOpening(path, errno));
    struct stat status = {};
    // When fstat itself fails nothing is known of the file, and it counts as Unreadable. Until the
    // QFile below takes the descriptor over, each early return has to close it.
    const FileKind found = ::fstat(descriptor, &status) == 0 ? kindOf(status) : FileKind::Unreadable;
    if (found != FileKind::Regular) {
        ::close(descriptor);
        return refuse(found);
    }

    auto file = std::make_unique<QFile>();
    // AutoCloseHandle passes the descriptor to the QFile, which closes it when destroyed. If this
    // opening fails, the descriptor is still ours to close. Unbuffered means that reads go to the
    // descriptor without a buffer of QFile's own.
    if (!file->open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refuse(FileKind::Unreadable);
    }
    if (kind)
        *kind = FileKind::Regular;
    return file;
}

QString localFileProblem(const QString& path)
{
    FileKind kind = FileKind::Regular;
    // The returned file is dropped at once, which closes it; only the kind is kept.
    openLocalFile(path, &kind);
    return fileKindProblem(kind);
}
