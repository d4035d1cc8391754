/*
 * Hands the scripts of composeScript to the player's own reader, which shows whether they work and
 * not just how they read. played() decodes a script to its end, while refusal() only asks whether
 * it is accepted. conversionsOf lists the conversions for a source size, and both the test for
 * even numbers and the one for accepted digests go through that list. The clips must exist
 * beforehand, among them a stereo clip for each size in kSources.
 */
#include "host/script/scriptfile.h"
#include "media/videoreader.h"
#include "script/avsreader.h"
#include "support/kxtest.h"
#include "threed/avsgenerator.h"
#include "wizardfixture.h"

#include <QCryptographicHash>
#include <QRegularExpression>

// Lets the settings travel through a test's data table as a column. It has to stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(ScriptSettings)

namespace {

constexpr QSize kClipSize(320, 180);
constexpr int kClipFrames = 10;
constexpr double kClipRate = 25;

/// What the player makes of the script: "10 frames of 320x180", or its complaint.
QString played(const ScriptSettings& settings)
{
    QString error;
    // The error comes from whichever step fails first: reading the script, or opening the video of
    // a plan that was read.
    const std::optional<PlaybackPlan> plan = Avs::readScript(scriptFile(composeScript(settings)), &error);
    const auto video = plan ? VideoReader::open(*plan, &error) : nullptr;
    if (!video)
        return error;

    int frames = 0;
    QSize size;
    // Goes from the start until the reader gives an empty frame. The count rises after each frame
    // taken, so it ends as the number of frames, and the size is that of the last one. A video
    // without frames gives a count of 0, not a complaint.
    for (VideoFrame frame = video->frameAt({}); frame; frame = video->next(), ++frames)
        size = frame.size();
    return QString("%1 frames of %2").arg(frames).arg(sizeText(size));
}

// Several of these have sides whose half is odd: 854 gives 427, 566 gives 283, 10 gives 5 and 6
// gives 3. The smallest leave a view only a line or a few pixels.
const QList<QSize> kSources{{8, 2},     {8, 4},      {10, 4},    {12, 6},     {10, 6},
                            {854, 480}, {1000, 566}, {720, 576}, {1920, 1080}};

struct Conversion
{
    // Serves as the row name in one test and as the key into acceptedscripts.txt in another, so
    // its format must stay as it is. It contains the numeric values of the enums, so reordering
    // those changes the keys too.
    QString name;
    ScriptSettings settings;
};

/// Every conversion that the wizard offers for a source of that size and of square pixels, with the output
/// size following the source's, and the paths and numbers of the fixtures.
QList<Conversion> conversionsOf(const QSize& source)
{
    using enum StereoFormat;
    using Purpose = ScriptSettings::Purpose;
    QList<Conversion> found;
    // Adds a conversion twice, as it is and swapped. With 6 outputs for a flat source and 7
    // entries for each of 4 stereo layouts, a source size gets 2 * 34 = 68 conversions.
    const auto add = [&](StereoFormat layout, StereoFormat output, Purpose purpose) {
        for (const bool swapped : {false, true}) {
            // The paths here become part of the script text and so of its digest. Changing them
            // would make the accepted digests fail, though no template had changed.
            ScriptSettings settings{.is3DSrc = layout != Source2D,
                                    .purpose = purpose,
                                    .source = layout,
                                    .output = output,
                                    .sourceSize = source,
                                    .sourceAspectRatio = aspectRatio(source),
                                    .viewSize = viewSizeOf(source, layout),
                                    .depth = 4,
                                    .swapChecked = swapped,
                                    .frameRate = 25,
                                    .audioIndex = 1,
                                    .threads = 4,
                                    .sourcePath = "/v/a.mkv",
                                    .indexPath = "/t/i.ffindex",
                                    .applicationDir = "/app"};
            found.append({QString("%1 %2 to %3 for %4%5")
                              .arg(sizeText(source))
                              .arg(int(layout))
                              .arg(int(output))
                              .arg(int(purpose))
                              .arg(swapped ? " swapped" : ""),
                          settings});
        }
    };
    const auto outputs = {Anaglyph, SideBySide, SideBySideHalf, TopBottom, TopBottomHalf};
    for (const StereoFormat output : outputs)
        add(Source2D, output, Purpose::Output3D);
    // Only a flat source is offered the sequential output, so it stays out of the list shared with
    // the stereo layouts.
    add(Source2D, Sequential, Purpose::Output3D);
    for (const StereoFormat layout : {SideBySide, SideBySideHalf, TopBottom, TopBottomHalf}) {
        for (const StereoFormat output : outputs)
            add(layout, output, Purpose::Output3D);
        add(layout, Output2D, Purpose::Output2D);
        // To show the source as chosen, the output is the same layout as the source.
        add(layout, layout, Purpose::SourceChoice);
    }
    return found;
}

QString stereoClip(const QSize& size)
{
    return clipPath(QString("stereo-%1.mkv").arg(sizeText(size)));
}

/// Empty when the player takes the script of that conversion.
QString refusal(ScriptSettings settings)
{
    // The settings are a copy, so the made-up path of conversionsOf is replaced by a real clip
    // only here, and the caller's settings keep their text.
    settings.sourcePath = stereoClip(settings.sourceSize);
    QString error;
    return Avs::readScript(scriptFile(composeScript(settings)), &error) ? QString() : error;
}

QByteArray digest(const QString& script)
{
    // Keeps 16 hex digits, which are 64 bits of the hash: enough to notice a changed script, and
    // short enough for a line in a list.
    return QCryptographicHash::hash(script.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

} // namespace

class ScriptsPlayTest : public KxTest
{
    Q_OBJECT

private slots:
    void everyLayoutPlaysToTheEndAtItsSize_data()
    {
        using enum StereoFormat;
        using Purpose = ScriptSettings::Purpose;
        QTest::addColumn<ScriptSettings>("settings");

        // Sets just what tells the rows apart. The path, size, rate, view and swap are filled in
        // by the test itself, the same way for every row.
        const auto row = [](StereoFormat source, StereoFormat output, Purpose purpose, int depth = 0) {
            ScriptSettings settings;
            settings.is3DSrc = source != Source2D;
            settings.source = source;
            settings.output = output;
            settings.purpose = purpose;
            settings.depth = depth;
            QTest::addRow("%d to %d, purpose %d, depth %d", int(source), int(output), int(purpose), depth)
                << settings;
        };
        const auto outputs = {Anaglyph, SideBySide, SideBySideHalf, TopBottom, TopBottomHalf};
        for (const StereoFormat output : outputs) {
            for (const int depth : {1, 4, 20})
                row(Source2D, output, Purpose::Output3D, depth);
        }
        row(Source2D, Sequential, Purpose::Output3D);
        // The list of outputs serves as the list of sources here, so an anaglyph is tried as a
        // source too, which conversionsOf does not do.
        for (const StereoFormat source : outputs) {
            for (const StereoFormat output : outputs)
                row(source, output, Purpose::Output3D);
            row(source, Output2D, Purpose::Output2D);
            row(source, source, Purpose::SourceChoice);
        }
    }
    void everyLayoutPlaysToTheEndAtItsSize()
    {
        QFETCH(ScriptSettings, settings);
        settings.sourcePath = clipPath("script-quarters.mkv");
        settings.sourceSize = kClipSize;
        settings.frameRate = kClipRate;
        // A sequential script shows 2 * 10 - 1 = 19 frames, one short of twice the clip.
        const int frames = settings.output == StereoFormat::Sequential ? 2 * kClipFrames - 1 : kClipFrames;

        // An odd height loses a line, as YUV needs an even one.
        const QSize ownView = viewSizeOf(kClipSize, settings.source);
        for (const auto& [requested, view] :
             {std::pair{ownView, ownView}, {QSize(100, 75), QSize(100, 74)}}) {
            settings.viewSize = requested;
            for (const bool swapped : {false, true}) {
                settings.swapChecked = swapped;
                // Swapped, the red of a 2D anaglyph is the view that lacks the first frame, and a merge of
                // channels ends with its red.
                const bool shortened =
                    swapped && !settings.is3DSrc && settings.output == StereoFormat::Anaglyph;
                // The frame size follows from the view and the output layout. A swapped anaglyph
                // of a flat source is expected to have 10 - 1 = 9 frames.
                QCOMPARE(played(settings), QString("%1 frames of %2")
                                               .arg(frames - int(shortened))
                                               .arg(sizeText(frameSizeOf(view, settings.output))));
            }
        }
    }

    void everyConversionOfEverySourceCutsItsPictureEvenly_data()
    {
        QTest::addColumn<ScriptSettings>("settings");
        for (const QSize& source : kSources) {
            for (const Conversion& conversion : conversionsOf(source)) {
                const ScriptSettings& settings = conversion.settings;
                // The README names these sources as unsupported.
                const int width = source.width();
                // Whole-number arithmetic throughout, with a depth of 4. A width of 10 grows by 10
                // * 4 / 200 = 0 and is cut to 8, less than 10, so it is left out. 854 grows by 17
                // to 871, which is cut to 868 and still covers the picture.
                const bool narrow2D =
                    !settings.is3DSrc && (width + width * settings.depth / 200) / 4 * 4 < width;
                // With a height of 2, each of the stacked views would be a single line.
                const bool lowStack = isTopBottom(settings.source) && source.height() < 4;
                if (!narrow2D && !lowStack)
                    QTest::newRow(qPrintable(conversion.name)) << settings;
            }
        }
    }
    void everyConversionOfEverySourceCutsItsPictureEvenly()
    {
        QFETCH(ScriptSettings, settings);
        // The script must be accepted at all before its numbers are worth a look.
        QCOMPARE(refusal(settings), QString());

        // Sizes of the output, and cuts out of a source that is decoded in YUV.
        const QStringList lines = composeScript(settings).split('\n');
        // The fourth line of the script tells whether the source is decoded as YV12. That format
        // shares a colour sample among 2 x 2 pixels, so a cut at an odd place would split one.
        const bool cutInYuv = lines.value(3).endsWith("\"yv12\")");
        // Captures a whole list of numbers at once: "crop(0, 0, 426, 480" gives "0, 0, 426, 480",
        // which is split below. Sizes given by a variable, such as width=vw, do not match.
        const QRegularExpression numbers(
            R"((?:crop\(|OutputWidth=|OutputHeight=|width=|height=)(\d+(?:, \d+)*))");
        QStringList odd;
        for (const QString& line : lines) {
            // Comments are not run, and a cut outside YUV may be odd, so neither is checked.
            if (line.startsWith('#') || (line.contains("crop(") && !cutInYuv))
                continue;
            for (const QRegularExpressionMatch& match : numbers.globalMatch(line)) {
                for (const QString& number : match.captured(1).split(", ")) {
                    if (number.toInt() % 2)
                        odd << line;
                }
            }
        }
        QVERIFY2(odd.isEmpty(), qPrintable(odd.join('\n')));
    }

    void theWizardWritesScriptsThatPlayForHalvesOfOddSides_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("view");
        // Half of 854 is 427, but the view is expected to be 424 wide. In the next row, half of
        // 566 is 283 and the view has 282 lines.
        QTest::newRow("side by side") << QSize(854, 480) << "btnHSplit"
                                      << "424x480";
        QTest::newRow("top and bottom") << QSize(1000, 566) << "btnVSplit"
                                        << "1000x282";
    }
    void theWizardWritesScriptsThatPlayForHalvesOfOddSides()
    {
        QFETCH(QSize, source);
        QFETCH(QString, layout);
        WizardFixture f(source, {}, stereoClip(source));
        f.click("btn3dto3d " + layout + " wizardBtnNext");
        // One wizard goes through all the outputs in turn, so each script is also written after a
        // change from the one before.
        for (const char* output :
             {"btnColorShow", "btnHSplit", "btnHSplitHalf", "btnVSplit", "btnVSplitHalf"}) {
            f.click(output);
            QString error;
            QVERIFY2(Avs::readScript(f.value("current_3deffect_avs_url").toString(), &error),
                     qPrintable(output + (": " + error)));
            // The expected size is that of a view, so it stays the same whatever output was
            // clicked.
            QTEST(f.scriptSize(), "view");
        }
    }

    void scriptsThatTheEngineRanStayAsTheyWere()
    {
        QFile file(QFINDTESTDATA("acceptedscripts.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QHash<QString, QByteArray> accepted;
        while (!file.atEnd()) {
            // A line is a conversion's name, a tab and its digest. Lines starting with "#" and
            // lines with another number of fields are passed over.
            const QList<QByteArray> fields = file.readLine().trimmed().split('\t');
            if (fields.size() == 2 && !fields[0].startsWith('#'))
                accepted.insert(QString::fromUtf8(fields[0]), fields[1]);
        }
        // Without this, a list with no usable line would pass, as nothing would be compared.
        QVERIFY(!accepted.isEmpty());

        for (const QSize& source : kSources) {
            for (const Conversion& conversion : conversionsOf(source)) {
                // Conversions missing from the list are skipped. Each one found is taken out, so
                // the check after the loops reports names that no conversion has any more, such as
                // after a change to the format of the names.
                if (accepted.contains(conversion.name))
                    QCOMPARE(digest(composeScript(conversion.settings)), accepted.take(conversion.name));
            }
        }
        QVERIFY2(accepted.isEmpty(), qPrintable(QStringList(accepted.keys()).join(", ")));
    }

    // The script asks for 25 frames a second in place of 120, and the player's conversion wants
    // more than two thirds of the source's rate, 120 * 2 / 3 = 80. The complaint is compared to
    // the letter, with its line number, so a line added to the template above that call changes
    // it.
    void aSourceOverAHundredFramesASecondCannotBeShownInSequence()
    {
        ScriptSettings settings;
        settings.source = StereoFormat::Source2D;
        settings.output = StereoFormat::Sequential;
        settings.purpose = ScriptSettings::Purpose::Output3D;
        settings.sourcePath = clipPath("fast.mp4");
        settings.sourceSize = {64, 48};
        settings.viewSize = settings.sourceSize;
        settings.frameRate = 120;
        QCOMPARE(played(settings),
                 "Script error in line 7: New frame rate too small. Must be greater than 80.0000.");
    }
};

KX_TEST_MAIN(ScriptsPlayTest)
#include "tst_scriptsplay.moc"
