#pragma once

#include "media/export.h"

#include <QFile>
#include <QString>

#include <memory>

/// What a path names, as far as reading it goes. Only a regular file can be read safely: opening a pipe may
/// wait for ever, and a device may never end.
enum class FileKind { Regular, Missing, UnreadableName, Unreadable, Folder, Special };

/// Whether a message speaks of the file that was asked for, or of one that this file names for reading.
enum class FileRole { Asked, Named };

/// Why a file of that kind is not read, as one plain line; empty for a regular file. A named file that is
/// missing or cannot be read is left to the format that names it, so those two say the same in both roles.
KXMMEDIA_EXPORT QString fileKindProblem(FileKind kind, FileRole role = FileRole::Asked);

/// The one way every file that we read is opened. The kind is judged on the opened file, never on its name,
/// so that nothing can be put in the file's place between the check and the reading; and the opening does
/// not wait, even for a pipe that no one writes to. Null for anything but a regular file, with its kind in
/// kind.
KXMMEDIA_EXPORT std::unique_ptr<QFile> openLocalFile(const QString& path, FileKind* kind = nullptr);

/// Why the path cannot be read, as one plain line; empty for a regular file. For a message shown before
/// the reading, which opens the file again by openLocalFile.
KXMMEDIA_EXPORT QString localFileProblem(const QString& path);
