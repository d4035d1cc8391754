#include "subtitle/scriptbounds.h"

#include "subtitle/boundslog.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>

namespace {

constexpr char kLogSource[] = "scriptbounds";

// In heights of the script, its PlayResY, which libass scales to the frame. A real subtitle stays far
// inside each of these; each was measured to cost libass a few frames at most, once, on a 1080p surface.
constexpr double kTallestGlyph = 2;      // A font size times its larger scale and its shear.
constexpr double kWidestStroke = 1. / 8; // libass widens the stroke of a glyph or drawing at its own cost.
constexpr double kFarthestPoint = 4;     // Of a drawing, times its scale: wider than a wide screen.
// Everything a cue writes is rasterised, also what falls beyond the picture, so the words of one cue may
// cover this many pictures at most; later words could only lie outside it.
constexpr double kPicturesOfWords = 4;
constexpr double kPictureArea = 16. / 9; // In squared heights.

/// The height that libass scales from, with the defaults that it takes for a header that leaves it out.
double heightOf(const ASS_Track& track)
{
    if (track.PlayResY > 0)
        return track.PlayResY;
    if (track.PlayResX > 0)
        return track.PlayResX == 1280 ? 1024 : track.PlayResX * 3. / 4;
    return 288;
}

/// What an event's tags have set so far, as libass will see it.
struct Look
{
    explicit Look(const ASS_Style& style)
        : size(style.FontSize)
        , scaleX(style.ScaleX)
        , scaleY(style.ScaleY)
    {}

    double scale() const { return std::max({scaleX, scaleY, 1e-9}); }
    double shear() const { return 1 + std::abs(slantX) + std::abs(slantY); }
    double glyph() const { return std::max(size, 0.) * scale() * shear(); }

    double size;
    double scaleX;
    double scaleY;
    double slantX = 0; ///< In widths per height.
    double slantY = 0;
    int drawing = 0; ///< The scale of a drawing, 0 for words.
};

/// The tags that set how large libass draws. In the order in which libass matches names, so that a tag
/// is never taken for another whose name begins its own.
enum class Sets { Nothing, Size, ScaleX, ScaleY, Scales, Stroke, SlantX, SlantY, Drawing, Style };
struct Tag
{
    std::string_view name;
    Sets sets;
};
constexpr Tag kTags[] = {
    {"xbord", Sets::Stroke}, {"ybord", Sets::Stroke}, {"fax", Sets::SlantX},  {"fay", Sets::SlantY},
    {"bord", Sets::Stroke},  {"fscx", Sets::ScaleX},  {"fscy", Sets::ScaleY}, {"fsc", Sets::Scales},
    {"fsp", Sets::Nothing},  {"fs", Sets::Size},      {"pbo", Sets::Nothing}, {"pos", Sets::Nothing},
    {"p", Sets::Drawing},    {"r", Sets::Style},
};

/// Where a number ends that begins at `at`, read as libass reads one; `at` itself where there is none.
qsizetype numberEnd(const QByteArray& text, qsizetype at)
{
    qsizetype end = at;
    const auto digits = [&] {
        const qsizetype from = end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        return end > from;
    };
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
        ++end;
    bool any = digits();
    if (end < text.size() && text[end] == '.') {
        ++end;
        any = digits() || any;
    }
    if (!any)
        return at;
    if (end + 1 < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        qsizetype exponent = end + 1;
        if (text[exponent] == '+' || text[exponent] == '-')
            ++exponent;
        if (exponent < text.size() && std::isdigit(static_cast<unsigned char>(text[exponent]))) {
            end = exponent;
            digits();
        }
    }
    return end;
}

/// Brings the values of one event within bounds, in place, and counts the words' cover.
class EventBounds
{
public:
    EventBounds(const ASS_Track& track, const ASS_Event& event)
        : m_track(track)
        , m_style(styleOf(event.Style))
        , m_height(heightOf(track))
        , m_look(m_style)
        , m_text(event.Text)
    {}

    /// False when nothing had to change.
    bool apply()
    {
        qsizetype at = 0;
        while (at < m_text.size()) {
            if (m_text[at] == '{') {
                const qsizetype close = m_text.indexOf('}', at);
                at = readTags(at + 1, close == -1 ? m_text.size() : close) + 1;
            } else if (m_look.drawing > 0) {
                at = boundPoint(at);
            } else if (!countWord(at)) {
                note(QString("the words past %1 bytes").arg(at));
                m_text.truncate(at);
            } else {
                ++at;
            }
        }
        return !m_changes.isEmpty();
    }

