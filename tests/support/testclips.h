#pragma once

#include "media/soundreader.h"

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
