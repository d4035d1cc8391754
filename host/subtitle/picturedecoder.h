#pragma once

#include "subtitle/subtitlestream.h"

#include <set>

/// Reads the pictures of a stream of pictures one by one, in the order of the file, and keeps what they
/// hold within bounds: a picture at most as large as a full HD frame, and all of them within a count and
/// a size, after which the reading ends. Each bound logs once.
class PictureDecoder
{
public:
    /// None unless the source is a stream of pictures. Reading gives up while cancelled is true; the flag
    /// must outlive the result.
    static std::optional<PictureDecoder> open(const SubtitleSource& source,
                                              const std::atomic_bool* cancelled = nullptr);

    /// Passes over what is damaged or too large; none at the end, or at a bound.
    std::optional<SubtitlePicture> next();

private:
    enum class Bound { Count, Size, Area, Parts, Palette };

    explicit PictureDecoder(SubtitleStream stream)
        : m_stream(std::move(stream))
    {}

    std::optional<SubtitlePicture> pictureOf(const SubtitleStream::Decoded& decoded);
    /// Once for each bound.
    void log(Bound bound, const QString& message);

    SubtitleStream m_stream;
    qsizetype m_count = 0;
    qsizetype m_bytes = 0;
    QList<SubtitlePicture::Part> m_last; ///< Of the picture before, whose data a same part shares.
    QList<QByteArray> m_lastEntries;     ///< Its entries, not compressed.
    std::set<Bound> m_logged;
};
