#pragma once

#include "subtitle/boundslog.h"
#include "subtitle/subtitlestream.h"

/// Reads the pictures of a stream of pictures one by one, in the order of the file, and keeps what they
/// hold within bounds: a picture at most as large as a full HD frame, and all of them within a count and
/// a size, after which the reading ends. Each kind of bound is told in one log entry for the track.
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
    /// Of the pictures that are left out, told once the track is read; apart, since the decoder is moved.
    struct LeftOut
    {
        BoundsLog parts;
        BoundsLog palette;
        BoundsLog area;
        void write();
    };

    explicit PictureDecoder(SubtitleStream stream);

    std::optional<SubtitlePicture> pictureOf(const SubtitleStream::Decoded& decoded);
    /// Ends the reading at a bound of the whole track.
    std::optional<SubtitlePicture> end(const QString& why);

    SubtitleStream m_stream;
    qsizetype m_count = 0;
    qsizetype m_bytes = 0;
    QList<SubtitlePicture::Part> m_last; ///< Of the picture before, whose data a same part shares.
    QList<QByteArray> m_lastEntries;     ///< Its entries, not compressed.
    std::unique_ptr<LeftOut> m_leftOut;
};
