/*
 * Tells how much the resident memory grows while one dialog moves through many items. Each change
 * builds a filled model, opens it and waits for its picture, then carries out the deletions that
 * Qt has put off. Memory is read once after an early change and once after the last, and the
 * result is the difference in percent of the first reading.
 */
#include "app/itemfactory.h"
#include "bench/benchdialog.h"
#include "bench/measurement.h"
#include "effectdata/subtitleplacement.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// What the dialog sets up once and keeps should be there by this change, so that it belongs to the
// base and not to the growth. The other 180 changes are what is measured.
constexpr int kFirstCountedChange = 20;
constexpr int kLastChange = 200;
constexpr QSize kLogoSize(640, 360);

// Adds one text and one picture watermark, so that both kinds are loaded with every item.
void addWatermarks(KxEffectModel& model, int number)
{
    using namespace WatermarkKey;
    const QString path = scratchPath(QString("logo-%1.png").arg(number));
    QImage logo(kLogoSize, QImage::Format_ARGB32);
    // The number serves as the hue, which QColor accepts up to 359, so kLastChange must stay below
    // 360 for this to give a valid colour.
    logo.fill(QColor::fromHsv(number, 255, 255));
    if (!logo.save(path))
        throw std::runtime_error("The picture cannot be written");

    model.addDataItem(EffectType::Watermark, {{ItemKey::CheckState, true},
                                              {IsText, true},
                                              {Text, QString("Item %1").arg(number)},
                                              {FontColor, logo.pixelColor(0, 0)}});
    model.addDataItem(EffectType::Watermark, {{ItemKey::CheckState, true},
                                              {IsText, false},
                                              {ImageUrl, path},
                                              {VPosition, logo.height()},
                                              {OriginalWidth, logo.width()},
                                              {OriginalHeight, logo.height()},
                                              {Width, logo.width()},
                                              {Height, logo.height()}});
}

void addSubtitle(KxEffectModel& model, int number)
{
    QFile file(scratchPath(QString("words-%1.srt").arg(number)));
    if (!file.open(QIODevice::WriteOnly)
        || file.write("1\n00:00:00,000 --> 00:00:10,000\nSubtitle " + QByteArray::number(number) + '\n') < 0)
        throw std::runtime_error("The subtitle cannot be written");

    // The placement comes first and the track's own keys are added to it, so the track starts at
    // the position and size that suit the clip's picture.
    QVariantMap track = subtitlePlacement(kFullHd);
    track.insert({{ItemKey::CheckState, true},
                  {ItemKey::SelectState, true},
                  {SubtitleKey::FromFile, true},
                  {SubtitleKey::Url, file.fileName()}});
    // The file is still open here, and its text may be in QFile's buffer until the function
    // returns. That is early enough for the dialog, which opens the model only afterwards.
    model.addDataItem(EffectType::Subtitle, track);
}

/// Something for every panel to show. Each item has texts and files of its own, so that whatever is kept
/// by their names adds up.
std::unique_ptr<KxEffectModel> filledModel(const VideoFile& video, int number)
{
    std::unique_ptr<KxEffectModel> model = makeItem(video, nullptr)->data()->effectData()->clone();
    model->setData(CropKey::Width, kFullHd.width() - number, EffectType::Crop, kTypeItem);
    model->setData(ColorKey::Brightness, 1 + number % 50, EffectType::Color, kTypeItem);
    // The remainder walks through the effects and begins again at the first: with 30 of them,
    // number 31 checks row 1. There must be at least one effect, or this divides by zero.
    model->setData(ItemKey::CheckState, true, EffectType::Effect,
                   number % model->childCount(EffectType::Effect));
    addWatermarks(*model, number);
    addSubtitle(*model, number);
    return model;
}

QList<Figure> measureGrowth()
{
    const VideoFile video = probeVideo(clip(kFullHd), nullptr).value();
    BenchDialog dialog(video.path);

    double first = 0;
    for (int change = 1; change <= kLastChange; ++change) {
        // This returns only once the item's picture has been painted, so no change is skipped or
        // overtaken by the next.
        dialog.open(filledModel(video, change));
        // An application's own event loop does this after every event.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (change == kFirstCountedChange)
            first = residentMebibytes();
    }
    const double last = residentMebibytes();
    // With 400 MiB at first and 410 MiB at last the figure is 2.5, which is within the limit of 5.
    return {{"growth_percent", (last - first) / first * 100, 5,
             QString::asprintf("%.1f MiB after %d changes of item, %.1f MiB after %d", first,
                               kFirstCountedChange, last, kLastChange)}};
}

const Measurement growth("growth", measureGrowth);

} // namespace
