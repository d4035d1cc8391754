/*
 * Turns a script file into a plan for the player. readScript has the text parsed and evaluated,
 * lending the evaluator a callback that probes the media files the script names, and planOf
 * translates the resulting clip into a source file, a graph, a sound and a length. A failure on
 * the way is thrown as Error and ends in readScript as one line of text.
 */
#include "script/avsreader.h"

#include "media/localfile.h"
#include "script/avserror.h"
#include "script/avsevaluator.h"
#include "script/avsgraph.h"

#include <QDir>
#include <QFile>

namespace Avs {
namespace {

constexpr qint64 kMaxScriptBytes = 64 * 1024;
constexpr qsizetype kMaxReasonLength = 120;

QString textOf(QFile& file)
{
    // One byte past the limit is asked for, so that a file of exactly 65536 bytes passes and a
    // longer one is noticed without being read whole.
    const QByteArray bytes = file.read(kMaxScriptBytes + 1);
    if (bytes.size() > kMaxScriptBytes)
        throw Error{Error::tr("it is too long")};
    return QString::fromUtf8(bytes);
}

MediaFile probe(const QString& path, const std::atomic_bool* cancelled)
{
    const std::optional<MediaInfo> info = probeMedia(path);
    if (!info)
        throw Error{Error::tr("\"%1\" cannot be opened").arg(QFileInfo(path).fileName())};
    return {path, *info, cancelled};
}

PlaybackPlan planOf(const Clip& clip)
{
    const Picture& picture = *clip.picture;
    const Operation::Decode& file = source(picture);
    PlaybackPlan plan{file.path, std::nullopt, clip.sound, file.frames, {}, {}};
    if (!isAsDecoded(picture))
        plan.graph = pictureGraph(picture, clip.displayRatio());
    // 100 frames at 30000/1001 last 3336667 microseconds, given as 3336 ms. Rounding to
    // microseconds first keeps a tiny floating-point error from costing a whole millisecond.
    const auto lengthOf = [](const Picture& picture) {
        const qint64 frames = frameCount(picture);
        return std::chrono::floor<std::chrono::milliseconds>(std::chrono::microseconds(
            std::llround(double(frames) * 1e6 * double(picture.frameRate.denominator)
                         / double(picture.frameRate.numerator))));
    };
    plan.length = lengthOf(picture);
    // Until the index is final the frame count may still change, so the plan can measure again.
    // The lambda shares the picture, since the clip is gone by then.
    if (!file.frames->isFinal())
        plan.measureLength = [lengthOf, picture = clip.picture] { return lengthOf(*picture); };
    return plan;
}

QString describe(const Error& error)
{
    // A name from the script may be of any length, and a file's name may hold line breaks.
    QString reason = error.text.simplified();
    if (reason.size() > kMaxReasonLength)
        reason = reason.left(kMaxReasonLength / 2) + QChar(u'…') + reason.right(kMaxReasonLength / 2);
    // The engine's own words end their sentences themselves.
    if (!reason.endsWith('.') && !reason.endsWith('!'))
        reason += '.';
    return error.line ? Error::tr("Script error in line %1: %2").arg(QString::number(error.line), reason)
                      : Error::tr("The script cannot be played: %1").arg(reason);
}

} // namespace

bool isScript(const QString& path)
{
    return path.endsWith(".avs", Qt::CaseInsensitive);
}

std::optional<PlaybackPlan> readScript(const QString& path, QString* error, const std::atomic_bool* cancelled)
{
    // Opening a pipe could wait for ever. A script is held to what a video is held to, in the same words.
    FileKind kind = FileKind::Regular;
    const std::unique_ptr<QFile> file = openLocalFile(path, &kind);
    if (!file) {
        if (error)
            *error = fileKindProblem(kind);
        return std::nullopt;
    }
    const QDir folder = QFileInfo(path).absoluteDir();
    try {
        // Relative names count from the script's folder, not from the working directory.
        return planOf(evaluate(parse(textOf(*file)), [&](const QString& name) {
            return probe(folder.absoluteFilePath(name), cancelled);
        }));
    } catch (const Error& failure) {
        if (error)
            *error = describe(failure);
        return std::nullopt;
    }
}

} // namespace Avs
