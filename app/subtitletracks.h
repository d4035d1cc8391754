#pragma once

#include "effectdata/kxeffectmodel.h"

// What the host does to keep an item's subtitle tracks in proportion to its picture.

/// Gives the track of a stream the size and position of an added file, as defaults of its own.
void placeSubtitleStream(KxEffectModel& model, int row, const QSize& picture);

/// From now on a stream's track is marked while its size or position is not the one it came with, which
/// is how the disc-ripping line tells that there is something to restore.
void markEditedSubtitleStreams(KxEffectModel& model);

/// Gives every track a style that was made for another picture, so that it looks the same on its own.
void giveSubtitleStyle(KxEffectModel& model, const QSize& picture, const QVariantMap& style,
                       const QSize& stylePicture);
