#include "script/avspicture.h"

#include "media/ratechange.h"
#include "script/avserror.h"

#include <algorithm>
#include <numeric>

namespace Avs {
namespace {

constexpr int kMaxSide = 16384;
constexpr qint64 kMaxPixels = 40'000'000; // An 8K frame that is widened for depth.
constexpr qint64 kMaxPixelsInAll = 6 * kMaxPixels;

// A slower picture would keep many frames of a faster one waiting in memory.
constexpr FrameRate kMinFrameRate{1, 1};
constexpr double kMaxFrameRate = 1000;
constexpr FrameRate kUsualFrameRate{25, 1};

qint64 pixels(const QSize& size)
{
    return qint64(size.width()) * size.height();
}

void checkSize(const QSize& size)
{
    if (size.isEmpty())
        throw Error{Error::tr("a picture cannot be %1x%2").arg(size.width()).arg(size.height())};
    if (std::max(size.width(), size.height()) > kMaxSide || pixels(size) > kMaxPixels)
        throw Error{Error::tr("a picture of %1x%2 is too large").arg(size.width()).arg(size.height())};
}

/// A picture in YUV has its colour at half resolution, so the engine keeps its sides even. From RGB the
/// picture is converted, and from YUV resized; the engine words the refusal by which.
void checkYuvSize(const QSize& size, Colours from)
{
    // A size that no picture can have is the greater fault.
    checkSize(size);
    const bool oddWidth = size.width() % 2 != 0;
    if (!oddWidth && size.height() % 2 == 0)
        return;
    if (from == Colours::Rgb) {
        throw Error{oddWidth ? Error::tr("Convert: Cannot convert if width isn't mod2!")
                             : Error::tr("Convert: Cannot convert if height isn't mod2!")};
    }
    throw Error{oddWidth ? Error::tr("Resize: YUV image can only be resized to Mod 2 (width).")
                         : Error::tr("Resize: YUV image can only be resized to Mod 2 (height).")};
}

/// In the order in which the engine looks at them.
void checkYuvCrop(const QPoint& origin, const QSize& size)
{
    if (origin.x() % 2 != 0)
        throw Error{Error::tr("Crop: YUV image can only be cropped by Mod 2 (left side).")};
    if (size.width() % 2 != 0)
        throw Error{Error::tr("Crop: YUV image can only be cropped by Mod 2 (right side).")};
    if (origin.y() % 2 != 0)
        throw Error{Error::tr("Crop: YUV image can only be cropped by Mod 2 (top).")};
    if (size.height() % 2 != 0)
        throw Error{Error::tr("Crop: YUV image can only be cropped by Mod 2 (bottom).")};
}

FrameRate checkedRate(FrameRate frameRate)
{
    if (!frameRate.isValid() || frameRate.toDouble() > kMaxFrameRate)
        throw Error{Error::tr("%1 frames a second cannot be played").arg(frameRate.toDouble())};
    return frameRate.toDouble() < kMinFrameRate.toDouble() ? kMinFrameRate : frameRate;
}

void checkAlike(const Picture& first, const Picture& second, bool sizesFit)
{
    if (!sizesFit)
        throw Error{Error::tr("the clips differ in size")};
    if (first.colours != second.colours)
        throw Error{Error::tr("the clips differ in colour space")};
    if (first.frameRate != second.frameRate)
        throw Error{Error::tr("the clips differ in frame rate")};
}

/// The engine repeats the last frame of a shorter input, but lets a merge of channels end with its red
/// one, and takes turns between the frames of interleaved inputs as long as both have some.
double secondsLostBy(const Picture& picture)
{
    const auto& inputs = picture.inputs;
    if (is<Operation::Mix>(picture))
        return inputs.front()->secondsLost;
    if (is<Operation::Interleave>(picture))
        return std::midpoint(inputs.front()->secondsLost, inputs.back()->secondsLost);
    return std::ranges::min(inputs, {}, &Picture::secondsLost)->secondsLost;
}

PicturePtr make(Picture picture)
{
    checkSize(picture.size);
    if (!picture.inputs.empty()) {
        picture.secondsLost = secondsLostBy(picture);
        if (picture.colours == Colours::Yuv)
            picture.colourMatrix = picture.inputs.front()->colourMatrix;
    }
    if (is<Operation::DeleteFrame>(picture))
        picture.secondsLost += 1 / picture.frameRate.toDouble();
    return std::make_shared<const Picture>(std::move(picture));
}

/// A picture with the colours and rate of its first input.
PicturePtr derive(const Operation::Any& operation, const std::vector<PicturePtr>& inputs, const QSize& size)
{
    return make({operation, inputs, size, inputs.front()->colours, inputs.front()->frameRate});
}

/// Scales even to the same size and colours, as a file may hold any pixel format.
PicturePtr converted(const PicturePtr& picture, const QSize& size, Colours colours)
{
    return make({Operation::Scale{}, {picture}, size, colours, picture->frameRate});
}

bool onlyConverts(const Picture& picture)
{
    return is<Operation::Scale>(picture) && picture.size == picture.inputs.front()->size;
}

/// Even, where that is possible, so that colour at half resolution stays in its place.
int evenLength(double length, int limit)
{
    return length > limit - 1 ? limit : std::clamp(2 * qRound(length / 2), std::min(2, limit), limit);
}

Error rateChangeRefused()
{
    return {Error::tr("the frame rate can be changed only once, before frames are deleted or joined")};
}

/// Whether the frames at the source's rate are used only for those at the new one, if there is a new one.
bool isOneRateChange(const std::vector<const Picture*>& parts)
{
    const auto change =
        std::ranges::find_if(parts, [](const Picture* part) { return is<Operation::ChangeRate>(*part); });
    if (change == parts.end())
        return true;
    std::vector<const Picture*> before;
    for (const Picture* part = *change; !part->inputs.empty(); part = part->inputs.front().get())
        before.push_back(part->inputs.front().get());
    const auto isBefore = [&before](const PicturePtr& input) {
        return std::ranges::find(before, input.get()) != before.end();
    };
    return std::ranges::all_of(parts, [&](const Picture* part) {
        return part == *change || std::ranges::find(before, part) != before.end()
               || std::ranges::none_of(part->inputs, isBefore);
    });
}

void collect(const Picture& picture, std::vector<const Picture*>& found)
{
    if (std::ranges::find(found, &picture) != found.end())
        return;
    for (const PicturePtr& input : picture.inputs)
        collect(*input, found);
    found.push_back(&picture);
}

} // namespace

PicturePtr decoded(const QString& path, const MediaInfo& info,
                   const std::shared_ptr<const SourceIndex>& frames, Colours colours)
{
    const FrameRate ownRate = frames->rate();
    const bool plausible = ownRate.isValid() && ownRate.toDouble() <= kMaxFrameRate;
    const FrameRate rate = checkedRate(plausible ? ownRate : kUsualFrameRate);
    const PicturePtr decoded =
        make({Operation::Decode{path, frames}, {}, info.videoSize, Colours::Yuv, rate, info.colourMatrix});
    return converted(decoded, info.videoSize, colours);
}

PicturePtr scaled(const PicturePtr& picture, const QSize& size, Colours colours)
{
    if (size == picture->size && colours == picture->colours)
        return picture;
    if (colours == Colours::Yuv)
        checkYuvSize(size, picture->colours);
    // One pass converts and resizes in a third of the time of two.
    const bool onePass = onlyConverts(*picture) && picture->colours == colours;
    return converted(onePass ? picture->inputs.front() : picture, size, colours);
}

PicturePtr cropped(const PicturePtr& picture, const QPoint& origin, const QSize& size)
{
    if (origin.x() < 0 || origin.y() < 0 || size.isEmpty()
        || size.width() > picture->size.width() - origin.x()
        || size.height() > picture->size.height() - origin.y()) {
        throw Error{Error::tr("the crop does not lie within the picture of %1x%2")
                        .arg(picture->size.width())
                        .arg(picture->size.height())};
    }
    if (picture->colours == Colours::Yuv)
        checkYuvCrop(origin, size);
    return size == picture->size ? picture : derive(Operation::Crop{origin}, {picture}, size);
}

PicturePtr letterBoxed(const PicturePtr& picture, double displayRatio, const QSize& size)
{
    if (picture->colours == Colours::Yuv)
        checkYuvSize(size, Colours::Yuv);
    else
        checkSize(size);
    const QSize fitted(evenLength(size.height() * displayRatio, size.width()),
                       evenLength(size.width() / displayRatio, size.height()));
    PicturePtr inner = scaled(picture, fitted, picture->colours);
    if (fitted == size)
        return inner;
    const QSize bars = size - fitted;
    return derive(Operation::Pad{{bars.width() / 4 * 2, bars.height() / 4 * 2}}, {inner}, size);
}

PicturePtr withoutFrame(const PicturePtr& picture, int frame)
{
    if (frame < 0)
        throw Error{Error::tr("there is no frame %1").arg(frame)};
    return derive(Operation::DeleteFrame{frame}, {picture}, picture->size);
}

PicturePtr atFrameRate(const PicturePtr& picture, FrameRate frameRate)
{
    frameRate = checkedRate(frameRate);
    if (frameRate == picture->frameRate)
        return picture;
    // The player mixes frames before they enter its filters, as they come from the source.
    for (const Picture* part = picture.get(); !is<Operation::Decode>(*part);
         part = part->inputs.front().get()) {
        if (!is<Operation::Scale>(*part) && !is<Operation::Crop>(*part) && !is<Operation::Pad>(*part))
            throw rateChangeRefused();
    }
    return make({Operation::ChangeRate{}, {picture}, picture->size, picture->colours, frameRate});
}

PicturePtr stacked(const PicturePtr& first, const PicturePtr& second, Qt::Orientation orientation)
{
    const QSize a = first->size;
    const QSize b = second->size;
    const bool beside = orientation == Qt::Horizontal;
    checkAlike(*first, *second, beside ? a.height() == b.height() : a.width() == b.width());
    return derive(Operation::Stack{orientation}, {first, second},
                  a + (beside ? QSize(b.width(), 0) : QSize(0, b.height())));
}

PicturePtr interleaved(const PicturePtr& first, const PicturePtr& second)
{
    checkAlike(*first, *second, first->size == second->size);
    const FrameRate frameRate =
        checkedRate(FrameRate::reduced(2 * first->frameRate.numerator, first->frameRate.denominator));
    return make({Operation::Interleave{}, {first, second}, first->size, first->colours, frameRate});
}

PicturePtr mixed(std::array<PicturePtr, 3> pictures, std::array<Channel, 3> channels)
{
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i]->colours != Colours::Rgb)
            throw Error{Error::tr("only an RGB clip has red, green and blue")};
        checkAlike(*pictures.front(), *pictures[i], pictures.front()->size == pictures[i]->size);

        // Taking the channel from where it came from saves making the grey picture in between.
        if (const auto* mix = std::get_if<Operation::Mix>(&pictures[i]->operation)) {
            const size_t wanted = size_t(channels[i]);
            channels[i] = mix->channels[wanted];
            pictures[i] = PicturePtr(pictures[i]->inputs[wanted]);
        }
    }
    return derive(Operation::Mix{channels}, {pictures.begin(), pictures.end()}, pictures.front()->size);
}

