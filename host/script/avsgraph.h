#pragma once

#include "media/playbackplan.h"
#include "script/avspicture.h"

namespace Avs {

/// The description of a PictureGraph that makes this picture from the frames of its file, or from those at
/// the new rate where the picture changes its rate. It goes by the frames' times and never counts them, so
/// it may be fed from anywhere in the file. For a picture that checkPlayable has passed.
QString filterGraph(const Picture& picture);

/// How the frames of the file become those that the graph begins with, where the picture changes its rate.
std::optional<PictureGraph::SourceRateChange> sourceRateChange(const Picture& picture);

} // namespace Avs
