#pragma once

#include <QList>
#include <QRect>
#include <QRgb>
#include <QString>

#include <chrono>
#include <optional>

/// Where a subtitle track lies.
struct SubtitleSource
{
    QString file;
    std::optional<int> stream; ///< Among all streams of a video; none for a subtitle file.

    bool operator==(const SubtitleSource&) const = default;
};

/// One text and its time. Whatever the format of its track, it is an event of an ASS script.
struct SubtitleCue
{
    std::chrono::milliseconds start{};
    std::chrono::milliseconds duration{};
    QByteArray event; ///< The fields from the read order to the text, in UTF-8.
};

/// What a stream of pictures shows from one time on, as a disc's player shows it: until its end, or until
/// the next picture replaces it.
struct SubtitlePicture
{
    /// A bitmap of entries in a palette.
    struct Part
    {
        QRect area;
        QByteArray entries; ///< One byte for each pixel, row by row, compressed with qCompress.
        QList<QRgb> palette;
    };

    std::chrono::milliseconds start{};
    std::optional<std::chrono::milliseconds> end; ///< None: until the next.
    QSize canvas;           ///< The frame in whose pixels the parts lie; empty when the stream does not tell.
    bool discRoles = false; ///< The palette is a DVD's: background, text, and two shades of its outline.
    QList<Part> parts;      ///< None: the picture before is taken away.
};
