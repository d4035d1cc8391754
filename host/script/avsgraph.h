#pragma once

#include "script/avspicture.h"

namespace Avs {

/// The description of a PictureGraph that makes this picture from the frames of its file. It goes by the
/// frames' times and never counts them, so it may be fed from anywhere in the file.
QString filterGraph(const Picture& picture);

} // namespace Avs
