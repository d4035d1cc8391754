/*
 * Carries out one function call of a script. callFunction finds the name in a table, Call binds
 * the arguments to the parameter names listed there, and the chosen function reads them through
 * Call's typed getters. Functions that change a picture hand it to a builder such as cropped or
 * scaled, and return a copy of the clip with the new picture. What does not fit is thrown as an
 * Error without a line, which the evaluator adds.
 */
#include "script/avsfunctions.h"

#include "script/avserror.h"
#include "script/avsrate.h"

#include <QFileInfo>
#include <QHash>

#include <limits>

namespace Avs {
namespace {

constexpr double kMaxDisplayRatio = 1000;
constexpr FrameRate kSlowestRateChange{2, 3}; ///< Of the new rate to the old one.

/// The arguments of one call, by the names of the function's parameters.
class Call
{
public:
    // An unnamed argument takes the parameter whose index is the number already bound, named ones
    // included: after two, the third. Past the end value() gives an empty name, which means too
    // many. A parameter bound twice is refused as well.
    Call(const QStringList& parameters, const std::vector<Argument>& arguments, const FileOpener& openFile)
        : m_openFile(openFile)
    {
        for (const Argument& argument : arguments) {
            const QString name =
                argument.name.isEmpty() ? parameters.value(m_values.size()) : argument.name.toLower();
            if (name.isEmpty())
                throw Error{Error::tr("there are too many arguments")};
            if (!parameters.contains(name) || m_values.contains(name))
                throw Error{Error::tr("the argument \"%1\" is not expected").arg(argument.name)};
            m_values.insert(name, argument.value);
        }
    }

    bool has(const QString& name) const { return m_values.contains(name); }

    // The value must hold exactly T; nothing is converted, so a whole number does not pass as a
    // decimal.
    template <typename T>
    T get(const QString& name) const
    {
        const Value value = m_values.value(name);
        if (!std::holds_alternative<T>(value))
            throw unfit(name);
        return std::get<T>(value);
    }

    // The fallback is for an argument left out; one of the wrong type still throws.
    template <typename T>
    T get(const QString& name, const T& fallback) const
    {
        return has(name) ? get<T>(name) : fallback;
    }

    double number(const QString& name) const
    {
        const std::optional<double> number = toNumber(m_values.value(name));
        if (!number)
            throw unfit(name);
        return *number;
    }

    /// A whole number as it is, and a decimal as the engine takes it; invalid for none that can be played.
    FrameRate frameRate(const QString& name) const
    {
        // 25 becomes 25/1, and 0 or less an invalid rate; anything but a whole number goes through
        // number(), which throws if it is no number at all.
        const Value value = m_values.value(name);
        if (const int* whole = std::get_if<int>(&value))
            return *whole > 0 ? FrameRate{*whole, 1} : FrameRate{};
        return rateOfDecimal(number(name));
    }

    /// A clip that has a picture.
    Clip video(const QString& name = "clip") const
    {
        Clip clip = get<Clip>(name);
        if (!clip.picture)
            throw unfit(name);
        return clip;
    }

    Colours colours(Colours fallback) const
    {
        if (!has("colorspace"))
            return fallback;
        const QString name = get<QString>("colorspace").toLower();
        if (name != "yv12" && name != "rgb32")
            throw unfit("colorspace");
        return name == "yv12" ? Colours::Yuv : Colours::Rgb;
    }

    MediaFile source() const { return m_openFile(get<QString>("source")); }

