/*
 * Turns a ScriptSettings into the text of a script for the conversion engine. shellContentType
 * decides how the views are joined, scriptTemplate picks the text, and completeScript gathers the
 * values for the remaining placeholders and puts them in. composeScript runs these in turn. A
 * value that has been put in is not searched again, so the anaglyph's lines have to be complete
 * beforehand.
 */
#include "threed/avsgenerator.h"

#include "script/avsquote.h"
#include "threed/avstemplates.h"

#include <QMap>
#include <QRegularExpression>
#include <QThread>

#include <cmath>

namespace {

using Placeholders = QMap<QString, QString>;

constexpr char kHeaderScript[] = "/AVSScripts/Pattern/StandardHeader.pat";
constexpr char kToYv12[] = R"(.swscale(colorspace="yv12"))";
constexpr double kHighestFrameRate = 100;
constexpr double kFallbackFrameRate = 25;
constexpr int kWidthAlignment = 4;
// Every script ends in YUV, whose colour is at half resolution.
constexpr int kHeightAlignment = 2;

/// In one pass, so that a path which looks like a placeholder stays as it is.
QString filled(const QString& text, const Placeholders& values)
{
    QStringList names;
    // Unescaped, the dollar sign would be an anchor. The names are tried in the map's sorted
    // order, a shorter one before a longer one that begins with it, so no placeholder may be the
    // beginning of another.
    for (auto name = values.keyBegin(); name != values.keyEnd(); ++name)
        names << QRegularExpression::escape(*name);

    QString result;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : QRegularExpression(names.join('|')).globalMatch(text)) {
        result += text.sliced(copied, match.capturedStart() - copied) + values[match.captured()];
        copied = match.capturedEnd();
    }
    return result + text.sliced(copied);
}

Placeholders anaglyphViews(const char* first, const char* second, bool swapped)
{
    // The templates take red from $PART2 and green and blue from $PART1, so without a swap the
    // second view is the red one.
    return {{"$PART1", swapped ? second : first}, {"$PART2", swapped ? first : second}};
}

Placeholders stacked(const QString& expression, const QString& resize = {})
{
    return {{"$VideoStacked", "VideoStacked = " + expression},
            {"$VideoResize", resize},
            {"$RETURN", "VideoStacked"}};
}

QString scaledTo(const QSize& frame)
{
    return QString("VideoStacked = VideoStacked.swscale(width=%1, height=%2)")
        .arg(frame.width())
        .arg(frame.height());
}

/// Empty for an output that is no layout. The uneven blanks are part of what the engine is given.
Placeholders layoutValues(ShellContentType content, const QString& colorArea, const ScriptSettings& settings)
{
    const bool swapped = settings.swapChecked && !settings.swapHidden;
    const QString views = swapped ? "(dependsview, baseview)" : "(baseview, dependsview)";

    switch (content) {
    // The first replacement reaches the yv12 in the template's source line but not the one in
    // colorArea, which goes in as a value, so the script still ends in YUV.
    case ShellContentType::Anaglyph:
        // Channels are merged in RGB. The template names a colour space only where it decodes.
        return {{"yv12", "rgb32"},
                {"$VideoStacked", ""},
                {"$VideoResize", colorArea},
                {"$RETURN", "VideoStacked"}};
    case ShellContentType::AnaglyphOf2D:
        return anaglyphViews("f1", "f2", swapped);
    case ShellContentType::SideBySide:
        return stacked(swapped ? "StackHorizontal(dependsview,baseview)"
                               : "StackHorizontal(baseview ,dependsview)",
                       scaledTo(frameSizeOf(settings.viewSize, StereoFormat::SideBySide)));
    case ShellContentType::SideBySideOf2D:
        return stacked("StackHorizontal" + views + kToYv12);
    case ShellContentType::SideBySideHalf:
        return stacked("StackHorizontal" + views + kToYv12, AVS_SQUEEZE_WIDTH);
    case ShellContentType::TopBottom:
        return stacked(swapped ? "StackVertical(dependsview,baseview)"
                               : "StackVertical(baseview,dependsview)",
                       scaledTo(frameSizeOf(settings.viewSize, StereoFormat::TopBottom)));
    case ShellContentType::TopBottomOf2D:
        return stacked("StackVertical" + views + kToYv12);
    case ShellContentType::TopBottomHalf:
        return stacked("StackVertical" + views, AVS_SQUEEZE_HEIGHT);
    case ShellContentType::LeftView:
    case ShellContentType::TopView:
        return stacked("baseview");
    case ShellContentType::RightView:
    case ShellContentType::BottomView:
    case ShellContentType::Sequential:
        return stacked("dependsview");
    }
    // shellContentType may cast a code that no case names. The empty map is how hasOutputLayout
    // recognises it.
    return {};
}