    QByteArray text() const { return m_text; }
    QStringList changes() const { return m_changes; }
    double cover() const { return m_cover / (kPictureArea * m_height * m_height); }

private:
    const ASS_Style& styleOf(int index) const
    {
        return m_track.styles[std::clamp(index, 0, std::max(m_track.n_styles - 1, 0))];
    }

    const ASS_Style& styleNamed(const QByteArray& name) const
    {
        for (int index = m_track.n_styles - 1; index >= 0; --index) {
            if (name == m_track.styles[index].Name)
                return m_track.styles[index];
        }
        return m_style;
    }

    /// Where the tags end once bounded.
    qsizetype readTags(qsizetype from, qsizetype to)
    {
        for (qsizetype at = m_text.indexOf('\\', from); at != -1 && at < to;
             at = m_text.indexOf('\\', at + 1)) {
            const std::string_view rest(m_text.constData() + at + 1, to - at - 1);
            const auto tag = std::find_if(std::begin(kTags), std::end(kTags),
                                          [&](const Tag& known) { return rest.starts_with(known.name); });
            if (tag == std::end(kTags) || tag->sets == Sets::Nothing)
                continue;
            qsizetype value = at + 1 + qsizetype(tag->name.size());
            if (tag->sets == Sets::Style) {
                const qsizetype next = m_text.indexOf('\\', value);
                const QByteArray name = m_text.mid(value, (next == -1 || next > to ? to : next) - value);
                const int drawing = m_look.drawing;
                m_look = Look(name.trimmed().isEmpty() ? m_style : styleNamed(name.trimmed()));
                m_look.drawing = drawing;
                continue;
            }
            while (value < to && m_text[value] == ' ')
                ++value;
            const qsizetype end = numberEnd(m_text, value);
            to += set(*tag, value, end);
        }
        return to;
    }

    /// The difference in length that bounding the value made.
    int set(const Tag& tag, qsizetype from, qsizetype to)
    {
        const QByteArray number = m_text.mid(from, to - from);
        const bool given = from != to;
        const double value = number.toDouble();
        // Each factor of a glyph's size is held to what the others leave of the tallest glyph.
        const double tallest = kTallestGlyph * m_height;
        const double size = std::max(m_look.size, 1e-9);
        switch (tag.sets) {
        case Sets::Size: {
            const bool relative = number.startsWith('+') || number.startsWith('-');
            m_look.size = !given ? m_style.FontSize : relative ? m_look.size * (1 + value / 10) : value;
            if (m_look.size <= 0)
                m_look.size = m_style.FontSize; // As libass takes it.
            return bound(tag, from, to, m_look.size, tallest / (m_look.scale() * m_look.shear()));
        }
        case Sets::ScaleX:
        case Sets::ScaleY: {
            const bool x = tag.sets == Sets::ScaleX;
            double& scale = x ? m_look.scaleX : m_look.scaleY;
            scale = given ? value / 100 : x ? m_style.ScaleX : m_style.ScaleY;
            return bound(tag, from, to, scale, tallest / (size * m_look.shear()), 100);
        }
        case Sets::Scales:
            m_look.scaleX = m_style.ScaleX;
            m_look.scaleY = m_style.ScaleY;
            return 0;
        case Sets::Stroke: {
            double stroke = value;
            return bound(tag, from, to, stroke, kWidestStroke * m_height);
        }
        case Sets::SlantX:
        case Sets::SlantY: {
            const bool x = tag.sets == Sets::SlantX;
            double& slant = x ? m_look.slantX : m_look.slantY;
            slant = value;
            const double steepest =
                tallest / (size * m_look.scale()) - 1 - std::abs(x ? m_look.slantY : m_look.slantX);
            return bound(tag, from, to, slant, std::max(steepest, 0.));
        }
        case Sets::Drawing:
            m_look.drawing = given ? std::max(int(value), 0) : 0;
            return 0;
        case Sets::Nothing:
        case Sets::Style:
            break;
        }
        return 0;
    }

