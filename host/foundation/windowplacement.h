#pragma once

#include "foundation/export.h"

#include <QMargins>
#include <QRect>

/// Where a window opens: at the size it asks for, or as much of it as fits with its frame in the area, and
/// with the frame in the middle of the area. A minimum larger than the area holds all the same, with the
/// title bar at the area's top left, where it can still be reached. The result is the window's own
/// geometry, inside the frame.
KXFC_EXPORT QRect openingGeometry(const QSize& wanted, const QSize& minimum, const QMargins& frame,
                                  const QRect& area);
