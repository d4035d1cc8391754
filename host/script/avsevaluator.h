#pragma once

#include "script/avsfunctions.h"
#include "script/avsparser.h"

namespace Avs {

/// Runs a script. The clip that it returns has a picture that can be played. Throws Error.
Clip evaluate(const Program& program, const FileOpener& openFile);

} // namespace Avs
