#pragma once

#include "script/export.h"

#include <QString>

namespace Avs {

/// The script expression whose value is this path, quotes included.
KXMSCRIPT_EXPORT QString quotedPath(const QString& path);

} // namespace Avs
