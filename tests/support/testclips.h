#pragma once

#include "media/soundreader.h"
#include "media/sourceindex.h"
#include "media/videoframe.h"

#include <QImage>
#include <QVariantMap>

/// The number of a frame of counter.mp4, counter.mkv or counter.ts, which have 60 at 30 a second; -1 for a
/// picture that is none.
int counterFrame(const QImage& picture);

/// The source information of quadrants.mkv, whose picture is 320 x 180.
QVariantMap quadrantsInfo();
/// Which of red, green, blue, white, black, cyan, magenta and yellow the picture has at each point, as
/// r, g, b, w, k, c, m and y; "?" for any other colour.
QString colorsAt(const QImage& picture, const QList<QPoint>& points);

/// The pitch of the next tenth of a second, to 100 Hz; 0 for silence.
int nextPitch(SoundReader& sound);

/// A new file in the temporary folder that FFmpeg makes with these arguments, with that suffix.
QString madeByFfmpeg(const QStringList& arguments, const QString& suffix);

/// Of longInBytes clips.
inline constexpr int kLongInBytesFrames = 60;
/// Frames stored as they are, so that a clip of 2.4 seconds at 25 a second is more than a source index reads
/// at once. Each tells its number by its luma, four times the number, as lumaNumberOf reads it.
QString longInBytes(const QString& suffix);
/// Of the pixel in the middle of a frame of YUV.
int lumaOf(const VideoFrame& frame);
/// The number of a frame of YUV that tells it by its luma; -1 for none.
int lumaNumberOf(const VideoFrame& frame);

/// Readings of source indexes in the background wait between packets while it lives.
struct HeldReadings
{
    HeldReadings() { SourceIndex::holdReadings(true); }
    ~HeldReadings() { SourceIndex::holdReadings(false); }
    HeldReadings(const HeldReadings&) = delete;
    HeldReadings& operator=(const HeldReadings&) = delete;
};
