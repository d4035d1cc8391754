/*
 * Reads frame numbers, colours and pitches back from clips whose content encodes them, and has
 * FFmpeg make clips on demand. A maker and its reader share a scale: longInBytes writes a luma of
 * 4 * N, and lumaNumberOf divides by 4.
 */
#include "support/testclips.h"

#include "effectdata/sourceinfo.h"
#include "support/kxtest.h"
#include "support/testmodel.h"

#include <QProcess>
#include <QUuid>

extern "C" {
#include <libavutil/frame.h>
}

// Inverts a luma of 20 + 3 * n: grey 39 gives luma 49.5, and (49.5 + 0.5 - 20) / 3 is 10. Black
// comes to -1.17, hence -1.
int counterFrame(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    const double luma = 16 + qGray(picture.pixel(picture.rect().center())) * 219 / 255.0;
    // Converting to RGB rounds down.
    return std::max(-1, qRound((luma + 0.5 - 20) / 3));
}

QVariantMap quadrantsInfo()
{
    QVariantMap info = makeSourceInfo({240, 180}, 16.0 / 9);
    info.insert(SourceKey::Path, clipPath("quadrants.mkv"));
    return info;
}

QString colorsAt(const QImage& picture, const QList<QPoint>& points)
{
    QString letters;
    for (const QPoint& point : points) {
        const QRgb color = picture.pixel(point);
        // Red weighs 4, green 2 and blue 1, so yellow is 6, the "y" of the string below.
        int bits = 0;
        bool pure = true;
        for (const int channel : {qRed(color), qGreen(color), qBlue(color)}) {
            bits = 2 * bits + (channel > 127);
            pure = pure && (channel < 16 || channel > 239);
        }
        letters += pure ? "kbgcrmyw"[bits] : '?';
    }
    return letters;
}

int nextPitch(SoundReader& sound)
{
    // Resampling rings faintly where a tone starts or ends.
    constexpr int kAudible = 500;
    int cycles = 0;
    bool high = true;
    for (const SoundReader::Sample& sample : sound.read(SoundReader::kSampleRate / 10)) {
        // The wave must pass 500 to go high and fall to -500 to go low, so faint ringing counts no
        // cycle. 44 cycles in this tenth of a second round to 400 Hz.
        const bool wasHigh = std::exchange(high, sample.left > (high ? -kAudible : kAudible));
        cycles += high && !wasHigh;
    }
    return qRound(cycles / 10.0) * 100;
}

QString madeByFfmpeg(const QStringList& arguments, const QString& suffix)
{
    const QString made = QDir::temp().filePath(QUuid::createUuid().toString() + suffix);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-nostdin", "-v", "error"} + arguments + QStringList{made});
    if (!ffmpeg.waitForFinished() || ffmpeg.exitCode() != 0)
        qFatal("Cannot make %s: %s", qPrintable(made), ffmpeg.readAllStandardError().constData());
    return made;
}

QString longInBytes(const QString& suffix)
{
    return madeByFfmpeg({"-f", "lavfi", "-i",
                         "color=black:640x480:25:2.4,format=yuv420p,geq=lum=4*N:cb=128:cr=128", "-c:v",
                         "rawvideo"},
                        suffix);
}

int lumaOf(const VideoFrame& frame)
{
    // Rows are linesize bytes apart, which can be more than the width. The frame must not be
    // empty; lumaNumberOf checks that first.
    const AVFrame& pixels = *frame.avFrame();
    return pixels.data[0][pixels.height / 2 * pixels.linesize[0] + pixels.width / 2];
}

int lumaNumberOf(const VideoFrame& frame)
{
    return frame ? qRound(lumaOf(frame) / 4.0) : -1;
}
