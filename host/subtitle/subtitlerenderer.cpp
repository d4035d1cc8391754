#include "subtitle/subtitlerenderer.h"

#include "foundation/kxlog.h"
#include "media/ffmpeg.h"
#include "subtitle/scriptbounds.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <ass/ass.h>

#include <span>

namespace {

using Library = std::unique_ptr<ASS_Library, Av::Releaser<ass_library_done>>;
using Renderer = std::unique_ptr<ASS_Renderer, Av::Releaser<ass_renderer_done>>;
using Track = std::unique_ptr<ASS_Track, Av::Releaser<ass_free_track>>;

constexpr char kLogSource[] = "subtitlerenderer";
constexpr char kFallbackFamily[] = "sans-serif";
constexpr char kLineBreak[] = R"(\N)";
constexpr int kStrokeAroundText = 1; // A BorderStyle; the other is a box behind it.
constexpr double kSideMargin = 0.02; // Of the picture's width.

// libass lays out every cue on show at every frame, so what one moment shows is bounded as well as each
// cue: by far more than a screen of karaoke or of typesetting holds, and by what libass draws within a
// frame at most.
constexpr qsizetype kMostCuesOnShow = 1024;
constexpr qsizetype kMostBytesOnShow = 32 * 1024;
constexpr double kMostPicturesOnShow = 16; // Of words, in cover of the picture.

// libass keeps a colour as red, green, blue and transparency, from the highest byte down.
uint32_t toAss(const QColor& color)
{
    return color.rgb() << 8 | (255 - color.alpha());
}

QColor fromAss(uint32_t color)
{
    return QColor::fromRgba(color >> 8 | ~color << 24);
}

/// An event's words without its drawings, and without the tags that would overrule the user's style.
/// Italics stay, as they tell who is speaking.
QString wordsOf(const ASS_Event& event)
{
    static const QRegularExpression drawing(R"(\{[^}]*\\p[1-9][^}]*\}.*?(?=\{[^}]*\\p0|$))");
    static const QRegularExpression italicsEnd(R"(\{\\i0\})");
    static const QRegularExpression otherTags(R"(\{(?!\\i1\}|\\r\})[^}]*\})");
    return QString::fromUtf8(event.Text).remove(drawing).replace(italicsEnd, R"({\r})").remove(otherTags);
}

QString wordsOf(const ASS_Track& track, const QList<int>& shown)
{
    QStringList lines;
    for (const int index : shown)
        lines << wordsOf(track.events[index]);
    lines.removeAll(QString());
    lines.removeDuplicates(); // Scripts lay one text over itself to make it glow.
    return lines.join(QString(R"({\r})") + kLineBreak);
}

/// A track that shows the words at time 0, standing on the picture's lower edge.
Track styledTrack(ASS_Library* library, const QString& words, const SubtitleStyle& style,
                  const QSize& picture)
{
    Track track(ass_new_track(library));
    track->PlayResX = picture.width();
    track->PlayResY = picture.height();
    track->ScaledBorderAndShadow = true;
    track->Kerning = true;

    // The track frees these texts.
    const int styleId = ass_alloc_style(track.get());
    ASS_Style& look = track->styles[styleId];
    look.Name = strdup("User");
    look.FontName = strdup(QFontInfo(style.font).family().toUtf8());
    look.FontSize = QFontMetricsF(style.font).height(); // libass sizes a font by its line, not its em.
    look.Bold = style.font.bold();
    look.Italic = style.font.italic();
    look.PrimaryColour = toAss(style.color);
    look.OutlineColour = toAss(style.strokeColor);
    look.BorderStyle = kStrokeAroundText;
    look.Outline = style.strokeWidth;
    look.ScaleX = look.ScaleY = 1;
    look.Alignment = VALIGN_SUB | HALIGN_CENTER;
    look.MarginL = look.MarginR = qRound(picture.width() * kSideMargin);

    const int eventId = ass_alloc_event(track.get());
    ASS_Event& event = track->events[eventId];
    event.Duration = 1;
    event.Style = styleId;
    event.Text = strdup(words.toUtf8());
    return track;
}

QRect areaOf(const ASS_Image& layer)
{
    return {layer.dst_x, layer.dst_y, layer.w, layer.h};
}

/// libass gives a mask and a colour for each shadow, stroke and fill, from the back to the front.
SubtitleImage compose(const ASS_Image* layers)
{
    QRect bounds;
    for (const ASS_Image* layer = layers; layer; layer = layer->next)
        bounds |= areaOf(*layer);
    if (bounds.isEmpty())
        return {};

    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const ASS_Image* layer = layers; layer; layer = layer->next) {
        if (areaOf(*layer).isEmpty())
            continue;
        const QImage mask(layer->bitmap, layer->w, layer->h, layer->stride, QImage::Format_Alpha8);
        QImage tinted = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tinter(&tinted);
        tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tinter.fillRect(tinted.rect(), fromAss(layer->color));
        tinter.end();
        painter.drawImage(areaOf(*layer).topLeft() - bounds.topLeft(), tinted);
    }
    painter.end();
    return {image, bounds.topLeft()};
}

