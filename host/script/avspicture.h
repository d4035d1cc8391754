#pragma once

#include "media/framerate.h"
#include "media/mediaprobe.h"
#include "media/sourceindex.h"

#include <QPoint>

#include <array>
#include <memory>
#include <variant>
#include <vector>

namespace Avs {

struct Picture;
using PicturePtr = std::shared_ptr<const Picture>;

enum class Colours { Yuv, Rgb };
enum class Channel { Red, Green, Blue };

/// How a picture comes about from its inputs. The size, colours and rate to reach are the picture's own.
namespace Operation {
struct Decode
{
    QString path;
    std::shared_ptr<const SourceIndex> frames;
};
struct Scale
{
};
struct Crop
{
    QPoint origin;
};
struct Pad
{
    QPoint origin;
};
struct DeleteFrame
{
    int frame;
};
struct ChangeRate
{
};
struct Stack
{
    Qt::Orientation orientation;
};
struct Mix
{
    std::array<Channel, 3> channels; ///< What is taken from each input, to become red, green and blue.
};
struct Interleave
{
};
using Any = std::variant<Decode, Scale, Crop, Pad, DeleteFrame, ChangeRate, Stack, Mix, Interleave>;
} // namespace Operation

/// The moving picture of a clip, as a recipe that holds no frames. The functions below make them, and
/// throw Error for one that cannot exist or is too large to play.
struct Picture
{
    Operation::Any operation;
    std::vector<PicturePtr> inputs;
    QSize size;
    Colours colours;
    FrameRate frameRate;
    std::optional<int> colourMatrix = {}; ///< The file's, unless the picture has been RGB since.
    double secondsLost = 0;               ///< How much sooner than its file it ends.
};

template <typename T>
bool is(const Picture& picture)
{
    return std::holds_alternative<T>(picture.operation);
}

/// The file's frames as the script engine's source numbers them, at the rate that it gives them.
PicturePtr decoded(const QString& path, const MediaInfo& info,
                   const std::shared_ptr<const SourceIndex>& frames, Colours colours);
PicturePtr scaled(const PicturePtr& picture, const QSize& size, Colours colours);
PicturePtr cropped(const PicturePtr& picture, const QPoint& origin, const QSize& size);
/// The picture, shown at that ratio of width to height, as large as it fits between black bars.
PicturePtr letterBoxed(const PicturePtr& picture, double displayRatio, const QSize& size);
PicturePtr withoutFrame(const PicturePtr& picture, int frame);
/// Only of a picture that is its source's with nothing done to it but resizing, cropping and padding.
PicturePtr atFrameRate(const PicturePtr& picture, FrameRate frameRate);
PicturePtr stacked(const PicturePtr& first, const PicturePtr& second, Qt::Orientation orientation);
PicturePtr interleaved(const PicturePtr& first, const PicturePtr& second);
/// Red, green and blue are the given channels of the three pictures.
PicturePtr mixed(std::array<PicturePtr, 3> pictures, std::array<Channel, 3> channels);

/// Whether this is a file's picture with at most its colour space changed.
bool isAsDecoded(const Picture& picture);
QString sourceFile(const Picture& picture);
const Operation::Decode& source(const Picture& picture);
/// How many frames it has, and so how long it lasts: the engine's length, whatever the sound does.
qint64 frameCount(const Picture& picture);

/// The picture and all that it is made from, each once and after its inputs.
std::vector<const Picture*> ingredients(const Picture& picture);

/// Throws Error unless the picture is made from one source, with a reasonable amount of memory, and uses the
/// source's frames at no more than one rate.
void checkPlayable(const Picture& picture);

} // namespace Avs
