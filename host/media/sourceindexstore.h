#pragma once

#include "media/sourceindex.h"

#include <QFileInfo>

/// Source indexes kept on disk, one file each in the user's cache folder, so that a film is read once.
/// Each names the file that it indexes by its path, size and time, and carries a version and a check of
/// its own: a stale or damaged one is never used.
namespace SourceIndexStore {

/// The kept index of that file, if one matches it as it is now.
KXMMEDIA_EXPORT std::optional<SourceIndex::Table> load(const QFileInfo& file);
/// Keeps the index whole or not at all, and drops the least recently used ones beyond the total bound.
KXMMEDIA_EXPORT void store(const QFileInfo& file, const SourceIndex::Table& table);
/// Where the kept index of that file lies, whether or not it is there.
KXMMEDIA_EXPORT QString pathOf(const QFileInfo& file);

} // namespace SourceIndexStore