struct Halves
{
    int length;
    int secondStart;
};

/// A picture in YUV has its colour at half resolution, so the engine cuts it only at even places: halves
/// of an odd length each lose a line, on the side where they meet (854 wide: 426 at 0 and at 428).
Halves halvesOf(int length, bool cutInYuv)
{
    // An odd length also drops its last line: 1081 gives two halves of 540, at 0 and at 540.
    const int half = length / 2;
    if (!cutInYuv || half % 2 == 0)
        return {half, half};
    return {half - 1, half + 1};
}

/// Where the views are cut out, with the cuts that do not fit the source turned into comments. Those keep
/// the plain halves, and so do the cuts of a picture in RGB, which may lie anywhere.
Placeholders cuttingValues(StereoFormat source, ShellContentType content, const QSize& frame)
{
    const bool above = isTopBottom(source);
    const bool beside = isSideBySide(source) || source == StereoFormat::Anaglyph;
    // Has to agree with the rgb32 that layoutValues puts in for the same content. Only in RGB may
    // a width of 854 be cut into 427 at 0 and 427 at 427.
    const bool inYuv = content != ShellContentType::Anaglyph;
    const Halves across = halvesOf(frame.width(), beside && inYuv);
    const Halves down = halvesOf(frame.height(), above && inYuv);
    Placeholders values{{"$HALF_WIDTH", QString::number(across.length)},
                        {"$DEPENDS_LEFT", QString::number(across.secondStart)},
                        {"$HALF_HEIGHT", QString::number(down.length)},
                        {"$DEPENDS_TOP", QString::number(down.secondStart)}};
    // An empty value keeps a pair of cuts, and # comments it out. The templates for a 2D source
    // have no such lines and need no values.
    if (above || beside)
        values.insert({{"$REM_TB", above ? "" : "#"}, {"$REM_LR", above ? "#" : ""}});
    return values;
}

double displayRatio(const ScriptSettings& settings)
{
    // A source of unknown size is taken to fill the view.
    if (settings.sourceSize.isEmpty())
        return aspectRatio(settings.viewSize);
    if (settings.sourceAspectRatio > 0 && std::isfinite(settings.sourceAspectRatio))
        return viewAspectRatio(settings.sourceAspectRatio, settings.source);
    return viewAspectRatio(settings.sourceSize, settings.source);
}

double outputFrameRate(double sourceRate)
{
    // Zero, negative rates and those above 100 give 25, while 100 itself is kept. NaN fails the
    // first comparison and gives 25 too.
    return sourceRate > 0 && sourceRate <= kHighestFrameRate ? sourceRate : kFallbackFrameRate;
}

} // namespace

ShellContentType shellContentType(const ScriptSettings& settings)
{
    using Purpose = ScriptSettings::Purpose;
    const StereoFormat output = settings.output;

    // A 2D source has codes of its own for these three: its anaglyph is 2, while that of a 3D
    // source becomes 1 through the cast at the end. That cast relies on the two enums sharing
    // their codes.
    if (!settings.is3DSrc) {
        if (output == StereoFormat::Anaglyph)
            return ShellContentType::AnaglyphOf2D;
        if (output == StereoFormat::SideBySide)
            return ShellContentType::SideBySideOf2D;
        if (output == StereoFormat::TopBottom)
            return ShellContentType::TopBottomOf2D;
    } else if (settings.purpose == Purpose::SourceChoice && output == StereoFormat::Source2D) {
        return ShellContentType::LeftView;
    } else if (settings.purpose == Purpose::Output2D && isTopBottom(settings.source)) {
        return output == StereoFormat::Output2D ? ShellContentType::TopView : ShellContentType::BottomView;
    }
    return ShellContentType(output);
}