    /// Brings the value to the bound, in either direction from 0, writing it in the tag's unit.
    int bound(const Tag& tag, qsizetype from, qsizetype to, double& value, double largest, double unit = 1)
    {
        if (std::abs(value) <= largest)
            return 0;
        value = std::copysign(largest, value);
        return replace(tag, from, to, value * unit);
    }

    int replace(const Tag& tag, qsizetype from, qsizetype to, double bound)
    {
        const QByteArray written = QByteArray::number(bound, 'g', 6);
        note(QString("\\%1%2 as %3")
                 .arg(QLatin1String(tag.name.data(), qsizetype(tag.name.size())),
                      QString::fromUtf8(m_text.mid(from, to - from)), QString::fromLatin1(written)));
        m_text.replace(from, to - from, written);
        return int(written.size() - (to - from));
    }

    /// The first few changes tell what the script asked for; a hostile one may ask thousands of times.
    void note(const QString& change)
    {
        constexpr qsizetype kNotedChanges = 4;
        if (m_changes.size() < kNotedChanges)
            m_changes << change;
        else if (m_changes.size() == kNotedChanges)
            m_changes << "and more";
    }

    /// Past one number or one other character of a drawing.
    qsizetype boundPoint(qsizetype at)
    {
        const qsizetype end = numberEnd(m_text, at);
        if (end == at)
            return at + 1;
        // A drawing of scale p counts in units of 2^(p-1) pixels.
        const double farthest = kFarthestPoint * m_height * std::exp2(std::min(m_look.drawing, 64) - 1)
                                / (m_look.scale() * m_look.shear());
        const double value = m_text.mid(at, end - at).toDouble();
        if (std::abs(value) <= farthest)
            return end;
        const QByteArray written = QByteArray::number(std::copysign(farthest, value), 'g', 6);
        note(QString("a point at %1").arg(QString::fromUtf8(m_text.mid(at, end - at))));
        m_text.replace(at, end - at, written);
        return at + written.size();
    }

    /// False when the character at `at` would take the words past their cover.
    bool countWord(qsizetype at)
    {
        if ((m_text[at] & 0xc0) == 0x80)
            return true; // Within a character.
        // A character that is cut covers nothing.
        const double cover = m_cover + m_look.glyph() * m_look.glyph();
        if (cover > kPicturesOfWords * kPictureArea * m_height * m_height)
            return false;
        m_cover = cover;
        return true;
    }

    const ASS_Track& m_track;
    const ASS_Style& m_style;
    const double m_height;
    Look m_look;
    QByteArray m_text;
    QStringList m_changes;
    double m_cover = 0; ///< In squared pixels of the script.
};

} // namespace

namespace ScriptBounds {

void boundStyles(ASS_Track& track, bool logged)
{
    const double height = heightOf(track);
    BoundsLog log(kLogSource, "styles ask for more than a subtitle needs");
    for (ASS_Style& style : std::span(track.styles, track.n_styles)) {
        QStringList changes;
        const auto bound = [&](const char* field, double& value, double largest) {
            if (value <= largest)
                return;
            changes << QString("%1 %2 as %3").arg(field).arg(value).arg(largest);
            value = largest;
        };
        bound("Fontsize", style.FontSize, kTallestGlyph * height);
        bound("ScaleX", style.ScaleX, kTallestGlyph * height / std::max(style.FontSize, 1e-9));
        bound("ScaleY", style.ScaleY, kTallestGlyph * height / std::max(style.FontSize, 1e-9));
        bound("Outline", style.Outline, kWidestStroke * height);
        if (!changes.isEmpty() && logged) {
            log.add(QString("the style %1 of a script %2 high asks for more than a subtitle needs: %3")
                        .arg(QString::fromUtf8(style.Name))
                        .arg(height)
                        .arg(changes.join(", ")));
        }
    }
}

BoundsLog boundedEvents()
{
    return {kLogSource, "cues ask for more than a subtitle needs"};
}

double boundEvent(const ASS_Track& track, ASS_Event& event, BoundsLog& log)
{
    if (!event.Text || track.n_styles == 0)
        return 0;
    EventBounds bounds(track, event);
    if (bounds.apply()) {
        log.add(QString("the cue at %1 ms asks for more than a subtitle needs: %2")
                    .arg(event.Start)
                    .arg(bounds.changes().join(", ")));
        free(event.Text);
        event.Text = strdup(bounds.text().constData());
    }
    return bounds.cover();
}

} // namespace ScriptBounds
