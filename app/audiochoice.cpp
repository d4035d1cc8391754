/*
 * Reads the audio rows of an effect model and answers which sound they stand for, without changing
 * the model.
 */
#include "app/audiochoice.h"

using EffectType::Audio;

std::optional<SoundSource> soundOfTrack(const QVariantMap& track, const QString& videoPath)
{
    if (track.isEmpty())
        return std::nullopt;
    if (track.value(AudioKey::IsFile).toBool()) {
        return SoundSource{.file = track.value(AudioKey::Url).toString(),
                           .looped = track.value(AudioKey::PlayLoop).toBool()};
    }
    return SoundSource{.file = videoPath, .stream = track.value(AudioKey::TrackId).toInt()};
}

QVariantMap startingTrack(const KxEffectModel& model)
{
    const int checked = model.getItemIndexByKeyValue(Audio, ItemKey::CheckState, true);
    // No checked row gives a negative index, which becomes row 0; where that row is missing as
    // well, the map stays empty.
    const KxEffectItemData* track = model.getDataItem(Audio, std::max(checked, 0));
    return track ? track->values() : QVariantMap();
}

int chosenAudioStream(const KxEffectModel& model)
{
    const bool switchedOn = model.isChecked(Audio, kTypeItem);
    for (int row = 0; row < model.childCount(Audio); ++row) {
        const KxEffectItemData& track = *model.getDataItem(Audio, row);
        // Rows from files are passed over: with a checked file row and an unchecked stream 1, the
        // result is -1 while the effect is on and 1 while it is off.
        if (!track.data(AudioKey::IsFile).toBool() && (track.isChecked() || !switchedOn))
            return track.data(AudioKey::TrackId).toInt();
    }
    return -1;
}
