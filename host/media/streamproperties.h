#pragma once

#include "media/mediaprobe.h"

#include <QMap>

/// What is known of a stream, as texts: "codec_name", "bitrate" in bits a second, "duration" as
/// hh:mm:ss.mmm and, for sound, "channels" and "sample_rate". A value that is unknown is "N/A".
///
/// kxminfo prints these, and an audio track keeps them under the same names.
KXMMEDIA_EXPORT QMap<QString, QString> streamProperties(const StreamInfo& stream);
