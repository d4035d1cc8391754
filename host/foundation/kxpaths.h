#pragma once

#include "foundation/export.h"

#include <QString>

namespace Kx {

/// A folder that only this user can enter. It outlives the run, as finished scripts lie in it.
KXFC_EXPORT QString tempPath();
KXFC_EXPORT QString picturePath();
KXFC_EXPORT QString musicPath();

} // namespace Kx
