#pragma once

#include "subtitle/boundslog.h"

#include <ass/ass.h>

/// Keeps what a script asks libass to lay out and rasterise within what a real subtitle needs. libass
/// draws a glyph, a stroke or a drawing whole, however far it reaches beyond the picture, so one number in
/// a style or a tag can cost seconds and gigabytes at every frame. Values that no real subtitle reaches are
/// brought to the bound, with one log entry for each track; all others are left as they are, to the byte.
namespace ScriptBounds {

/// The styles of a track whose header has just been read, logged unless they were bounded and logged before.
void boundStyles(ASS_Track& track, bool logged = true);

/// What tells of the events bounded in one track.
BoundsLog boundedEvents();

/// An event that has just been added to the track, after its styles were bounded. The result is how much
/// of the picture its words may cover, in pictures: the weight of the event among those on show with it.
double boundEvent(const ASS_Track& track, ASS_Event& event, BoundsLog& log);

} // namespace ScriptBounds
