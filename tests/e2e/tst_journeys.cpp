/*
 * Runs two user journeys through the real kxhost on a virtual display, one in the effects dialog
 * and one in the 3D wizard. Controls are found in the twin, input goes through DrivenHost, and
 * results are read from two sides: the colours in the real preview and the JSON item that kxhost
 * prints. Preview converts between surface pixels and the 320 x 180 picture, in which spots and
 * drags are given. The other process paints in its own time, so colours are polled after an input.
 * Both journeys call quit() once they have read their item.
 */
#include "app/skin/skin.h"
#include "e2e/drivenhost.h"
#include "framework/base/kxeffectsettingbase.h"
#include "framework/dialog/kxeffecttabitem.h"
#include "player/kxglvideoplayer.h"
#include "support/kxtest.h"
#include "threed/stereoformat.h"

#include <QJsonArray>

namespace {

/// The picture of quadrants.mkv: red and green above blue and white.
constexpr QSize kPicture(320, 180);

QColor gray(int level)
{
    return {level, level, level};
}

/// The colour that the picture should have at a point.
struct Spot
{
    QPoint point;
    QColor color;
};

/// The video surface of the real window, in the pixels of a picture that is kPicture large.
struct Preview
{
    /// Null until there is one.
    QImage picture() const
    {
        const QImage shown = host.grab(surface, surface->frameRect());
        // A null grab is passed on as it is, since scaling a null image makes Qt print a warning.
        return shown.isNull() ? shown : shown.scaled(kPicture);
    }

    /// Names the spots that have another colour.
    QString mismatches(const QList<Spot>& spots) const
    {
        // Allowed difference in the worst channel: for a wanted 95, a shown 105 passes and 106 is
        // reported.
        constexpr int kTolerance = 10;
        const QImage shown = picture();
        QString found;
        for (const auto& [point, wanted] : spots) {
            // A point outside the picture, or a null picture, gives an invalid colour, which reads
            // as black. The spots used below each have a channel of at least 29, so a missing
            // picture is reported and cannot pass.
            const QColor color = shown.valid(point) ? shown.pixelColor(point) : QColor();
            const int distance =
                std::max({qAbs(color.red() - wanted.red()), qAbs(color.green() - wanted.green()),
                          qAbs(color.blue() - wanted.blue())});
            if (distance > kTolerance)
                found += QString::asprintf("%s at %d,%d ", qPrintable(color.name()), point.x(), point.y());
        }
        return found;
    }

    /// The bounds of all that is white in the area.
    QRect whiteIn(const QRect& area) const
    {
        // qGray weighs the channels, so full red gives 87, green 127 and blue 39. The plain
        // quadrants other than the white one stay well below this limit.
        constexpr int kWhite = 230;
        const QImage shown = picture();
        // Uniting with a null rectangle gives the other one, so this is a neutral start. It is
        // returned unchanged, equal to QRect(), when nothing white is found.
        QRect bounds;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (shown.valid(x, y) && qGray(shown.pixel(x, y)) > kWhite)
                    bounds |= QRect(x, y, 1, 1);
            }
        }
        return bounds;
    }

    [[nodiscard]] bool drag(const QPoint& from, const QPoint& to) const
    {
        const QRect frame = surface->frameRect();
        // One factor serves both directions, as the frame has the proportions of the picture. With
        // a frame 640 wide it is 2, and (319, 179) lands 638 right of and 358 below the frame's
        // corner.
        const double scale = double(frame.width()) / kPicture.width();
        return host.drag(surface, frame.topLeft() + from * scale, frame.topLeft() + to * scale);
    }

    DrivenHost& host;
    KxGlVideoPlayer* surface;
};

QWidget* tabOf(const QWidget& dialog, const QString& type)
{
    for (KxEffectTabItem* tab : dialog.findChildren<KxEffectTabItem*>()) {
        if (tab->type() == type)
            return tab;
    }
    // Ends the test program, so callers need not check for null.
    qFatal("No tab for %s", qPrintable(type));
}

QRect rectOf(const QJsonValue& values, const char* x, const char* y, const char* width, const char* height)
{
    // A key that is missing reads as 0, and so shows up as a wrong rectangle in the caller's
    // check.
    return {values[x].toInt(), values[y].toInt(), values[width].toInt(), values[height].toInt()};
}

