#pragma once

#include <ass/ass.h>

/// Keeps what a script asks libass to lay out and rasterise within what a real subtitle needs. libass
/// draws a glyph, a stroke or a drawing whole, however far it reaches beyond the picture, so one number in
/// a style or a tag can cost seconds and gigabytes at every frame. Values that no real subtitle reaches are
/// brought to the bound, with a log line; all others are left as they are, to the byte.
namespace ScriptBounds {

/// The styles of a track whose header has just been read.
void boundStyles(ASS_Track& track);

/// An event that has just been added to the track, after its styles were bounded. The result is how much
/// of the picture its words may cover, in pictures: the weight of the event among those on show with it.
double boundEvent(const ASS_Track& track, ASS_Event& event);

} // namespace ScriptBounds
