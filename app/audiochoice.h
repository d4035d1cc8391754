#pragma once

#include "effectdata/kxeffectmodel.h"
#include "media/playbackplan.h"

/// Where the sound of an audio track with these values comes from; nothing for no track.
std::optional<SoundSource> soundOfTrack(const QVariantMap& track, const QString& videoPath);

/// The values of the track that the audio panel starts on: the first that is checked, or else the first.
/// Empty when there are no tracks.
QVariantMap startingTrack(const KxEffectModel& model);

/// The first of the source's own streams that is checked, as a StreamInfo::index, or -1. While the audio
/// effect is switched off no choice holds, and it is the first stream.
int chosenAudioStream(const KxEffectModel& model);
