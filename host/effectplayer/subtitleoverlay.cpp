/*
 * Looks up the checked subtitle track at each painting, loads its source if that is not the one
 * loaded, and returns the subtitle for the position as a layer over the picture. The loader's
 * signals decide the kind of track: headerRead makes the text renderer, picturesRead the one for
 * pictures, and new content emits changed so that it gets painted. Until one of the renderers
 * exists, render returns a null pixmap.
 */
#include "effectplayer/subtitleoverlay.h"

#include "effectdata/sourceinfo.h"
#include "effectplayer/fontstyle.h"
#include "task/discstream.h"

#include <QPainter>

using namespace SubtitleKey;

namespace {

constexpr double kFullTransparency = 100;

SubtitleSource sourceOf(const KxEffectItemData& track, const QString& videoFile)
{
    if (track.data(FromFile).toBool())
        return {track.data(Url).toString(), std::nullopt};
    // A track with neither a file nor a stream gives an empty source, for which load starts no
    // loader.
    const QVariant stream = track.data(StreamIndex);
    return stream.isValid() ? SubtitleSource{videoFile, stream.toInt()} : SubtitleSource();
}

QFont fontOf(const KxEffectItemData& track)
{
    // Only the family is taken from the stored font, since size and style have keys of their own.
    // QFont refuses a pixel size of 0 or less, hence the 1.
    QFont font(track.data(FontName).value<QFont>().family());
    font.setPixelSize(std::max(track.data(FontSize).toInt(), 1));
    return withFontStyle(font, track.data(FontStyle).toString());
}

/// Whether a disc's stream keeps the colours of its default style: a text track those of the table, and a
/// track of pictures its own.
bool hasDefaultColors(const KxEffectItemData& track)
{
    return isDiscStream(track) && track.data(UseDefaultFontStyle).toBool();
}

/// None when the track keeps its own.
std::optional<SubtitleStyle> styleOf(const KxEffectItemData& track)
{
    // A disc's stream always takes the user's height and transparency; only its colours are a choice.
    if (!isDiscStream(track) && !track.data(UseCustomStyle).toBool())
        return std::nullopt;
    const auto color = [&](const char* key) {
        return (hasDefaultColors(track) ? KxEffectModel::defaultValue(key, EffectType::Subtitle)
                                        : track.data(key))
            .value<QColor>();
    };
    // A transparency of 25 gives an opacity of 0.75.
    return SubtitleStyle{.font = fontOf(track),
                         .color = color(FontColor),
                         .strokeColor = color(FrameColor),
                         .strokeWidth = track.data(FrameSize).toInt(),
                         .lineSpacing = track.data(LineMargin).toInt(),
                         .bottom = track.data(VPosition).toInt(),
                         .opacity = 1 - track.data(Transparency).toInt() / kFullTransparency};
}

/// A picture has no font: only its colours, height and transparency can be the user's.
std::optional<PictureStyle> pictureStyleOf(const KxEffectItemData& track)
{
    // styleOf decides for both kinds of track whether the user's style applies; font, stroke width
    // and line spacing are dropped here.
    const std::optional<SubtitleStyle> style = styleOf(track);
    if (!style)
        return std::nullopt;
    return PictureStyle{.colors = hasDefaultColors(track)
                                      ? std::nullopt
                                      : std::optional(PictureColors{style->color, style->strokeColor}),
                        .bottom = style->bottom,
                        .opacity = style->opacity};
}

} // namespace

void SubtitleOverlay::setItem(KxEffectModel* /*model*/, const QVariantMap& sourceInfo)
{
    m_videoFile = sourceInfo.value(SourceKey::Path).toString();
    // Forgetting the source makes the next render load again, even if the new item's track has an
    // equal source.
    load({});
}

void SubtitleOverlay::load(const SubtitleSource& source)
{
    // Noted even when there is nothing to load, because render compares against it and would
    // otherwise call load at every painting.
    m_source = source;
    m_loader.reset();
    m_renderer.reset();
    m_pictures.reset();
    if (source.file.isEmpty())
        return;
    m_loader = std::make_unique<SubtitleLoader>(source);
    connect(m_loader.get(), &SubtitleLoader::headerRead, this,
            [this](const QByteArray& header, const QList<AttachedFont>& fonts) {
                m_renderer = std::make_unique<SubtitleRenderer>(header, fonts);
            });
    // Needs headerRead to have come first, as m_renderer is used without a test.
    connect(m_loader.get(), &SubtitleLoader::cuesRead, this, [this](const QList<SubtitleCue>& cues) {
        m_renderer->addCues(cues);
        emit changed();
    });
    connect(m_loader.get(), &SubtitleLoader::picturesRead, this,
            [this](const QList<SubtitlePicture>& pictures) {
                if (!m_pictures)
                    m_pictures = std::make_unique<PictureRenderer>();
                m_pictures->addPictures(pictures);
                emit changed();
            });
    // Without a header, as for a track of pictures, there is no m_renderer to finish.
    connect(m_loader.get(), &SubtitleLoader::trackRead, this, [this] {
        if (m_renderer)
            m_renderer->endCues();
    });
}

QPixmap SubtitleOverlay::render(const OverlayRequest& request)
{
    const int row =
        request.model.getItemIndexByKeyValue(EffectType::Subtitle, ItemKey::CheckState, int(Qt::Checked));
    if (row == -1)
        return {};
    const KxEffectItemData& track = *request.model.getDataItem(EffectType::Subtitle, row);
    // load drops both renderers, so a new source shows nothing in this painting; the loader's
    // signals ask for the next.
    if (const SubtitleSource source = sourceOf(track, m_videoFile); source != m_source)
        load(source);
    if (m_pictures) {
        return layerWith(m_pictures->render(request.position, request.sourceSize, request.pixelSize,
                                            pictureStyleOf(track)),
                         request.pixelSize);
    }
    if (!m_renderer)
        return {};
    return layerWith(
        m_renderer->render(request.position, request.sourceSize, request.pixelSize, styleOf(track)),
        request.pixelSize);
}

QPixmap SubtitleOverlay::layerWith(const SubtitleImage& subtitle, const QSize& size)
{
    // Leaves m_shown and the layer as they are, so that a subtitle that returns after a gap need
    // not be drawn again.
    if (subtitle.image.isNull())
        return {};
    // Two images that share their data compare equal at once.
    if (subtitle != m_shown || size != m_layer.size()) {
        m_shown = subtitle;
        m_layer = QPixmap(size);
        m_layer.fill(Qt::transparent);
        QPainter painter(&m_layer);
        painter.setOpacity(subtitle.opacity);
        painter.drawImage(subtitle.position, subtitle.image);
    }
    return m_layer;
}
