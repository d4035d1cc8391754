#include "support/testclips.h"

#include "effectdata/sourceinfo.h"
#include "support/kxtest.h"
#include "support/testmodel.h"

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
    const QList<SoundReader::Sample> samples = sound.read(SoundReader::kSampleRate / 10);
    int cycles = 0;
    for (qsizetype i = 1; i < samples.size(); ++i)
        cycles += samples[i - 1].left < 0 && samples[i].left >= 0;
    return qRound(cycles / 10.0) * 100;
}
