/*
 * Holds what the measurements share: their registry, test clips made with ffmpeg, timers, waits,
 * and readings of memory. Each Measurement adds itself to the registry while static objects are
 * set up, and main later looks them up there by name. Clips are made on first use and then found
 * again by file name, so measurements that share a temporary folder share them too. Most failures
 * are thrown as exceptions and end the measurement.
 */
#include "bench/measurement.h"

#include "drive/hostdriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <cmath>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr auto kLongestWait = 2min;
const QString kCacheControl = "/proc/sys/vm/drop_caches";

/// After the first picture the decoder fills its queue, the subtitle is read, and the player
/// gives back the memory of the item before.
constexpr auto kTimeToComeToRest = 1s;

void runFfmpeg(const QStringList& arguments)
{
    // QProcess::execute gives a negative value when the program cannot be started or crashes, so
    // the one comparison covers these cases too. Without -nostdin ffmpeg could take input meant
    // for the terminal.
    if (QProcess::execute(KX_FFMPEG_PROGRAM, QStringList{"-nostdin", "-v", "error", "-y"} + arguments) != 0)
        throw std::runtime_error("ffmpeg failed: " + arguments.join(' ').toStdString());
}

} // namespace

// Our time is divided by the other's, so smaller is better: 30 ms against 20 ms gives 1.5.
Figure ratio(const QString& key, double ours, double other, double atMost)
{
    return {key, ours / other, atMost, QString::asprintf("%.1f ms / %.1f ms", ours, other)};
}

Measurement::Measurement(const char* name, QList<Figure> (*run)())
    : name(name)
    , run(run)
{
    // The registry keeps the bare pointer, so a Measurement has to be a static object.
    all().append(this);
}

QList<const Measurement*>& Measurement::all()
{
    // Being local to the function, the list is made by whichever constructor asks first, so the
    // order in which source files set up their static objects does not matter.
    static QList<const Measurement*> measurements;
    return measurements;
}

QString scratchPath(const QString& name)
{
    // On Unix Qt takes this folder from TMPDIR.
    return QDir::temp().filePath(name);
}

namespace {

QString testClip(const QSize& size, int frames, int rate, const QString& name, const QStringList& encoding)
{
    const QString dimensions = QString::asprintf("%dx%d", size.width(), size.height());
    // The rate and the encoding are not part of the file name, so clips that differ in these need
    // different prefixes, as with "hevc-". Otherwise the second would silently get the first one's
    // file.
    const QString path = scratchPath(QString("%1%2-%3.mp4").arg(name, dimensions).arg(frames));
    if (!QFile::exists(path)) {
        runFfmpeg(QStringList{"-f", "lavfi", "-i", QString("testsrc2=s=%1:r=%2").arg(dimensions).arg(rate), //
                              "-f", "lavfi", "-i", "sine", "-t", QString::number(double(frames) / rate)}
                  + encoding + QStringList{"-g", QString::number(kKeyFrameInterval), path});
    }
    return path;
}

} // namespace

QString clip(const QSize& size, int frames)
{
    // A scene change threshold of 0 keeps x264 from adding key frames at cuts, so that they lie at
    // the regular interval given by -g.
    return testClip(size, frames, kFrameRate, {},
                    {"-c:v", "libx264", "-preset", "veryfast", "-sc_threshold", "0"});
}

QString highRateHevcClip(const QSize& size, int frames)
{
    return testClip(size, frames, 2 * kFrameRate, "hevc-",
                    {"-c:v", "libx265", "-preset", "ultrafast", "-pix_fmt", "yuv420p10le", "-x265-params",
                     "log-level=error"});
}

QString longSource(const QString& container)
{
    constexpr int kMinutes = 120;
    const QString path = scratchPath("film." + container);
    if (QFile::exists(path))
        return path;
    const bool broadcast = container == "ts";
    const QString minute = scratchPath("minute." + container);
    runFfmpeg({"-f", "lavfi", "-i", QString("testsrc2=s=1920x1080:r=25"), "-f", "lavfi", "-i", "sine", //
               "-t", "60", "-c:v", broadcast ? "mpeg2video" : "libx264", "-b:v", broadcast ? "8M" : "4M",
               "-g", broadcast ? "12" : "50", "-c:a", broadcast ? "mp2" : "aac", minute});
    // Only one minute is encoded. Looping it 119 more times without encoding anew gives the two
    // hours in far less time.
    runFfmpeg({"-stream_loop", QString::number(kMinutes - 1), "-i", minute, "-c", "copy", path});
    QFile::remove(minute);
    return path;
}

double millisecondsOf(const std::function<void()>& action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1e6;
}

double ffmpegMilliseconds(const QStringList& arguments)
{
    return millisecondsOf([&arguments] { runFfmpeg(arguments); });
}

double ffmpegFirstPictureMilliseconds(const QString& file)
{
    return ffmpegMilliseconds({"-i", file, "-frames:v", "1", "-f", "null", "-"});
}

bool canDropPageCache()
{
    return QFileInfo(kCacheControl).isWritable();
}

void dropPageCache()
{
    // The kernel lets go only of pages that are already on the disk, so what is still to be
    // written goes out first.
    sync();
    QFile control(kCacheControl);
    // The flush is part of the check, because QFile buffers the write and a refusal by the kernel
    // shows only then.
    if (!control.open(QIODevice::WriteOnly) || control.write("3\n") < 0 || !control.flush())
        throw std::runtime_error("The files held in memory cannot be forgotten");
}

double percentile(QList<double> values, int percent)
{
    std::ranges::sort(values);
    // Takes the value at the rounded-up rank, without averaging neighbours: 95 percent of 400
    // values is rank 380, index 379. For a median of 4 values that is the second smallest. The
    // list must not be empty, and percent must be above 0.
    return values.at(qsizetype(std::ceil(double(values.size()) * percent / 100)) - 1);
}

double median(const QList<double>& values)
{
    return percentile(values, 50);
}

double residentMebibytes()
{
    waitFor(kTimeToComeToRest);
    QProcess ps;
    ps.start("ps", {"-o", "rss=", "-p", QString::number(QCoreApplication::applicationPid())});
    ps.waitForFinished();
    // The equals sign after rss leaves out the heading, so the output is a bare number. If ps
    // fails, the text converts to 0 and is caught below.
    const double kibibytes = ps.readAllStandardOutput().trimmed().toDouble();
    if (kibibytes <= 0)
        throw std::runtime_error("ps does not tell the resident memory");
    return kibibytes / 1024;
}

void waitUntil(const std::function<bool()>& condition)
{
    HostDriver::waitUntil(condition, kLongestWait);
}

void waitFor(std::chrono::milliseconds time)
{
    bool over = false;
    // Qt's default timers may be off by five percent, hence the precise one. The flag lives on
    // this function's stack and is set from the event loop while the wait below runs.
    QTimer::singleShot(time, Qt::PreciseTimer, [&over] { over = true; });
    waitUntil([&over] { return over; });
}
