#pragma once

#include "effectdata/effectkeys.h"

#include <QVariantMap>

#include <array>

// An audio track's values: made from what the media-information tool prints, and worded for the user.

/// The properties of a track, in the order shown. The tool's attributes have the same names.
inline constexpr std::array AudioProkey = {AudioKey::CodecName, AudioKey::Channels, AudioKey::SampleRate,
                                           AudioKey::Bitrate, AudioKey::Duration};

/// The attributes of the first audio stream in the tool's XML; empty when there is none.
QMap<QString, QString> getAudioProp(const QString& xml);

/// The values of the track for a file that the user adds.
QVariantMap audioFileTrack(const QString& file, const QMap<QString, QString>& attributes, bool checked);

/// The text of a track's row.
QString audioTrackLabel(const QVariantMap& track);
/// One of AudioProkey as plain text with its unit, or "-" when the track does not tell.
QString audioPropertyText(const QVariantMap& track, const QString& key);
/// Rich text: the kind of track, the path of a file, and the properties.
QString audioTrackToolTip(const QVariantMap& track);
