#pragma once

#include <QList>
#include <QPointF>

/// The slope of the straight line that fits the points best, by least squares: how much y grows for each
/// step of x. A few readings of memory, which the allocator gives back in steps, tell it better than the
/// difference of two.
double slope(const QList<QPointF>& points);
