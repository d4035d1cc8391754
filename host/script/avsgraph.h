#pragma once

#include "media/playbackplan.h"
#include "script/avspicture.h"

namespace Avs {

/// What plays this picture from the frames of its file, or from those at the new rate where the picture
/// changes its rate. Its graph goes by the frames' times and never counts them, so it may be fed from
/// anywhere in the file. For a picture that checkPlayable has passed.
PictureGraph pictureGraph(const Picture& picture, double displayAspectRatio);

} // namespace Avs
