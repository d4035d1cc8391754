/*
 * Builds a short script line by line: the video's picture, then, when a sound is given, its
 * stream, looped if asked, dubbed onto that picture.
 */
#include "script/audiopreviewscript.h"

#include "script/avsquote.h"

QString Avs::audioPreviewScript(const QString& videoPath, const std::optional<SoundSource>& sound)
{
    QString script = QString("video = FFVideoSource(%1)\n").arg(quotedPath(videoPath));
    if (!sound)
        return script + "return video\n";

    script += QString("sound = FFAudioSource(%1, track=%2)\n")
                  .arg(quotedPath(sound->file), QString::number(sound->stream));
    if (sound->looped)
        script += "sound = sound.Loop()\n";
    return script + "return AudioDub(video, sound)\n";
}
