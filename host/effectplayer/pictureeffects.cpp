/*
 * Translates the model's crop, colour and video effects into FFmpeg filters and into the rectangle
 * that cropping keeps. orientationOf reads the turn and the flips for both results: effectFilters
 * writes them out as filters, and keptArea applies them as a transform. The two descriptions of a
 * turned picture, in sidewaysFilters and transformOf, have to agree, or the kept area would not
 * lie on the picture that the filters produce.
 */
#include "effectplayer/pictureeffects.h"

#include "effectdata/kxeffectmodel.h"

#include <QTransform>

namespace {

constexpr int kQuarterTurn = 90;
constexpr int kHalfTurn = 180;
constexpr int kFullTurn = 360;
constexpr int kColorRange = 50;
/// A blur spreads over this part of the picture's height, so that it looks alike at any size.
constexpr int kBlurDivisor = 180;

struct Orientation
{
    int turn = 0; ///< Degrees counterclockwise, below a full turn.
    bool flippedX = false;
    bool flippedY = false;

    bool isSideways() const { return turn % kHalfTurn == kQuarterTurn; }
};

int cropValue(const KxEffectModel& model, const char* key)
{
    return model.data(key, EffectType::Crop, kTypeItem).toInt();
}

Orientation orientationOf(const KxEffectModel& model)
{
    if (!model.isChecked(EffectType::Crop, kTypeItem))
        return {};
    // The remainder of a negative number is negative in C++, so a full turn is added: -90 becomes
    // 270, and 450 becomes 90. A turn that is no multiple of 90 counts as none.
    const int turn = (cropValue(model, CropKey::Rotation) % kFullTurn + kFullTurn) % kFullTurn;
    return {.turn = turn % kQuarterTurn == 0 ? turn : 0,
            .flippedX = cropValue(model, CropKey::FlipX) == kHalfTurn,
            .flippedY = cropValue(model, CropKey::FlipY) == kHalfTurn};
}

int evenLength(double length)
{
    // Rounds to an even number, at least 2: 607.5 gives 608.
    return std::max(2, 2 * qRound(length / 2));
}

/// A picture on its side is scaled to the frame's height. It then leaves bars, or if the frame is taller
/// than wide, loses its ends.
QStringList sidewaysFilters(int turn, const QSize& frame)
{
    // A frame of 1920x1080 is 1080x1920 on its side and is scaled to 608x1080. One of 1080x1920
    // becomes 1920x1080, is cropped to 608x1080 and then fills the frame.
    const double width = frame.width();
    const double height = frame.height();
    QStringList filters{turn == kQuarterTurn ? "transpose=cclock" : "transpose=clock"};
    if (height > width)
        filters << QString::asprintf("crop=%d:%d", evenLength(width * width / height), frame.width());
    filters << QString::asprintf("scale=%d:%d:flags=bilinear",
                                 evenLength(std::min(width, height * height / width)), frame.height());
    return filters;
}

QStringList orientationFilters(const Orientation& orientation, const QSize& frame)
{
    QStringList filters = orientation.isSideways() ? sidewaysFilters(orientation.turn, frame) : QStringList();
    // Half a turn equals both flips together, so it cancels a flip that is set: with flippedX
    // alone, only vflip is left.
    const bool upsideDown = orientation.turn == kHalfTurn;
    if (orientation.flippedX != upsideDown)
        filters << "hflip";
    if (orientation.flippedY != upsideDown)
        filters << "vflip";
    return filters;
}

QStringList colorFilters(const KxEffectModel& model)
{
    // Stored values are brought into -50 to 50, so that contrast stays within 50 to 150 percent
    // and saturation within 0 to 200.
    const auto value = [&model](const char* key) {
        return std::clamp(model.data(key, EffectType::Color, kTypeItem).toInt(), -kColorRange, kColorRange);
    };
    const int brightness = value(ColorKey::Brightness);
    const int contrast = value(ColorKey::Contrast);
    const int saturation = value(ColorKey::Saturation);
    if (!model.isChecked(EffectType::Color, kTypeItem) || (!brightness && !contrast && !saturation))
        return {};
    // The least saturation is gray, while the least contrast still leaves a picture.
    return {QString::asprintf("eq=brightness=%d/100:contrast=%d/100:saturation=%d/100", brightness,
                              100 + contrast, 100 + 2 * saturation)};
}

QString videoEffectFilter(const QString& name, const QSize& frame)
{
    if (name == VideoEffect::Gray)
        return "hue=s=0";
    if (name == VideoEffect::Sepia)
        return "colorchannelmixer=rr=393/1000:rg=769/1000:rb=189/1000:gr=349/1000:gg=686/1000:gb=168/1000"
               ":br=272/1000:bg=534/1000:bb=131/1000";
    if (name == VideoEffect::Negative)
        return "negate";
    if (name == VideoEffect::Blur)
        return QString::asprintf("gblur=sigma=%d/%d", frame.height(), kBlurDivisor);
    if (name == VideoEffect::Sharpen)
        return "unsharp=luma_amount=3/2";
    // Converted first, so that component 0 is the luma and the noise alters brightness only.
    if (name == VideoEffect::Noise)
        return "format=yuv420p,noise=c0_strength=24:c0_flags=t";
    return {};
}

QStringList videoEffectFilters(const KxEffectModel& model, const QSize& frame)
{
    QStringList filters;
    if (!model.isChecked(EffectType::Effect, kTypeItem))
        return filters;
    for (int row = 0; row < model.childCount(EffectType::Effect); ++row) {
        const KxEffectItemData& effect = *model.getDataItem(EffectType::Effect, row);
        if (effect.isChecked() && effect.internalData())
            filters << videoEffectFilter(effect.internalData()->name, frame);
    }
    // An unknown name gives a null string, which would leave an empty link in the chain.
    filters.removeAll(QString());
    return filters;
}

/// From the upright picture to the turned and flipped frame.
QTransform transformOf(const Orientation& orientation, const QSizeF& frame)
{
    // The calls act on a point from last to first: centre to the origin, turn, scale and flip,
    // move back. Flips thus follow the turn, as in orientationFilters. QTransform turns clockwise
    // where the y axis points down, hence the minus.
    const double scale = orientation.isSideways() ? frame.height() / frame.width() : 1;
    return QTransform::fromTranslate(frame.width() / 2, frame.height() / 2)
        .scale(orientation.flippedX ? -scale : scale, orientation.flippedY ? -scale : scale)
        .rotate(-orientation.turn)
        .translate(-frame.width() / 2, -frame.height() / 2);
}

} // namespace

