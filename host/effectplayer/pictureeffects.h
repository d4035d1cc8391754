#pragma once

#include <QRect>
#include <QStringList>

class KxEffectModel;

// What the model's crop, colour and video effects mean for a picture. A type that is switched off means
// nothing.

/// The filters that turn, flip, colour and alter a frame of that size, which is even, in this order.
QStringList effectFilters(const KxEffectModel& model, const QSize& frameSize);

/// The part of the turned and flipped frame that cropping keeps, in source pixels.
QRect keptArea(const KxEffectModel& model, const QSize& sourceSize);
