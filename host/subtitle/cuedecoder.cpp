#include "subtitle/cuedecoder.h"

#include <algorithm>
#include <span>

using namespace std::chrono;

namespace {

constexpr char kLogSource[] = "cuedecoder";

/// Some forty lines of a hundred characters, more than a screen holds. The time that libass takes to lay a
/// cue out grows with its length, for its words and its drawings alike, and it does so at every frame.
constexpr qsizetype kLongestCue = 4096;

/// A stream's text is UTF-8 by its container's rule; where it breaks the rule, the western code page is
/// the best guess.
QByteArray asUtf8(const QByteArray& text)
{
    if (text.isValidUtf8())
        return text;
    // FFmpeg breaks a long line of an SRT file at a count of bytes, which may fall inside a character. Text
    // that holds UTF-8 characters beyond ASCII is in no code page, so only the broken characters go.
    QString read = QString::fromUtf8(text);
    const bool utf8 = std::any_of(read.cbegin(), read.cend(), [](QChar character) {
        return character.unicode() >= 0x80 && character != QChar::ReplacementCharacter;
    });
    return utf8 ? read.remove(QChar::ReplacementCharacter).toUtf8() : QString::fromLatin1(text).toUtf8();
}

/// The cue as far as it can be drawn within a frame, cut where a character begins.
QByteArray drawable(QByteArray event, std::chrono::milliseconds start, BoundsLog& log)
{
    if (event.size() <= kLongestCue)
        return event;
    qsizetype end = kLongestCue;
    while (end > 0 && (event[end] & 0xc0) == 0x80)
        --end;
    log.add(QString("the cue at %1 ms holds %2 bytes; it is cut to its first %3")
                .arg(start.count())
                .arg(event.size())
                .arg(end));
    event.truncate(end);
    return event;
}

} // namespace

std::optional<CueDecoder> CueDecoder::open(const SubtitleSource& source, const std::atomic_bool* cancelled)
{
    std::optional<SubtitleStream> stream =
        SubtitleStream::open(source, SubtitleStream::Kind::Text, cancelled);
    if (!stream)
        return std::nullopt;
    return CueDecoder(std::move(*stream));
}

CueDecoder::CueDecoder(SubtitleStream stream)
    : m_stream(std::move(stream))
    , m_cutCues(std::make_unique<BoundsLog>(kLogSource, "cues are longer than a frame can draw"))
{}

QByteArray CueDecoder::header() const
{
    const AVCodecContext& codec = m_stream.codec();
    return asUtf8({reinterpret_cast<const char*>(codec.subtitle_header), codec.subtitle_header_size});
}

QList<AttachedFont> CueDecoder::fonts() const
{
    return attachedFonts(m_stream.input());
}

std::optional<SubtitleCue> CueDecoder::next()
{
    while (m_decoded.isEmpty()) {
        const std::optional<SubtitleStream::Decoded> decoded = m_stream.next();
        if (!decoded) {
            m_cutCues->write();
            return std::nullopt;
        }
        const AVSubtitle& subtitle = *decoded->subtitle;
        const milliseconds end = decoded->time + milliseconds(subtitle.end_display_time);
        for (const AVSubtitleRect* rect : std::span(subtitle.rects, subtitle.num_rects)) {
            if (rect->ass)
                m_decoded.append({decoded->start, end - decoded->start,
                                  drawable(asUtf8(rect->ass), decoded->start, *m_cutCues)});
        }
    }
    return m_decoded.takeFirst();
}