    static Error unfit(const QString& name)
    {
        return {Error::tr("the argument \"%1\" is missing or wrong").arg(name)};
    }

private:
    QHash<QString, Value> m_values;
    const FileOpener& m_openFile;
};

/// The sound stays as it is, whatever happens to the frames.
Clip withPicture(Clip clip, PicturePtr picture)
{
    // The clip is a copy, so variables that hold the old one keep their picture; pixelAspect is
    // kept along with the sound.
    clip.picture = std::move(picture);
    return clip;
}

Clip videoOf(const MediaFile& file, const Call& call)
{
    const MediaInfo& info = file.info;
    if (!info.hasVideo())
        throw Error{Error::tr("the source has no video")};
    const std::shared_ptr<const SourceIndex> frames = SourceIndex::read(file.path, file.cancelled);
    if (!frames)
        throw Error{Error::tr("the frames of \"%1\" cannot be read").arg(QFileInfo(file.path).fileName())};
    // The last value is the aspect of one pixel: 16:9 on 720 x 576 gives 1.778 * 576 / 720 =
    // 1.422. The clip has no sound yet.
    return {decoded(file.path, info, frames, call.colours(Colours::Yuv)),
            info.displayAspectRatio * info.videoSize.height() / info.videoSize.width()};
}

Value videoSource(const Call& call)
{
    return videoOf(call.source(), call);
}

/// The engine's source starts a file's sound where its first video frame stands.
std::chrono::microseconds soundStart(const MediaFile& file)
{
    if (!file.info.hasVideo())
        return {};
    const std::shared_ptr<const SourceIndex> frames = SourceIndex::read(file.path, file.cancelled);
    // An index that cannot be read means a start of 0 here, whereas videoOf throws.
    return frames ? frames->start() : std::chrono::microseconds{};
}

Value audioSource(const Call& call)
{
    const MediaFile file = call.source();
    // Without a picture, so that video() refuses this clip and loop accepts it.
    return Clip{.picture = nullptr,
                .sound = SoundSource{.file = file.path,
                                     .stream = call.get("track", SoundSource::kFirstStream),
                                     .start = soundStart(file)}};
}

Value ffmpegSource(const Call& call)
{
    const MediaFile file = call.source();
    Clip clip = videoOf(file, call);
    if (call.has("atrack"))
        clip.sound =
            SoundSource{.file = file.path, .stream = call.get<int>("atrack"), .start = soundStart(file)};
    return clip;
}

Value audioDub(const Call& call)
{
    Clip clip = call.video("video");
    // Replaces the video's own sound, and leaves none if the second clip has none.
    clip.sound = call.get<Clip>("audio").sound;
    return clip;
}

Value loop(const Call& call)
{
    Clip clip = call.get<Clip>("clip");
    if (clip.picture)
        throw Error{Error::tr("only sound can be looped")};
    // Relies on a clip without a picture having a sound, as audioSource makes it.
    clip.sound->looped = true;
    return clip;
}

Value chr(const Call& call)
{
    const int code = call.get<int>("code");
    // Codes 1 to 127 pass, 0 and 128 do not.
    if (code <= 0 || code > std::numeric_limits<signed char>::max())
        throw Call::unfit("code");
    return QString(QChar(code));
}

Value width(const Call& call)
{
    return call.video().picture->size.width();
}

Value height(const Call& call)
{
    return call.video().picture->size.height();
}

Value crop(const Call& call)
{
    const Clip clip = call.video();
    return withPicture(clip, cropped(clip.picture, {call.get<int>("left"), call.get<int>("top")},
                                     {call.get<int>("width"), call.get<int>("height")}));
}

Value swscale(const Call& call)
{
    const Clip clip = call.video();
    const QSize before = clip.picture->size;
    // A side left out keeps its length: width=320 alone on 640 x 480 gives 320 x 480, not a
    // picture in proportion.
    const QSize size(call.get("width", before.width()), call.get("height", before.height()));
    return withPicture(clip, scaled(clip.picture, size, call.colours(clip.picture->colours)));
}

Value displayRatio(const Call& call)
{
    Clip clip = call.video();
    const double ratio = call.number("ratio");
    if (ratio < 1 / kMaxDisplayRatio || ratio > kMaxDisplayRatio)
        throw Call::unfit("ratio");
    // The pixels stay and only their shape changes: from 4:3 to 16:9 the pixel aspect is
    // multiplied by 1.778 / 1.333 = 1.333.
    clip.pixelAspect *= ratio / clip.displayRatio();
    return clip;
}

Value resizeLetterBox(const Call& call)
{
    const Clip clip = call.video();
    const QSize size(call.get<int>("width"), call.get<int>("height"));
    // The ratio is worked into the new picture, so its pixels are square from here on.
    return Clip{letterBoxed(clip.picture, clip.displayRatio(), size), 1, clip.sound};
}

Value deleteFrame(const Call& call)
{
    const Clip clip = call.video();
    return withPicture(clip, withoutFrame(clip.picture, call.get<int>("frame")));
}

Value convertFps(const Call& call)
{
    const Clip clip = call.video();
    const FrameRate old = clip.picture->frameRate;
    const FrameRate rate = call.frameRate("rate");
    // The engine refuses such a script, and so the preview does, in the engine's words. Two thirds of the
    // old rate itself are allowed, and a rate that has no fraction here is beyond doubt on one side.
    const FrameRate& least = kSlowestRateChange;
    const double slowest = old.toDouble() * least.toDouble();
    // Multiplied out in whole numbers, so that the limit itself is not lost to rounding: from 30
    // to 20 compares 3 * 20 with 2 * 30, and 60 < 60 is false; 19 gives 57 and is refused. An
    // invalid rate is compared as a decimal.
    const bool tooSlow = rate.isValid() ? least.denominator * rate.numerator * old.denominator
                                              < least.numerator * old.numerator * rate.denominator
                                        : call.number("rate") < slowest;
    if (tooSlow)
        throw Error{Error::tr("New frame rate too small. Must be greater than %1").arg(slowest, 0, 'f', 4)};
    return withPicture(clip, atFrameRate(clip.picture, rate));
}

// A template, so that each orientation is a plain function that fits Function::run. The sound and
// the pixel aspect come from the first clip; of the second only the picture is used.
template <Qt::Orientation orientation>
Value stack(const Call& call)
{
    const Clip first = call.video("first");
    return withPicture(first, stacked(first.picture, call.video("second").picture, orientation));
}

Value interleave(const Call& call)
{
    const Clip first = call.video("first");
    return withPicture(first, interleaved(first.picture, call.video("second").picture));
}

template <Channel channel>
Value showChannel(const Call& call)
{
    const Clip clip = call.video();
    return withPicture(clip, mixed({clip.picture, clip.picture, clip.picture}, {channel, channel, channel}));
}

Value mergeRgb(const Call& call)
{
    const Clip red = call.video("red");
    return withPicture(red, mixed({red.picture, call.video("green").picture, call.video("blue").picture},
                                  {Channel::Red, Channel::Green, Channel::Blue}));
}

// For calls that a script may contain but that change nothing here. The argument is bound but
// never read, so an imported script is not run.
Value nothing(const Call&)
{
    return {};
}

struct Function
{
    // In the order in which unnamed arguments fill them, and in lower case, as Call looks them up
    // that way.
    QStringList parameters;
    Value (*run)(const Call&);
};

} // namespace

Value callFunction(const QString& name, const std::vector<Argument>& arguments, const FileOpener& openFile)
{
    // Built once, at the first call. Keys must be in lower case, because the name is lowered
    // before the search.
    static const QHash<QString, Function> functions = {
        {"audiodub", {{"video", "audio"}, audioDub}},
        {"chr", {{"code"}, chr}},
        {"convertfps", {{"clip", "rate"}, convertFps}},
        {"crop", {{"clip", "left", "top", "width", "height"}, crop}},
        {"deleteframe", {{"clip", "frame"}, deleteFrame}},
        {"displayratio", {{"clip", "ratio"}, displayRatio}},
        {"ffaudiosource", {{"source", "track"}, audioSource}},
        // The player has its own threads, and needs no index to seek.
        {"ffmpegsource",
         {{"source", "atrack", "colorspace", "threads", "seekmode", "cachefile"}, ffmpegSource}},
        {"ffvideosource", {{"source"}, videoSource}},
        {"height", {{"clip"}, height}},
        {"import", {{"script"}, nothing}},
        {"interleave", {{"first", "second"}, interleave}},
        {"loop", {{"clip"}, loop}},
        {"mergergb", {{"red", "green", "blue"}, mergeRgb}},
        {"resizeletterbox", {{"clip", "width", "height"}, resizeLetterBox}},
        {"setmemorymax", {{"megabytes"}, nothing}},
        {"showblue", {{"clip"}, showChannel<Channel::Blue>}},
        {"showgreen", {{"clip"}, showChannel<Channel::Green>}},
        {"showred", {{"clip"}, showChannel<Channel::Red>}},
        {"stackhorizontal", {{"first", "second"}, stack<Qt::Horizontal>}},
        {"stackvertical", {{"first", "second"}, stack<Qt::Vertical>}},
        {"swscale", {{"clip", "width", "height", "colorspace"}, swscale}},
        {"width", {{"clip"}, width}},
    };

    const auto function = functions.constFind(name.toLower());
    if (function == functions.cend())
        throw Error{Error::tr("\"%1\" is not known").arg(name)};
    // Call's constructor throws for unknown or surplus arguments before the function runs; a
    // missing one shows only when the function asks for it.
    return function->run(Call(function->parameters, arguments, openFile));
}

} // namespace Avs
