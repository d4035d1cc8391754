#pragma once

#include "script/avsvalue.h"

#include <functional>

namespace Avs {

struct MediaFile
{
    QString path; ///< Absolute.
    MediaInfo info;
    const std::atomic_bool* cancelled = nullptr; ///< For reading the file's frames.
};

/// Tells what the file that a script names holds. Throws Error.
using FileOpener = std::function<MediaFile(const QString& name)>;

struct Argument
{
    QString name; ///< Empty for one that is given by position.
    Value value;
};

/// Calls one of the functions that our scripts use; names ignore case. Throws Error.
Value callFunction(const QString& name, const std::vector<Argument>& arguments, const FileOpener& openFile);

} // namespace Avs
