#include "script/avspicture.h"

#include "script/avserror.h"

#include <algorithm>

namespace Avs {
namespace {

constexpr int kMaxSide = 16384;
constexpr qint64 kMaxPixels = 40'000'000; // An 8K frame that is widened for depth.
constexpr qint64 kMaxPixelsInAll = 6 * kMaxPixels;

// A slower picture would keep many frames of a faster one waiting in memory.
constexpr double kMinFrameRate = 1;
constexpr double kMaxFrameRate = 1000;
constexpr double kUsualFrameRate = 25;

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

double checkedRate(double frameRate)
{
    if (!(frameRate > 0 && frameRate <= kMaxFrameRate))
        throw Error{Error::tr("%1 frames a second cannot be played").arg(frameRate)};
    return std::max(frameRate, kMinFrameRate);
}

void checkAlike(const Picture& first, const Picture& second, bool sizesFit)
{
    if (!sizesFit)
        throw Error{Error::tr("the clips differ in size")};
    if (first.colours != second.colours)
        throw Error{Error::tr("the clips differ in colour space")};
    if (!qFuzzyCompare(first.frameRate, second.frameRate))
        throw Error{Error::tr("the clips differ in frame rate")};
}

PicturePtr make(Picture picture)
{
    checkSize(picture.size);
    if (!picture.inputs.empty()) {
        // The engine repeats the last frame of a shorter input, but lets a merge of channels end with
        // its red one.
        picture.secondsLost = is<Operation::Mix>(picture)
                                  ? picture.inputs.front()->secondsLost
                                  : std::ranges::min(picture.inputs, {}, &Picture::secondsLost)->secondsLost;
        if (picture.colours == Colours::Yuv)
            picture.colourMatrix = picture.inputs.front()->colourMatrix;
    }
    if (is<Operation::DeleteFrame>(picture))
        picture.secondsLost += 1 / picture.frameRate;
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
    return length > limit - 1 ? limit : std::clamp(2 * qRound(length / 2), 1, limit);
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
    const double ownRate = frames->rate().toDouble();
    const bool plausible = ownRate > 0 && ownRate <= kMaxFrameRate;
    const double rate = checkedRate(plausible ? ownRate : kUsualFrameRate);
    const PicturePtr decoded =
        make({Operation::Decode{path, frames}, {}, info.videoSize, Colours::Yuv, rate, info.colourMatrix});
    return converted(decoded, info.videoSize, colours);
}

PicturePtr scaled(const PicturePtr& picture, const QSize& size, Colours colours)
{
    if (size == picture->size && colours == picture->colours)
        return picture;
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
    return size == picture->size ? picture : derive(Operation::Crop{origin}, {picture}, size);
}

PicturePtr letterBoxed(const PicturePtr& picture, double displayRatio, const QSize& size)
{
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

PicturePtr atFrameRate(const PicturePtr& picture, double frameRate)
{
    // The conversion stays last, where a resize that follows can take it over.
    if (onlyConverts(*picture))
        return converted(atFrameRate(picture->inputs.front(), frameRate), picture->size, picture->colours);
    return make(
        {Operation::ChangeRate{}, {picture}, picture->size, picture->colours, checkedRate(frameRate)});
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
    const double frameRate = checkedRate(2 * first->frameRate);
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
    const Picture& file = *ingredients(picture).front();
    const qint64 ownFrames = std::get<Operation::Decode>(file.operation).frames->frameCount();
    const double seconds = ownFrames / file.frameRate - picture.secondsLost;
    return std::max<qint64>(std::llround(seconds * picture.frameRate), 1);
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
    for (const Picture* part : ingredients(picture)) {
        if (is<Operation::Decode>(*part))
            ++files;
        if (!is<Operation::Crop>(*part))
            pixelsInAll += pixels(part->size);
    }
    if (files > 1)
        throw Error{Error::tr("the picture comes from more than one source")};
    if (pixelsInAll > kMaxPixelsInAll)
        throw Error{Error::tr("its pictures need too much memory")};
}

} // namespace Avs
