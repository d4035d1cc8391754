#pragma once

#include "media/framerate.h"

namespace Avs {

/// The exact rate that the engine takes a rate written as a decimal for. It holds the number in single
/// precision, and makes of it a multiple of 30000/1001 or of 24000/1001 that is the same there, or else the
/// fraction of smallest terms that is. Invalid for a number that is not positive, or so small or large
/// that no frames could be shown at that rate.
FrameRate rateOfDecimal(double number);

} // namespace Avs
