/*
 * Compares the text that composeScript gives with expected text, without running a script. The
 * tests start from the settings of conversion(), change the fields they are about, and look at the
 * whole script or at a piece cut out by the text around it. Those pieces hang on markers such as
 * "Vpad=111" and "return VideoStacked", so a reworded template can fail tests of quite different
 * rules.
 */
#include "expectedscripts.h"
#include "support/kxtest.h"
#include "threed/avsgenerator.h"

using enum StereoFormat;

namespace {

// The purpose, the source's aspect ratio and the two swap fields keep their defaults, and tests
// set them afterwards where they matter. The expected scripts contain these paths, so a change
// here needs the same change there.
ScriptSettings conversion(StereoFormat source, StereoFormat output)
{
    return {.is3DSrc = source != Source2D,
            .source = source,
            .output = output,
            .sourceSize = {1281, 721},
            .viewSize = {960, 540},
            .depth = 7,
            .frameRate = 30000.0 / 1001,
            .audioIndex = 2,
            .threads = 6,
            .sourcePath = "/v/a.mkv",
            .indexPath = "/t/i.ffindex",
            .applicationDir = "/app"};
}

/// The lines that join the views.
QString layoutLines(const ScriptSettings& settings)
{
    // Without the first marker the result is empty, so a comparison fails instead of matching some
    // other part of the script.
    return composeScript(settings).section("Vpad=111\n", 1).section("return VideoStacked", 0, 0).trimmed();
}

} // namespace

class AvsGeneratorTest : public KxTest
{
    Q_OBJECT

private slots:
    void writesEachTemplateToTheLetter_data()
    {
        QTest::addColumn<StereoFormat>("source");
        QTest::addColumn<StereoFormat>("output");
        QTest::addColumn<QString>("script");
        QTest::newRow("3D stacked") << SideBySide << TopBottom << kSideBySideToTopBottom;
        QTest::newRow("3D anaglyph") << TopBottom << Anaglyph << kTopBottomToAnaglyph;
        QTest::newRow("2D stacked") << Source2D << SideBySide << kFlatToSideBySide;
        QTest::newRow("2D anaglyph") << Source2D << Anaglyph << kFlatToAnaglyph;
        QTest::newRow("2D sequential") << Source2D << Sequential << kFlatToSequential;
    }

    // Composes each script twice, without an aspect ratio and with that of the frame's own 1281 x
    // 721 pixels. Both must give the same text. Splitting into lines lets a failure name the first
    // line that differs.
    void writesEachTemplateToTheLetter()
    {
        QFETCH(StereoFormat, source);
        QFETCH(StereoFormat, output);
        QFETCH(QString, script);
        ScriptSettings settings = conversion(source, output);
        QCOMPARE(composeScript(settings).split('\n'), (kHeader + script).split('\n'));
        // As a host tells it of square pixels.
        settings.sourceAspectRatio = 1281.0 / 721;
        QCOMPARE(composeScript(settings).split('\n'), (kHeader + script).split('\n'));
    }

    // The ratio is that of one view, not of the whole picture. At 16:9, a view side by side has
    // half the width, 1.778 / 2 = 0.889, and one of a top and bottom pair has half the height,
    // 1.778 * 2 = 3.556. The half width layout keeps 1.778, as its views are stored squeezed.
    void showsEachViewInTheShapeOfTheSource_data()
    {
        QTest::addColumn<StereoFormat>("source");
        QTest::addColumn<double>("shape");
        QTest::addColumn<QString>("ratio");
        QTest::newRow("16:9 PAL") << Source2D << 16.0 / 9 << "1.778";
        QTest::newRow("16:9 PAL side by side") << SideBySide << 16.0 / 9 << "0.889";
        QTest::newRow("16:9 PAL side by side, half width") << SideBySideHalf << 16.0 / 9 << "1.778";
        QTest::newRow("16:9 PAL top and bottom") << TopBottom << 16.0 / 9 << "3.556";
        QTest::newRow("4:3 PAL") << Source2D << 4.0 / 3 << "1.333";
    }
    void showsEachViewInTheShapeOfTheSource()
    {
        QFETCH(StereoFormat, source);
        QFETCH(double, shape);
        ScriptSettings settings = conversion(source, source == Source2D ? SideBySide : Anaglyph);
        // As bare pixels this size would be 1.25, so none of the expected ratios can come from the
        // size alone.
        settings.sourceSize = {720, 576};
        settings.sourceAspectRatio = shape;
        // Takes what stands between the brackets of the first such call, which is written with
        // three decimals.
        QTEST(composeScript(settings).section("baseview.DisplayRatio(", 1).section(')', 0, 0), "ratio");
    }

