#pragma once

#include <QColor>
#include <QList>
#include <QRect>

#include <array>
#include <chrono>

extern "C" {
#include <libavcodec/codec_id.h>
}

/// A bitmap: where it lies in the frame, and an entry of the palette for each pixel, row by row.
struct BitmapPart
{
    QRect area;
    QByteArray entries;
};

/// What a stream of pictures shows from one time on.
struct BitmapSubtitle
{
    std::chrono::milliseconds start{};
    std::chrono::milliseconds duration{}; ///< None: until the next.
    QList<BitmapPart> parts;
};

/// Entries 0 to 3 of a palette; for a DVD its background, its text and the two shades of its outline.
using Palette = std::array<QColor, 4>;

/// Writes a Matroska file whose only stream is a subtitle of pictures, a DVD's unless told otherwise, for a
/// frame of that size, encoded by libavcodec in those colours; entry 0 is transparent. Empty when that
/// worked, else the reason.
QString writeSubtitlePictures(const QString& path, const QSize& frame, const Palette& palette,
                              const QList<BitmapSubtitle>& subtitles,
                              AVCodecID codec = AV_CODEC_ID_DVD_SUBTITLE);

/// Writes a Matroska file whose only stream is a Blu-ray's subtitle for a frame of 1920 x 1080, a display set
/// at the start of each subtitle, with the first part of each or, where it has none, taking away what
/// was shown. The durations are left to the next set. Entries 1 to 3 are opaque, of those gray levels.
QString writeBlurayPictures(const QString& path, const std::array<int, 4>& grays,
                            const QList<BitmapSubtitle>& subtitles);

/// A bitmap filled with one entry, or with random ones when the entry is -1.
BitmapPart filled(const QRect& area, int entry);
