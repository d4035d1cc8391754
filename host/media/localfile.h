#pragma once

#include "media/export.h"

#include <QString>

/// What a path names, as far as reading it as media goes. Only a regular file can be read without the
/// risk of waiting for ever, as a pipe or a device may.
enum class LocalFile { Regular, Missing, UnreadableName, Folder, Special };

/// Follows links. A name that the system's encoding could not turn into text is told apart from one that
/// is simply not there, since both are missing by the time they reach us.
KXMMEDIA_EXPORT LocalFile localFileKind(const QString& path);

/// Why the path cannot be read as a media file, as one plain line; empty for a regular file.
KXMMEDIA_EXPORT QString localFileProblem(const QString& path);
