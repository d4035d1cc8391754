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

/// Where a window opens that takes over the geometry it was last shown with, which may have been on a
/// larger screen or at a smaller scale: as large as it was but no larger than the area, where it was but
/// moved as far as its whole frame needs to lie in the area.
KXFC_EXPORT QRect restoredGeometry(const QRect& saved, const QSize& minimum, const QMargins& frame,
                                   const QRect& area);
