#pragma once

#include "media/playbackplan.h"
#include "script/export.h"

namespace Avs {

/// Whether the file is a script, by its name.
KXMSCRIPT_EXPORT bool isScript(const QString& path);

/// What a player is to do to show what the script file says. It stands in for an AviSynth engine, and knows
/// only the part of the language that our own scripts use. It looks into the media files that the script
/// names, and reads the frames of its source once, giving up while cancelled is true. When the script
/// cannot be played, error gets one plain line.
KXMSCRIPT_EXPORT std::optional<PlaybackPlan> readScript(const QString& path, QString* error = nullptr,
                                                        const std::atomic_bool* cancelled = nullptr);

} // namespace Avs