/// The mouse moves in pixels of the screen, which do not fall on those of the picture.
bool isAbout(const QRect& rect, const QRect& wanted)
{
    // The rectangle must lie between two bounds. For a wanted (16, 10, 240, 135) it has to fit
    // into (14, 8, 244, 139) and to cover (18, 12, 236, 131).
    constexpr QMargins kSlack(2, 2, 2, 2);
    return (wanted + kSlack).contains(rect) && rect.contains(wanted - kSlack);
}

} // namespace

class JourneysTest : public KxTest
{
    Q_OBJECT

private slots:
    void init()
    {
        // This slot hides the one of the base class, whose setup must therefore be called by name.
        // The skin has to be in place before a DrivenHost builds its twin, or controls would lie
        // elsewhere than in the real window.
        KxTest::init();
        applySkin();
    }

    void cropsColorsAndWatermarksThenApplies()
    {
        DrivenHost host(DrivenHost::Tool::Effects, clipPath("quadrants.mkv"));
        const QWidget& dialog = host.twin();
        const Preview preview{host, child<KxGlVideoPlayer>(dialog)};

        // The panels arrive one by one, and a wide one pushes the preview aside.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.findChildren<KxEffectSettingBase*>().size(),
                                  dialog.findChildren<KxEffectTabItem*>().size(), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(preview.surface->frameRect().isValid(), kPatience);
        QVERIFY(host.waitFor(preview.surface));
        QCOMPARE(preview.mismatches({{{10, 40}, Qt::red},
                                     {{310, 40}, Qt::green},
                                     {{10, 140}, Qt::blue},
                                     {{310, 140}, Qt::white}}),
                 "");

        // What a full channel of 255 looks like outside the crop area.
        constexpr int kDimmed = 95;
        // Pulls the bottom right corner inwards. The last column and row kept are 239 and 134,
        // which leaves 240 x 135 at the origin.
        QVERIFY(preview.drag({319, 179}, {239, 134}));
        QTRY_COMPARE_WITH_TIMEOUT(preview.mismatches({{{234, 110}, Qt::white}, {{246, 110}, gray(kDimmed)}}),
                                  "", kPatience);
        // Starts inside the area, so it moves the crop by (16, 10) and leaves its size alone.
        QVERIFY(preview.drag({60, 40}, {76, 50}));
        // One pair for each edge of (16, 10, 240, 135), 6 pixels to either side. The right edge
        // lies at 16 + 240 = 256, so 262 is dimmed and 250 is not.
        const QList<Spot> acrossTheEdges{{{10, 45}, {kDimmed, 0, 0}},  {{22, 45}, Qt::red},
                                         {{200, 4}, {0, kDimmed, 0}},  {{200, 16}, Qt::green},
                                         {{80, 151}, {0, 0, kDimmed}}, {{80, 139}, Qt::blue},
                                         {{262, 110}, gray(kDimmed)},  {{250, 110}, Qt::white}};
        QTRY_COMPARE_WITH_TIMEOUT(preview.mismatches(acrossTheEdges), "", kPatience);

        QVERIFY(host.click(tabOf(dialog, EffectType::Color)));
        QVERIFY(host.click(child(dialog, "SaturationSpinBox")));
        QVERIFY(host.enter("-50"));
        // Without saturation the luma remains: 0.299, 0.587 and 0.114 of 255 are 76, 150 and 29
        // for red, green and blue. The last spot lies outside the crop and stays dimmed.
        const QList<Spot> grays{
            {{80, 80}, gray(76)}, {{200, 80}, gray(150)}, {{80, 120}, gray(29)}, {{300, 120}, gray(kDimmed)}};
        QTRY_COMPARE_WITH_TIMEOUT(preview.mismatches(grays), "", kPatience);

        // Ends at row 85, short of the white quadrant that begins at row 90. The check that
        // follows proves it free of white before the watermark is added, so white found there
        // later comes from the watermark.
        const QRect upperHalf(0, 0, 320, 86);
        QCOMPARE(preview.whiteIn(upperHalf), QRect());
        QVERIFY(host.click(tabOf(dialog, EffectType::Watermark)));
        QVERIFY(host.click(child(dialog, "addTextWmBtn")));
        QVERIFY(host.enter("My film"));
        QVERIFY(host.click(child(dialog, "buttonApply")));

        const QJsonDocument item = host.nextItem();
        QVERIFY(item["url"].toString().endsWith("/quadrants.mkv"));
        const QJsonValue effects = item["effects"];
        const QRect area =
            rectOf(effects["Crop"]["values"], "crop_left", "crop_top", "crop_width", "crop_height");
        QVERIFY2(isAbout(area, {16, 10, 240, 135}), qPrintable(QDebug::toString(area)));
        QCOMPARE(effects["Color"]["values"]["bcs_saturation"], -50);
        QCOMPARE(effects["Watermark"]["rows"].toArray().size(), 1);
        const QJsonValue watermark = effects["Watermark"]["rows"][0];
        QCOMPARE(watermark["wm_textcontent"], "My film");

        // Away from its own panel the watermark has no frame, so all that is white there is letters.
        QVERIFY(host.click(tabOf(dialog, EffectType::Color)));
        // The real window must have left the watermark's panel before its picture is searched for
        // letters.
        QVERIFY(host.waitFor(child(dialog, "SaturationSlider")));
        const QRect place =
            rectOf(watermark, "wm_hposition", "wm_vposition", "wm_imagewidth", "wm_imageheight");
        const auto lettersFillTheirPlace = [&] {
            const QRect letters = preview.whiteIn(upperHalf);
            // contains() is false for a null rectangle, so a picture without letters does not
            // pass. In a place 100 wide the letters must span more than 75.
            return place.contains(letters) && letters.width() > place.width() * 3 / 4;
        };
        QTRY_VERIFY_WITH_TIMEOUT(lettersFillTheirPlace(), kPatience);
        QCOMPARE(preview.mismatches(grays), "");
        host.quit();
    }