bool hasOutputLayout(ShellContentType content)
{
    // Whether there is a layout depends on the content alone, so the other arguments can be empty.
    return !layoutValues(content, {}, {}).isEmpty();
}

QString scriptTemplate(const ScriptSettings& settings)
{
    if (settings.is3DSrc) {
        // A source choice keeps $VideoFormat in its template. completeScript blanks it later, so
        // the finished script is the same either way.
        return settings.purpose == ScriptSettings::Purpose::SourceChoice
                   ? AVS_SHELL_3D_NEW
                   : filled(AVS_SHELL_3D_NEW, {{"$VideoFormat", ""}});
    }
    if (settings.output == StereoFormat::Sequential)
        return AVS_SHELL_COLOR_2D_SHUTTER;
    // completeScript has no value for $RATIO, so it is filled here. A depth of 10 widens 1920 by
    // 1920 * 10 / 200 = 96 to 2016, and one view is then cut 48 in from the left.
    return filled(settings.output == StereoFormat::Anaglyph ? AVS_SHELL_COLOR_2D_NEW : AVS_SHELL_2D_NEW,
                  {{"$RATIO", QString::number(settings.depth)}});
}

QString anaglyphLines(bool swapped)
{
    return filled(AVS_SHELL_COLOR, anaglyphViews("baseview", "dependsview", swapped));
}

QSize scriptViewSize(const QSize& view)
{
    // 1366 by 769 becomes 1364 by 768, and an unset size of -1 by -1 becomes 0 by 0.
    return {view.width() - view.width() % kWidthAlignment, view.height() - view.height() % kHeightAlignment};
}

QString completeScript(const QString& text, ShellContentType content, const QString& colorArea,
                       const ScriptSettings& requested)
{
    ScriptSettings settings = requested;
    // Done before anything reads the size, so that the output size, the ratio and the layout's
    // scaling agree.
    settings.viewSize = scriptViewSize(requested.viewSize);
    // A quoted path brings its own quotes, so it replaces those of the template too.
    Placeholders values{
        {R"("$HEADER")", Avs::quotedPath(settings.applicationDir + kHeaderScript)},
        {R"("$FILENAME")", Avs::quotedPath(settings.sourcePath)},
        {R"("$FFINDEX")", Avs::quotedPath(QString(settings.indexPath).replace('\\', '/'))},
        {"$VideoThreads", QString::number(settings.threads)},
        {"$AudioTrack", QString::number(settings.audioIndex)},
        {"$WIDTH", QString::number(settings.sourceSize.width())},
        {"$HEIGHT", QString::number(settings.sourceSize.height())},
        {"$OutputWidth", QString::number(settings.viewSize.width())},
        {"$OutputHeight", QString::number(settings.viewSize.height())},
        {"$OutputFrameRate", QString::number(outputFrameRate(settings.frameRate))},
        {"$DisplayRatio", QString::number(displayRatio(settings), 'f', 3)},
        {"$VideoFormat", ""},
        {"$VideoResize", ""},
    };
    values.insert(cuttingValues(settings.source, content, settings.sourceSize));
    // Goes in after the defaults, because insert replaces values that exist: a layout's
    // $VideoResize takes the place of the blank one above.
    values.insert(layoutValues(content, colorArea, settings));
    return filled(AVS_HEADER + text, values);
}

QString composeScript(const ScriptSettings& settings)
{
    return completeScript(scriptTemplate(settings), shellContentType(settings),
                          anaglyphLines(settings.swapChecked), settings);
}

int cpuNumber()
{
    // Worked out on the first call and kept, so a later change in the number of processors does
    // not show.
    static const int g_cpuNumber = QThread::idealThreadCount();
    return g_cpuNumber;
}