bool isAsDecoded(const Picture& picture)
{
    return onlyConverts(picture) && is<Operation::Decode>(*picture.inputs.front());
}

QString sourceFile(const Picture& picture)
{
    return source(picture).path;
}

const Operation::Decode& source(const Picture& picture)
{
    return std::get<Operation::Decode>(ingredients(picture).front()->operation);
}

qint64 frameCount(const Picture& picture)
{
    const std::vector<const Picture*> parts = ingredients(picture);
    const Picture& file = *parts.front();
    const qint64 ownFrames = std::get<Operation::Decode>(file.operation).frames->frameCount();
    double seconds = ownFrames / file.frameRate.toDouble();
    // A script changes its rate once at most, before any frame is deleted or joined, and the engine counts
    // the frames of the new rate in its own way.
    const auto change =
        std::ranges::find_if(parts, [](const Picture* part) { return is<Operation::ChangeRate>(*part); });
    if (change != parts.end()) {
        const RateChange rateChange{(*change)->inputs.front()->frameRate, (*change)->frameRate};
        seconds = rateChange.frameCount(ownFrames) / rateChange.to.toDouble();
    }
    return std::max<qint64>(std::llround((seconds - picture.secondsLost) * picture.frameRate.toDouble()), 1);
}

std::vector<const Picture*> ingredients(const Picture& picture)
{
    std::vector<const Picture*> found;
    collect(picture, found);
    return found;
}

void checkPlayable(const Picture& picture)
{
    int files = 0;
    qint64 pixelsInAll = 0;
    const std::vector<const Picture*> parts = ingredients(picture);
    for (const Picture* part : parts) {
        if (is<Operation::Decode>(*part))
            ++files;
        if (!is<Operation::Crop>(*part))
            pixelsInAll += pixels(part->size);
    }
    if (files > 1)
        throw Error{Error::tr("the picture comes from more than one source")};
    if (pixelsInAll > kMaxPixelsInAll)
        throw Error{Error::tr("its pictures need too much memory")};
    if (!isOneRateChange(parts))
        throw rateChangeRefused();
}

} // namespace Avs
