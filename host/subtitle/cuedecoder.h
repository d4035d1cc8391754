#pragma once

#include "subtitle/attachedfonts.h"
#include "subtitle/boundslog.h"
#include "subtitle/subtitlestream.h"

/// Reads the cues of a text track one by one, in the order of the file.
class CueDecoder
{
public:
    /// None unless the source is a text stream, or by its content an SRT, SSA or ASS file. Reading gives
    /// up while cancelled is true; the flag must outlive the result.
    static std::optional<CueDecoder> open(const SubtitleSource& source,
                                          const std::atomic_bool* cancelled = nullptr);

    /// The part of the ASS script in front of its events, with the track's own styles.
    QByteArray header() const;
    /// The fonts that the file carries for its tracks.
    QList<AttachedFont> fonts() const;
    /// Passes over what is damaged; none at the end.
    std::optional<SubtitleCue> next();

private:
    explicit CueDecoder(SubtitleStream stream);

    SubtitleStream m_stream;
    QList<SubtitleCue> m_decoded; ///< A packet may hold several.
    /// Told once the track is read, or its reading is broken off; apart, since the decoder is moved.
    std::unique_ptr<BoundsLog> m_cutCues;
};
