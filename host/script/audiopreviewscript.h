#pragma once

#include "media/playbackplan.h"
#include "script/export.h"

namespace Avs {

/// The script that shows the video's picture as it is, with one of its own audio streams, with
/// another file's sound, or with none.
KXMSCRIPT_EXPORT QString audioPreviewScript(const QString& videoPath,
                                            const std::optional<SoundSource>& sound);

} // namespace Avs
