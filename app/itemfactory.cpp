/*
 * Probes files and turns a usable video into a conversion item, whose effect model starts with the
 * picture size, a row for each audio and subtitle stream, and a PreviewCellInfo. That last value
 * lies under EffectKey::AvsInfo in the Effect type, and sourceInfoOf() reads name, path and aspect
 * ratio back from there, so writer and reader must agree on the key and the type.
 */
#include "app/itemfactory.h"

#include "app/audiochoice.h"
#include "app/subtitletracks.h"
#include "effectdata/sourceinfo.h"
#include "media/streamproperties.h"
#include "player/previewcellinfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

/// The first track of a kind is the chosen one.
void addTrack(KxEffectModel& model, const QString& type, QVariantMap track)
{
    // Counted before the row is added: the first call for a type finds 0 and sets both states, the
    // second finds 1 and clears them.
    const bool first = model.childCount(type) == 0;
    track.insert(ItemKey::CheckState, first);
    track.insert(ItemKey::SelectState, first);
    model.addDataItem(type, track);
}

void addAudioTracks(KxmTaskItemData& data, const MediaInfo& media)
{
    for (const StreamInfo& stream : media.streamsOf(StreamInfo::Kind::Audio)) {
        QVariantMap track{{AudioKey::IsFile, false},
                          {AudioKey::TrackId, stream.index},
                          {AudioKey::DisplayName, stream.title}};
        const QMap<QString, QString> properties = streamProperties(stream);
        // A property whose key is already in the track replaces the value set above.
        for (const auto& [key, value] : properties.asKeyValueRange())
            track.insert(key, value);
        addTrack(*data.effectData(), EffectType::Audio, track);
    }
    // Needs the rows in place. For streams 1 and 2 the result is 1, as the first row is checked;
    // without sound it is -1.
    data.setAudioIndex(chosenAudioStream(*data.effectData()));
}

// An untitled second stream in "eng" becomes "Subtitle 2 (eng)". The code "und" stands for an
// undetermined language and is left out.
QString subtitleName(const StreamInfo& stream, int number)
{
    const QString name = stream.title.isEmpty()
                             ? QCoreApplication::translate("kxhost", "Subtitle %1").arg(number)
                             : stream.title;
    const bool hasLanguage = !stream.language.isEmpty() && stream.language != "und";
    // One arg() call fills both places in a single pass, so a title that itself contains "%2" is
    // left as it is.
    return hasLanguage ? QString("%1 (%2)").arg(name, stream.language) : name;
}

void addSubtitleTracks(KxmTaskItemData& data, const MediaInfo& media)
{
    KxEffectModel& model = *data.effectData();
    for (const StreamInfo& stream : media.streamsOf(StreamInfo::Kind::Subtitle)) {
        // The count before adding is the index of the new row, which placeSubtitleStream() needs
        // once the row is there; the name counts from 1.
        const int row = model.childCount(EffectType::Subtitle);
        addTrack(model, EffectType::Subtitle,
                 {{SubtitleKey::FromFile, false},
                  {SubtitleKey::StreamIndex, stream.index},
                  {SubtitleKey::CodecName, stream.codecName},
                  {SubtitleKey::DisplayName, subtitleName(stream, row + 1)}});
        placeSubtitleStream(model, row, displaySize(media.videoSize, media.displayAspectRatio));
    }
}

} // namespace

// The first check that fails decides the message. The pointer is written to without a test, so it
// must not be null.
std::optional<VideoFile> probeVideo(const QString& path, QString* error)
{
    const std::optional<MediaInfo> media = probeMedia(path, error);
    if (!media)
        return std::nullopt;
    if (!media->hasVideo()) {
        *error = QCoreApplication::translate("kxhost", "The file holds no video.");
        return std::nullopt;
    }
    if (isStillPicture(path)) {
        *error = QCoreApplication::translate("kxhost", "This is a still picture, not a video.");
        return std::nullopt;
    }
    return VideoFile{QFileInfo(path).absoluteFilePath(), *media};
}

// The movie is passed on as the item's parent, by which ItemList tells the items of one folder.
std::unique_ptr<KxmTaskItem> makeItem(const VideoFile& video, KxmTaskItem* movie)
{
    auto item = std::make_unique<KxmTaskItem>(KxmConvertTaskUtils::encodeUrl(video.path), movie);
    item->setCurFrameRate(video.media.frameRate);

    KxmTaskItemData& data = *item->data();
    data.setVideoSize(video.media.videoSize);
    data.effectData()->setPictureSize(displaySize(video.media.videoSize, video.media.displayAspectRatio));
    addAudioTracks(data, video.media);
    addSubtitleTracks(data, video.media);

    PreviewCellInfo preview;
    preview.url = video.path;
    preview.displayName = QFileInfo(video.path).fileName();
    preview.duration = video.media.duration.count();
    preview.displayAspectRatio = video.media.displayAspectRatio;
    // Until this is set, sourceInfoOf() finds a default-constructed preview, with no name or path.
    data.effectData()->setData(EffectKey::AvsInfo, QVariant::fromValue(preview), EffectType::Effect,
                               kTypeItem);
    return item;
}

QVariantMap sourceInfoOf(const KxmTaskItem& item)
{
    const KxmTaskItemData& data = *item.data();
    const auto preview =
        data.effectData()->data(EffectKey::AvsInfo, EffectType::Effect, kTypeItem).value<PreviewCellInfo>();
    return {{SourceKey::Width, data.videoSize().width()},
            {SourceKey::Height, data.videoSize().height()},
            {SourceKey::AspectRatio, preview.displayAspectRatio},
            {SourceKey::DisplayName, preview.displayName},
            {SourceKey::Path, preview.url}};
}