QStringList effectFilters(const KxEffectModel& model, const QSize& frameSize)
{
    const Orientation orientation = orientationOf(model);
    QStringList filters = orientationFilters(orientation, frameSize) + colorFilters(model)
                          + videoEffectFilters(model, frameSize);
    // The bars come last, as they are no part of the picture and stay black.
    if (orientation.isSideways())
        filters << QString::asprintf("format=rgb32,pad=%d:%d:-1:0", frameSize.width(), frameSize.height());
    return filters;
}

QRect keptArea(const KxEffectModel& model, const QSize& sourceSize)
{
    const QRect frame(QPoint(), sourceSize);
    // An empty frame must not reach transformOf, which divides by the width.
    if (!model.isChecked(EffectType::Crop, kTypeItem) || frame.isEmpty())
        return frame;

    const int width = cropValue(model, CropKey::Width);
    const int height = cropValue(model, CropKey::Height);
    QRectF area(cropValue(model, CropKey::Left), cropValue(model, CropKey::Top),
                width > 0 ? width : frame.width(), height > 0 ? height : frame.height());
    // With Compare set, the values refer to the picture before turning. For 1920x1080 and a turn
    // of 90, its left half becomes the lower half of the turned picture: x from 656.25 to 1263.75,
    // y from 540 to 1080, widened to whole pixels below.
    if (model.data(CropKey::Compare, EffectType::Crop, kTypeItem).toBool())
        area = transformOf(orientationOf(model), sourceSize).mapRect(area);
    return area.intersected(frame).toAlignedRect();
}