/// A track with the header's styles, bounded, and no events.
Track trackOf(ASS_Library* library, const QByteArray& header, bool logged = true)
{
    Track track(ass_new_track(library));
    ass_set_check_readorder(track.get(), false); // No cue is read twice.
    ass_process_codec_private(track.get(), QByteArray(header).data(), int(header.size()));
    ScriptBounds::boundStyles(*track, logged);
    return track;
}

char* copyOf(const char* text)
{
    return text ? strdup(text) : nullptr;
}

/// Gives the crowd the events that are shown of the track; the crowd frees its copies.
void copyEvents(const ASS_Track& track, const QList<int>& shown, ASS_Track& crowd)
{
    ass_flush_events(&crowd);
    for (const int index : shown) {
        const ASS_Event& event = track.events[index];
        const int id = ass_alloc_event(&crowd); // It may move the events.
        ASS_Event& copy = crowd.events[id];
        copy.Start = event.Start;
        copy.Duration = event.Duration;
        copy.ReadOrder = event.ReadOrder;
        copy.Layer = event.Layer;
        copy.Style = event.Style;
        copy.Name = copyOf(event.Name);
        copy.MarginL = event.MarginL;
        copy.MarginR = event.MarginR;
        copy.MarginV = event.MarginV;
        copy.Effect = copyOf(event.Effect);
        copy.Text = copyOf(event.Text);
    }
}

SubtitleRenderer::Handed handedOf(const ASS_Track& track, long long time)
{
    SubtitleRenderer::Handed handed;
    for (const ASS_Event& event : std::span(track.events, track.n_events)) {
        if (time >= event.Start && time - event.Start < event.Duration)
            handed.texts << event.Text;
    }
    for (const ASS_Style& style : std::span(track.styles, track.n_styles))
        handed.styleSizes << QList<double>{style.FontSize, style.ScaleX, style.ScaleY, style.Outline};
    return handed;
}

} // namespace

struct SubtitleRenderer::Ass
{
    Library library;
    Renderer renderer;
    QByteArray header;
    Track track;
    QList<double> cover; ///< Of each event's words, in pictures.
    Track crowd;         ///< What is drawn of a moment with more cues than can be drawn; null until one.
    QList<int> crowded;  ///< The events in the crowd.
    BoundsLog boundedEvents = ScriptBounds::boundedEvents();
    bool crowdLogged = false; ///< Only the track's first crowded moment is told.

    struct Shown
    {
        QList<int> events;
        bool all = true;
    };
    /// The events on show at that time, as far as they can be drawn.
    Shown shownAt(long long time);
    /// A track of only those events.
    ASS_Track* crowdOf(const QList<int>& events);
};

