#include "app/audiopreview.h"

#include "app/audiochoice.h"
#include "foundation/kxpaths.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "player/kxmediapreviewwidget.h"
#include "script/audiopreviewscript.h"
#include "task/kxmtaskitem.h"

#include <QFile>
#include <QSaveFile>
#include <QUuid>

AudioPreview::AudioPreview(KxEffectEditDialog& dialog, const KxmTaskItem& item)
    : QObject(&dialog)
    , m_player(dialog.findChild<KxMediaPreviewWidget*>())
    , m_videoPath(KxmConvertTaskUtils::decodeUrl(item.url()))
{
    connect(&dialog, &KxEffectEditDialog::resetPalyerForAudioEffect, this,
            [this](const KxEffectModel* data, const QString& scriptFile) {
                if (data)
                    play(data->curPlayData(), scriptFile);
            });

    // The video itself sounds with its first stream.
    const KxEffectModel& stored = *item.data()->effectData();
    const KxEffectItemData* first = stored.getDataItem(EffectType::Audio, 0);
    if (first && !first->data(AudioKey::IsFile).toBool())
        m_sound = soundOfTrack(first->values(), m_videoPath);

    // The audio panel asks for the stored choice too, but is made only seconds after the dialog has opened.
    const QVariantMap track = startingTrack(stored);
    if (soundOfTrack(track, m_videoPath) != m_sound)
        play(track, Kx::tempPath() + '/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".avs");
}

AudioPreview::~AudioPreview()
{
    for (const QString& script : std::as_const(m_writtenScripts))
        QFile::remove(script);
}

void AudioPreview::play(const QVariantMap& track, const QString& scriptFile)
{
    const std::optional<SoundSource> sound = soundOfTrack(track, m_videoPath);
    // Flushed by hand, as commit() takes no notice when the last of the buffer cannot be written.
    QSaveFile file(scriptFile);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(Avs::audioPreviewScript(m_videoPath, sound).toUtf8()) < 0 || !file.flush()
        || !file.commit()) {
        qWarning("kxhost: %s: %s", qUtf8Printable(scriptFile), qUtf8Printable(file.errorString()));
        return;
    }
    m_writtenScripts.insert(scriptFile);

    // Reopening for the same sound would only interrupt it. A script that was written anew is always
    // reopened, though: it was gone for a moment, perhaps just when the player wanted to read it.
    if (sound == m_sound && scriptFile != m_script)
        return;
    m_sound = sound;
    m_script = scriptFile;
    m_player->replaceUrl(scriptFile);
}
