#pragma once

#include "framework/base/export.h"

#include <QUuid>

inline constexpr char kScriptExtension[] = ".avs";
inline constexpr char kIndexExtension[] = ".ffindex";

/// A path in that folder that no other file has: a random UUID, then the extension with its dot.
QString uniqueFileName(const QString& dir, const QString& extension, QUuid::StringFormat format);
/// The same, with the UUID in braces.
KXEFFECTEDIT_EXPORT QString makeUniqueFileName(const QString& dir, const QString& extension);

/// Replaces the file as a whole. A failure is logged, and leaves the file as it was.
bool writeScriptFile(const QString& path, const QString& script);