    void stacksTheViews_data()
    {
        QTest::addColumn<StereoFormat>("source");
        QTest::addColumn<StereoFormat>("output");
        QTest::addColumn<QString>("straight");
        QTest::addColumn<QString>("swapped");
        QTest::addColumn<QString>("rest");

        const QString toYv12 = ".swscale(colorspace=\"yv12\")";
        const QString squeeze = "\n VideoStacked=VideoStacked.swscale(width=vw, height=vh)";
        const QString beside = "StackHorizontal(baseview, dependsview)";
        const QString besideSwapped = "StackHorizontal(dependsview, baseview)";
        const QString above = "StackVertical(baseview, dependsview)";
        const QString aboveSwapped = "StackVertical(dependsview, baseview)";
        // From a 3D source the pair is scaled to a size worked out beforehand from the view of 960
        // x 540: 2 * 960 = 1920 wide here, and 2 * 540 = 1080 high in the next row. The uneven
        // spaces around the commas belong to the expected text.
        QTest::newRow("3D side by side")
            << TopBottom << SideBySide << "StackHorizontal(baseview ,dependsview)"
            << "StackHorizontal(dependsview,baseview)"
            << "\nVideoStacked = VideoStacked.swscale(width=1920, height=540)";
        QTest::newRow("3D top and bottom") << SideBySide << TopBottom << "StackVertical(baseview,dependsview)"
                                           << "StackVertical(dependsview,baseview)"
                                           << "\nVideoStacked = VideoStacked.swscale(width=960, height=1080)";
        QTest::newRow("2D side by side") << Source2D << SideBySide << beside << besideSwapped << toYv12;
        QTest::newRow("2D top and bottom") << Source2D << TopBottom << above << aboveSwapped << toYv12;
        // The half layouts scale the stacked pair back to the size of one view, with its width cut
        // to a multiple of four: a width of 1281 would become 1281 - 1281 % 4 = 1280.
        QTest::newRow("half width") << Source2D << SideBySideHalf << beside << besideSwapped
                                    << toYv12
                                           + "\nvw=width(baseview)\n vh = height(baseview)\n vw=vw - vw % 4"
                                           + squeeze;
        QTest::newRow("half height") << SideBySideHalf << TopBottomHalf << above << aboveSwapped
                                     << "\nvw=width(baseview)\n vw=vw - vw % 4\n vh = height(baseview)"
                                            + squeeze;
    }

    // The three comparisons build on each other: a checked swap exchanges the views, and a hidden
    // one no longer counts although it stays checked.
    void stacksTheViews()
    {
        QFETCH(StereoFormat, source);
        QFETCH(StereoFormat, output);
        QFETCH(QString, straight);
        QFETCH(QString, swapped);
        QFETCH(QString, rest);

        ScriptSettings settings = conversion(source, output);
        QCOMPARE(layoutLines(settings), "VideoStacked = " + straight + rest);
        settings.swapChecked = true;
        QCOMPARE(layoutLines(settings), "VideoStacked = " + swapped + rest);
        settings.swapHidden = true;
        QCOMPARE(layoutLines(settings), "VideoStacked = " + straight + rest);
    }

    // For this purpose the output field no longer names a layout but picks the view: Output2D
    // keeps baseview, and SideBySide keeps dependsview.
    void keepsOneViewForA2DOutput()
    {
        ScriptSettings settings = conversion(TopBottomHalf, Output2D);
        settings.purpose = ScriptSettings::Purpose::Output2D;
        QCOMPARE(layoutLines(settings), "VideoStacked = baseview");
        settings.output = SideBySide;
        QCOMPARE(layoutLines(settings), "VideoStacked = dependsview");
    }

    void leavesPathsAsTheyAre_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("written");
        const auto unchanged = [](const char* name, const QString& path) {
            QTest::newRow(name) << path << path;
        };
        // These look like markers that a template could fill in. They must come out untouched, so
        // text put in for one value may not be searched again for the next.
        unchanged("placeholders", "/$WIDTH $VideoResize $FFINDEX $PART1 %1 %2");
        unchanged("colour space", "/yv12");
        unchanged("odd letters", "/é 日本 #'\n");
        // A quote would end the string literal in the script and let the rest of the path run as
        // code. Each of the three quotes therefore closes the literal, adds Chr(34) and opens it
        // again.
        QTest::newRow("code") << "/a\")+Import(\"$FILENAME\""
                              << "/a\"+Chr(34)+\")+Import(\"+Chr(34)+\"$FILENAME\"+Chr(34)+\"";
    }

    void leavesPathsAsTheyAre()
    {
        QFETCH(QString, path);
        QFETCH(QString, written);
        ScriptSettings settings = conversion(TopBottom, Anaglyph);
        settings.applicationDir = path;
        settings.sourcePath = path + "\\1.mkv";
        // The two files differ on purpose: the backslash stays in the source path but becomes a
        // slash in the index path, as the expected text below shows.
        settings.indexPath = path + "\\i.ffindex";

        QString expected = QString(kHeader) + kTopBottomToAnaglyph;
        // The replacements run one after another over the same text. This works because no path of
        // the rows contains "/v/a.mkv" or "/t/i.ffindex", which later steps look for.
        expected.replace("/app", written).replace("/v/a.mkv", written + "\\1.mkv");
        QCOMPARE(composeScript(settings), expected.replace("/t/i.ffindex", written + "/i.ffindex"));
    }

    void replacesFrameRatesThatCannotBeDoubled()
    {
        ScriptSettings settings = conversion(Source2D, Sequential);
        // 100 is still written as it is, while 120, zero and a negative rate all give way to 25.
        for (const auto& [rate, written] : {std::pair{0, "25"}, {-1, "25"}, {120, "25"}, {100, "100"}}) {
            settings.frameRate = rate;
            QCOMPARE(composeScript(settings).section("ConvertFPS(video2d,", 1).section(')', 0, 0), written);
        }
    }

    void doesNotDivideByAnUnknownSize()
    {
        ScriptSettings settings = conversion(Source2D, Anaglyph);
        settings.sourceSize = {0, 0};
        // With no source size the ratio comes from the view, 960 / 540 = 1.778. Once that is empty
        // too, the result is a plain 0.000 rather than a division by zero.
        QVERIFY(composeScript(settings).contains("DisplayRatio(1.778)"));
        settings.viewSize = {0, 0};
        QVERIFY(composeScript(settings).contains("DisplayRatio(0.000)"));
    }
};

KX_TEST_MAIN(AvsGeneratorTest)
#include "tst_avsgenerator.moc"