    void convertsTo3DWithTheWizard()
    {
        DrivenHost host(DrivenHost::Tool::Wizard, clipPath("quadrants.mkv"));
        const QWidget& wizard = host.twin();
        const Preview preview{host, child<KxGlVideoPlayer>(wizard, "renderVideo")};

        QVERIFY(host.click(child(wizard, "btn2dto3d")));
        QVERIFY(host.click(child(wizard, "btnHSplitHalf")));
        // Each view is the whole picture squeezed to a width of 160. The four columns of colour
        // are therefore 80 wide, with their middles at 40, 120, 200 and 280.
        const QList<Spot> bothViews{{{40, 45}, Qt::red},    {{120, 45}, Qt::green}, {{200, 45}, Qt::red},
                                    {{280, 45}, Qt::green}, {{40, 135}, Qt::blue},  {{120, 135}, Qt::white},
                                    {{200, 135}, Qt::blue}, {{280, 135}, Qt::white}};
        QTRY_COMPARE_WITH_TIMEOUT(preview.mismatches(bothViews), "", kPatience);
        QVERIFY(host.click(child(wizard, "wizardBtnFinish")));

        const QJsonValue properties = host.nextItem()["properties"];
        QCOMPARE(properties["3deffect_flag"], true);
        QCOMPARE(properties["3deffect_src_model"], int(StereoFormat::Source2D));
        QCOMPARE(properties["3deffect_dest_model"], int(StereoFormat::SideBySideHalf));
        // Finishing closes the wizard alone. The list of videos stays open until quit() closes it.
        QTRY_VERIFY_WITH_TIMEOUT(!host.isToolOnScreen(), kPatience);
        host.quit();

        // The script is the user's result, and outlives the run.
        QFile script(properties["3deffect_avs_url"].toString());
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QByteArray text = script.readAll();
        QVERIFY(text.contains("quadrants.mkv"));
        // The AviSynth filter that puts two clips side by side, as the chosen format needs.
        QVERIFY(text.contains("StackHorizontal"));
    }
};

int main(int argc, char** argv)
{
    // Must exist before the run starts and until it returns, since the tests and kxhost show their
    // windows on it.
    const VirtualDisplay display;
    return KxTest::run(
        argc, argv, [] { return std::make_unique<JourneysTest>(); }, {"kxhost"}, "xcb");
}

#include "tst_journeys.moc"
