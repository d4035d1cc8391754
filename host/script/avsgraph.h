#pragma once

#include "media/playbackplan.h"
#include "script/avspicture.h"

namespace Avs {

/// The description of a PictureGraph that makes this picture from the frames of its file, or from those at
/// the new rate where the picture changes its rate. It goes by the frames' times and never counts them, so
/// it may be fed from anywhere in the file. For a picture that checkPlayable has passed.
QString filterGraph(const Picture& picture);

/// What each frame of the file passes alone before the rate change or the graph; empty for nothing.
QString sourceFilters(const Picture& picture);
/// Where the picture changes the rate of its source's frames.
std::optional<RateChange> sourceRateChange(const Picture& picture);
/// Where the graph ends in the pictures that a mix of their channels makes the shown frames of.
std::optional<std::array<PictureGraph::Plane, 3>> mixedPlanes(const Picture& picture);
/// What each frame that leaves the graph passes alone; empty for nothing.
QString shownFilters(const Picture& picture);

} // namespace Avs
