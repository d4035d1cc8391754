#pragma once

#include <QSize>
#include <QStringList>

#include <chrono>
#include <functional>

/// One line of the results.
struct Figure
{
    QString key;
    double value = 0;
    double atMost = 0;
    QString detail; ///< What it was worked out from.
};

/// Our milliseconds over the other's.
Figure ratio(const QString& key, double ours, double other, double atMost);

/// Makes a measurement known by being defined. Each runs in a process of its own, so that none inherits
/// another's memory. One that cannot be made throws std::runtime_error.
struct Measurement
{
    Measurement(const char* name, QList<Figure> (*run)());

    static QList<const Measurement*>& all();

    const char* const name;
    QList<Figure> (*const run)();
};

inline constexpr QSize kFullHd(1920, 1080);
inline constexpr QSize kUltraHd(3840, 2160);
inline constexpr int kFrameRate = 30;
inline constexpr int kKeyFrameInterval = 60;
inline constexpr int kClipFrames = 300;

/// A film's length of 1080p at 25 frames a second with sound, made of one minute encoded once and copied
/// over and over: MPEG-2 at 8 Mbit/s in "ts", H.264 at 4 Mbit/s in "mkv".
QString longSource(const QString& container);

/// A file of the run's temporary folder.
QString scratchPath(const QString& name);
/// An H.264 clip with sound, made when it is first asked for in the run.
QString clip(const QSize& size, int frames = kClipFrames);
/// A camera's clip of today: HEVC in 10 bits, at twice kFrameRate, with sound. Made like clip().
QString highRateHevcClip(const QSize& size, int frames);

double millisecondsOf(const std::function<void()>& action);
/// From the command's start to its end.
double ffmpegMilliseconds(const QStringList& arguments);
/// Of ffmpeg opening a file and decoding its first picture.
double ffmpegFirstPictureMilliseconds(const QString& file);

/// Forgets the files that the system holds in memory, so that what is read next comes from the disk. It
/// takes the administrator's rights.
bool canDropPageCache();
void dropPageCache();

double percentile(QList<double> values, int percent);
double median(const QList<double>& values);

/// Once the program has come to rest.
double residentMebibytes();

/// Runs the event loop, asleep between events, until the condition holds.
void waitUntil(const std::function<bool()>& condition);
void waitFor(std::chrono::milliseconds time);
