#pragma once

#include "effectdata/kxeffectmodel.h"
#include "media/playbackplan.h"

#include <QSet>

class KxEffectEditDialog;
class KxMediaPreviewWidget;
class KxmTaskItem;

/// Has the preview of an effect dialog play the current audio track: it writes a script that joins the
/// item's picture with that sound, and puts it in the video's place.
class AudioPreview : public QObject
{
public:
    /// Becomes a child of the dialog, which must have been given the item already.
    AudioPreview(KxEffectEditDialog& dialog, const KxmTaskItem& item);
    /// Removes the scripts.
    ~AudioPreview() override;

private:
    void play(const QVariantMap& track, const QString& scriptFile);

    KxMediaPreviewWidget* const m_player;
    const QString m_videoPath;
    std::optional<SoundSource> m_sound; ///< What the player was last given,
    QString m_script;                   ///< and in which script; empty while it has the video itself.
    QSet<QString> m_writtenScripts;
};
