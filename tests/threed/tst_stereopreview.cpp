/*
 * Plays small clips through the wizard and reads the colours that the preview paints, so the
 * expectations rest on pixels more than on script text. The helpers quarters and lightArea grab
 * the renderVideo widget afresh at each call, which lets QTRY_COMPARE and QTRY_VERIFY poll them
 * until the player has caught up with a click. One data-driven test crosses kinds of source with
 * output layouts, and the others follow pixel shape, quick swaps, page changes and the playback
 * position.
 */
#include "effectdata/effectkeys.h"
#include "media/mediaprobe.h"
#include "player/kxmediapreviewwidget.h"
#include "player/previewcellinfo.h"
#include "wizardfixture.h"

#include <QSlider>
#include <QTemporaryDir>

namespace {

constexpr QSize kClipSize(320, 180);

QString colourName(const QColor& colour)
{
    // Coarse levels absorb the small shifts of video decoding: (250, 10, 240) becomes f0f, which
    // is magenta. A middling channel gives 8, and a code outside the map comes back as it is, so a
    // failed comparison shows it.
    const auto level = [](int channel) { return channel > 200 ? 'f' : channel < 55 ? '0' : '8'; };
    const QString code = QString(level(colour.red())) + level(colour.green()) + level(colour.blue());
    return QMap<QString, QString>{{"fff", "white"}, {"00f", "blue"}, {"0ff", "cyan"}, {"f0f", "magenta"}}
        .value(code, code);
}

/// The colours around the middle of the preview: top left, top right, bottom left, bottom right.
QString quarters(const WizardFixture& f)
{
    const QImage image = f.find("renderVideo")->grab().toImage();
    QStringList names;
    // The points lie on either side of both centre lines, so a side by side frame reads "white
    // blue white blue" and a stacked one "white white blue blue".
    for (const QPoint offset : {QPoint(-20, -20), {20, -20}, {-20, 20}, {20, 20}})
        names << colourName(image.pixelColor(image.rect().center() + offset));
    return names.join(' ');
}

/// Where the preview is light.
QRect lightArea(const WizardFixture& f)
{
    const QImage image = f.find("renderVideo")->grab().toImage();
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pure blue has a lightness of about half the range and stays out, while white counts.
            // With nothing light the rectangle stays null and its height is 0.
            if (image.pixelColor(x, y).lightness() > 128)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class StereoPreviewTest : public KxTest
{
    Q_OBJECT

private slots:
    // In each clip the base view, which is the left, the top or the earlier one, is white and the other blue.
    void viewsLandWhereTheLayoutSays_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("straight");
        QTest::addColumn<QString>("swapped");

        const QString whiteLeft = "white blue white blue";
        const QString whiteRight = "blue white blue white";
        const QString whiteOnTop = "white white blue blue";
        const QString whiteBelow = "blue blue white white";
        // An anaglyph takes red from one view, and green and blue from the other. White in red
        // with blue for the rest gives f0f, magenta; blue in red with white for the rest gives
        // 0ff, cyan.
        const QString whiteInRed = "magenta magenta magenta magenta";
        const QString blueInRed = "cyan cyan cyan cyan";
        // Makes four rows a call, as the full and the half variant of a layout must put the views
        // in the same places.
        const auto rows = [&](const char* name, const QString& clip, const QString& way) {
            for (const char* layout : {"btnHSplit", "btnHSplitHalf"})
                QTest::addRow("%s to %s", name, layout) << clip << way << layout << whiteLeft << whiteRight;
            for (const char* layout : {"btnVSplit", "btnVSplitHalf"})
                QTest::addRow("%s to %s", name, layout) << clip << way << layout << whiteOnTop << whiteBelow;
        };
        // Buttons to press in turn. Next leaves the source step, so that the layout clicked
        // afterwards is the output's.
        const QString beside = "btn3dto3d btnHSplit wizardBtnNext";
        const QString above = "btn3dto3d btnVSplitHalf wizardBtnNext";
        rows("2D", "flash.mkv", "btn2dto3d");
        rows("side by side", "sidebyside.mkv", beside);
        rows("top and bottom", "topbottom.mkv", above);
        QTest::newRow("2D to anaglyph") << "flash.mkv"
                                        << "btn2dto3d"
                                        << "btnColorShow" << whiteInRed << blueInRed;
        // The unswapped colours are the reverse of the 2D row: here the white base view supplies
        // green and blue.
        QTest::newRow("3D to anaglyph")
            << "sidebyside.mkv" << beside << "btnColorShow" << blueInRed << whiteInRed;
    }

    void viewsLandWhereTheLayoutSays()
    {
        QFETCH(QString, clip);
        QFETCH(QString, way);
        QFETCH(QString, layout);
        QFETCH(QString, straight);
        QFETCH(QString, swapped);

        WizardFixture f(kClipSize, {}, clipPath(clip));
        f.click(way + ' ' + layout);
        QTRY_COMPARE(quarters(f), straight);
        f.click("chkSwap");
        QTRY_COMPARE(quarters(f), swapped);
    }

    void aSourceOfWidePixelsKeepsItsShape()
    {
        // As a host fills the item.
        const QString path = clipPath("wide-pixels.mkv");
        const std::optional<MediaInfo> media = probeMedia(path);
        QVERIFY(media);
        WizardFixture f(media->videoSize, {}, path);
        PreviewCellInfo source;
        source.url = path;
        source.displayAspectRatio = media->displayAspectRatio;
        // Has to be in the effect data before btn2dto3d is pressed, as the script is checked for
        // the ratio right after that.
        f.item.data()->effectData()->setData(EffectKey::AvsInfo, QVariant::fromValue(source),
                                             EffectType::Effect, kTypeItem);

        f.click("btn2dto3d");
        QCOMPARE(f.currentScript().count("DisplayRatio(1.778)"), 2);
        // Waits until the disc is painted, since a blank grab has a height of 0 and the ratio
        // below divides by the height.
        QTRY_VERIFY(lightArea(f).height() > 20);
        const QRect disc = lightArea(f);
        // A circle must stay one within a tenth: 100 by 95 gives 1.05 and passes, 100 by 90 gives
        // 1.11 and fails.
        QVERIFY2(qAbs(double(disc.width()) / disc.height() - 1) < 0.1,
                 qPrintable(QString("%1x%2").arg(disc.width()).arg(disc.height())));
    }

    void aQuickSecondSwapReachesThePreview()
    {
        WizardFixture f(kClipSize, {}, clipPath("sidebyside.mkv"));
        f.click("btn3dto3d btnHSplit wizardBtnNext btnColorShow");
        QTRY_COMPARE(quarters(f), "cyan cyan cyan cyan");
        f.click("chkSwap");
        QTRY_COMPARE(quarters(f), "magenta magenta magenta magenta");
        // Clicked as soon as the first swap is seen, so it can fall into the pause after a preview
        // update and must still come through later.
        f.click("chkSwap");
        QTRY_COMPARE(quarters(f), "cyan cyan cyan cyan");
    }

    void sequentialStartsWithTheBaseView()
    {
        WizardFixture f(kClipSize);
        f.click("btn2dto3d btnShutter3d");
        QTRY_COMPARE(quarters(f), "white white white white");
    }

    void sourceStepShowsTheSourceItself()
    {
        // Declared before the fixture, so the folder is removed after the wizard and its preview
        // are gone.
        QTemporaryDir folder;
        // Quotes, a dollar word, a percent sequence, an accent and a hash would each suffer from
        // careless quoting, substitution or URL decoding on the way to the player.
        const QString path = folder.filePath("a \"b\" $WIDTH 100%20 é#.mkv");
        QVERIFY(QFile::copy(clipPath("sidebyside.mkv"), path));
        WizardFixture f(kClipSize, {}, path);
        f.click("btn3dto3d");
        QTRY_COMPARE(quarters(f), "white blue white blue");
        f.click("wizardBtnNext");
        QTRY_COMPARE(quarters(f), "cyan cyan cyan cyan");
        f.click("wizardBtnBack");
        QTRY_COMPARE(quarters(f), "white blue white blue");
    }

    void playbackCarriesOnThroughAChange()
    {
        WizardFixture f(kClipSize, {}, clipPath("sidebyside.mkv"));
        const KxMediaPreviewWidget* preview = f.wizard->previewWidget();
        auto* position = f.find<QSlider>("sliderPlaying");
        f.click("btn3dto3d wizardBtnNext");
        QTRY_COMPARE(quarters(f), "cyan cyan cyan cyan");
        // Seeks before playback is started. The slider counts in the same unit as posPoint, which
        // the comparisons below rely on.
        position->setValue(position->maximum() / 4);
        const int start = preview->posPoint();
        QVERIFY(start > 0);

        f.click("btnHSplit btnVSplit");
        QTRY_COMPARE(quarters(f), "white white blue blue");
        QCOMPARE(preview->posPoint(), start);
        QCOMPARE(position->value(), start);

        // Now the layout changes during playback, which must go on; the slider passing the old
        // position proves it.
        f.click("btnStart btnHSplit");
        QVERIFY(preview->isPlaying() && f.find("btnPause")->isVisible());
        QTRY_VERIFY(position->value() > start);
        // The first Back returns to the source step and the second to the opening page, where
        // playback has to stop.
        f.click("wizardBtnBack wizardBtnBack");
        QVERIFY(!preview->isPlaying());

        f.click("btn2dto3d btnStart wizardBtnCancel");
        QVERIFY(!preview->isPlaying());
    }
};

KX_TEST_MAIN(StereoPreviewTest)
#include "tst_stereopreview.moc"