SubtitleRenderer::Ass::Shown SubtitleRenderer::Ass::shownAt(long long time)
{
    QList<int> shown;
    qsizetype bytes = 0;
    double pictures = 0;
    qsizetype onShow = 0;
    for (int index = 0; index < track->n_events; ++index) {
        const ASS_Event& event = track->events[index];
        if (time < event.Start || time - event.Start >= event.Duration)
            continue;
        ++onShow;
        bytes += event.Text ? qsizetype(strlen(event.Text)) : 0;
        pictures += cover[index];
        if (shown.size() < kMostCuesOnShow && bytes <= kMostBytesOnShow && pictures <= kMostPicturesOnShow)
            shown << index;
    }
    if (shown.size() == onShow)
        return {shown};
    if (!std::exchange(crowdLogged, true)) {
        KX_LOG(kLogSource, QString("At %1 ms %2 cues are on show, with %3 bytes; the first %4 are drawn")
                               .arg(time)
                               .arg(onShow)
                               .arg(bytes)
                               .arg(shown.size()));
    }
    return {shown, false};
}

ASS_Track* SubtitleRenderer::Ass::crowdOf(const QList<int>& events)
{
    if (!crowd)
        crowd = trackOf(library.get(), header, false); // Its styles are the track's, told already.
    if (events != std::exchange(crowded, events))
        copyEvents(*track, events, *crowd);
    return crowd.get();
}

SubtitleRenderer::SubtitleRenderer(const QByteArray& header, const QList<AttachedFont>& fonts)
    : m_ass(std::make_unique<Ass>())
{
    m_ass->library.reset(ass_library_init());
    ASS_Library* library = m_ass->library.get();
    // It would report each choice of a font on standard error.
    ass_set_message_cb(
        library, [](int, const char*, va_list, void*) {}, nullptr);
    // libass copies them, and finds them when the fonts are set.
    for (const AttachedFont& font : fonts)
        ass_add_font(library, font.name.constData(), font.data.constData(), int(font.data.size()));

    m_ass->renderer.reset(ass_renderer_init(library));
    ass_set_fonts(m_ass->renderer.get(), nullptr, kFallbackFamily, ASS_FONTPROVIDER_AUTODETECT, nullptr,
                  true);

    m_ass->header = header;
    m_ass->track = trackOf(library, header);
}

SubtitleRenderer::~SubtitleRenderer() = default;

void SubtitleRenderer::addCues(const QList<SubtitleCue>& cues)
{
    ASS_Track& track = *m_ass->track;
    for (SubtitleCue cue : cues) {
        ass_process_chunk(&track, cue.event.data(), int(cue.event.size()), cue.start.count(),
                          cue.duration.count());
        while (m_ass->cover.size() < track.n_events)
            m_ass->cover << ScriptBounds::boundEvent(track, track.events[m_ass->cover.size()],
                                                     m_ass->boundedEvents);
    }
}

void SubtitleRenderer::endCues()
{
    m_ass->boundedEvents.write();
}

SubtitleImage SubtitleRenderer::render(std::chrono::milliseconds time, const QSize& picture,
                                       const QSize& frame, const std::optional<SubtitleStyle>& style)
{
    if (picture.isEmpty() || frame.isEmpty())
        return {};
    const double scale = double(frame.height()) / picture.height();
    ASS_Renderer* renderer = m_ass->renderer.get();
    ass_set_storage_size(renderer, picture.width(), picture.height());
    ass_set_frame_size(renderer, frame.width(), frame.height());
    ass_set_line_spacing(renderer, style ? style->lineSpacing * scale : 0);

    const auto draw = [&](ASS_Track* track, long long now) {
        int changed = 0;
        const ASS_Image* layers = ass_render_frame(renderer, track, now, &changed);
        m_handed = handedOf(*track, now);
        if (changed || !layers)
            m_drawn = compose(layers);
        return m_drawn;
    };
    const Ass::Shown shown = m_ass->shownAt(time.count());
    if (!style)
        return draw(shown.all ? m_ass->track.get() : m_ass->crowdOf(shown.events), time.count());

    // Lifting and fading the finished image keeps a drag cheap, and the stroke from showing through.
    const Track track =
        styledTrack(m_ass->library.get(), wordsOf(*m_ass->track, shown.events), *style, picture);
    SubtitleImage result = draw(track.get(), 0);
    const int lift = qRound((picture.height() - std::clamp(style->bottom, 0, picture.height())) * scale);
    result.position.setY(std::max(result.position.y() - lift, 0));
    result.opacity = style->opacity;
    return result;
}
