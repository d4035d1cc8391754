/*
 * Draws a clip of four coloured quarters through the effect preview and compares the resulting
 * pixels with what crop, colour and effect values in a model should give. Preview joins the widget
 * under test with a model of its own. A test edits that model through set() or check() and then
 * reads picture(), which grabs the player and so draws again with the current values. Frames
 * arrive through the event loop, so loading an item is followed by a wait.
 */
#include "effectdata/sourceinfo.h"
#include "effectplayer/kxmeffectpreviewwidget.h"
#include "support/kxtest.h"
#include "support/testclips.h"
#include "support/testmodel.h"

#include <QRegularExpression>

namespace {

/// The middles of the picture's quarters, and those of the picture on its side.
const QList<QPoint> kQuarters{{80, 45}, {240, 45}, {80, 135}, {240, 135}};
// On its side the picture is 180 high and 180 x 180 / 320 = 101 wide around x = 160, so the
// middles lie a quarter of that, 25 pixels, to either side.
const QList<QPoint> kSidewaysQuarters{{135, 45}, {185, 45}, {135, 135}, {185, 135}};

/// Shows quadrants.mkv at its own size, below a bar.
struct Preview : KxmEffectPreviewWidget
{
    // The widget is 200 high and the picture 180, which leaves (200 - 180) / 2 = 10 rows above and
    // below.
    static constexpr QRect kFrame{0, 10, 320, 180};

    explicit Preview(const QVariantMap& info = quadrantsInfo())
        : KxmEffectPreviewWidget(nullptr, {}, false, false, nullptr)
    {
        hideControls();
        resize(320, 200);
        editablePlayer()->resize(size());
        showActive(*this);
        UpdateEffectEdit(info, effects.get());
        QTRY_VERIFY(editablePlayer()->frame());
    }

    void set(const char* type, const QVariantMap& values)
    {
        for (const auto& [key, value] : values.asKeyValueRange())
            effects->setData(key, value, type, kTypeItem);
    }

    // Searched anew at each call, since moving an effect changes the rows. The name has to be in
    // the model: the loop ends at a match.
    int rowOf(const char* effect) const
    {
        int row = 0;
        while (qstrcmp(effects->getDataItem(EffectType::Effect, row)->internalData()->name, effect) != 0)
            ++row;
        return row;
    }

    void check(const char* effect, bool checked = true)
    {
        effects->setData(ItemKey::CheckState, checked, EffectType::Effect, rowOf(effect));
    }

    // The grab has the screen's resolution and is scaled back to widget coordinates before the
    // bars are cut off. Point (0, 0) is then the picture's corner, not the widget's.
    QImage picture() const { return editablePlayer()->grab().toImage().scaled(size()).copy(kFrame); }
    QColor colorAt(const QPoint& point) const { return picture().pixelColor(point); }

    void postDraw(QPainter* painter, const QRect& frameRect, const QSize& sourceSize) override
    {
        KxmEffectPreviewWidget::postDraw(painter, frameRect, sourceSize);
        ++paintings;
    }

    const std::unique_ptr<KxEffectModel> effects = makeModel();
    int paintings = 0;
};

// The channel that differs most decides: (178, 0, 0) is near (184, 3, 0) but not (185, 0, 0).
bool isNear(const QColor& a, const QColor& b)
{
    constexpr int kTolerance = 6;
    const bool near =
        std::max({qAbs(a.red() - b.red()), qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())})
        <= kTolerance;
    if (!near)
        qInfo() << a.name() << "is not" << b.name();
    return near;
}

} // namespace

class EffectPreviewTest : public KxTest
{
    Q_OBJECT

private slots:
    void thePictureHasSquarePixelsAndTheScreensResolution();
    void turnsComeBeforeFlips_data();
    void turnsComeBeforeFlips();
    void aTallPictureOnItsSideFillsTheFrame();
    void whatIsCroppedAwayIsDimmed();
    void colorsChange_data();
    void colorsChange();
    void effectsApplyInTheirOrder();
    void theColorComesBeforeTheEffects();
    void everyEffectOfTheCatalogueShows();
    void aTypeThatIsSwitchedOffHasNoEffect();
    void aBurstOfEditsIsPaintedOnce();
    void anotherItemLeavesNothingOfTheLast();
};

void EffectPreviewTest::thePictureHasSquarePixelsAndTheScreensResolution()
{
    const Preview preview;
    QCOMPARE(preview.editablePlayer()->frameRect(), Preview::kFrame);
    QCOMPARE(preview.editablePlayer()->pixelSize(), Preview::kFrame.size() * preview.devicePixelRatioF());
    QCOMPARE(colorsAt(preview.picture(), {{0, 0}, {319, 0}, {0, 179}, {319, 179}}), "rgbw");
}

// Colours are read left to right, top row first. A quarter turn counterclockwise makes rgbw into
// gwrb, and a horizontal flip then gives wgbr. Flipping first would give grwb and then rbgw, so
// the quarter turns with a flip tell the two orders apart.
void EffectPreviewTest::turnsComeBeforeFlips_data()
{
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("flipX");
    QTest::addColumn<int>("flipY");
    QTest::addColumn<QString>("colors");

    QTest::newRow("all the way round") << 360 << 360 << 360 << "rgbw";
    QTest::newRow("horizontal flip") << 0 << 180 << 0 << "grwb";
    QTest::newRow("vertical flip") << 0 << 0 << 180 << "bwrg";
    QTest::newRow("half turn") << 180 << 0 << 0 << "wbgr";
    QTest::newRow("half turn, flipped") << 180 << 180 << 0 << "bwrg";
    QTest::newRow("counterclockwise") << 90 << 0 << 0 << "gwrb";
    QTest::newRow("clockwise") << 270 << 0 << 0 << "brwg";
    QTest::newRow("counterclockwise, horizontal flip") << 90 << 180 << 0 << "wgbr";
    QTest::newRow("counterclockwise, vertical flip") << 90 << 0 << 180 << "rbgw";
}

void EffectPreviewTest::turnsComeBeforeFlips()
{
    QFETCH(int, turn);
    QFETCH(int, flipX);
    QFETCH(int, flipY);
    QFETCH(QString, colors);
    Preview preview;
    preview.set(EffectType::Crop,
                {{CropKey::Rotation, turn}, {CropKey::FlipX, flipX}, {CropKey::FlipY, flipY}});
    const bool sideways = turn % 180 != 0;
    QCOMPARE(colorsAt(preview.picture(), sideways ? kSidewaysQuarters : kQuarters), colors);

    // The red quarter, given in upright coordinates, is all that stays undimmed.
    preview.set(EffectType::Crop, {{CropKey::Compare, true}, {CropKey::Width, 160}, {CropKey::Height, 90}});
    QCOMPARE(colorsAt(preview.picture(), sideways ? kSidewaysQuarters : kQuarters),
             colors.replace(QRegularExpression("[^r]"), "?"));

    if (sideways) {
        // 180 x 180 / 320 pixels wide and centred, between bars that no effect touches.
        preview.set(EffectType::Crop, {{CropKey::Compare, false}, {CropKey::Width, 0}, {CropKey::Height, 0}});
        preview.check(VideoEffect::Sepia);
        preview.check(VideoEffect::Negative);
        // The picture spans about x = 109.4 to 210.6, so both points lie in the bars, which a
        // negative of the whole frame would turn white.
        const QString edges = colorsAt(preview.picture(), {{107, 45}, {212, 135}});
        QCOMPARE(edges, "kk");
        // White in sepia is about (255, 255, 239) and the negative of that (0, 0, 16), so blue is
        // the channel that still tells the picture from a bar.
        QVERIFY(preview.colorAt({111, 45}).blue() > 8 && preview.colorAt({208, 135}).blue() > 8);
    }
}

void EffectPreviewTest::aTallPictureOnItsSideFillsTheFrame()
{
    QVariantMap info = quadrantsInfo();
    info.insert(SourceKey::AspectRatio, 0.5);
    Preview preview(info);
    preview.set(EffectType::Crop, {{CropKey::Rotation, 270}});
    // Half as wide as high gives 100 x 200, starting at (320 - 100) / 2 = 110. The turn leaves
    // this rectangle alone.
    QCOMPARE(preview.editablePlayer()->frameRect(), QRect(110, 0, 100, 200));
    QCOMPARE(colorsAt(preview.picture(), {{111, 0}, {208, 0}, {111, 179}, {208, 179}}), "brwg");
}

void EffectPreviewTest::whatIsCroppedAwayIsDimmed()
{
    Preview preview;
    preview.set(EffectType::Crop,
                {{CropKey::Left, 200}, {CropKey::Top, 100}, {CropKey::Width, 100}, {CropKey::Height, 50}});
    const QImage picture = preview.picture();
    // The first and last pixels of the crop. The four points below lie one pixel outside it, still
    // on white, so dimming alone makes the difference.
    QCOMPARE(colorsAt(picture, {{200, 100}, {299, 149}}), "ww");
    QCOMPARE(colorsAt(picture, {{199, 120}, {300, 120}, {250, 99}, {250, 150}}), "????");
}

// The filter's brightness and contrast act on luma, its saturation on chroma. Less contrast
// therefore darkens white but lifts red's green and blue above 0, and less saturation turns red
// nearly grey while white hardly changes.
void EffectPreviewTest::colorsChange_data()
{
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QColor>("red");
    QTest::addColumn<QColor>("white");

    // As ffmpeg's eq filter gives them.
    QTest::newRow("darker") << QVariantMap{{ColorKey::Brightness, -25}} << QColor(178, 0, 0)
                            << QColor(179, 179, 179);
    QTest::newRow("least contrast") << QVariantMap{{ColorKey::Contrast, -50}} << QColor(255, 23, 24)
                                    << QColor(190, 190, 190);
    QTest::newRow("least saturation")
        << QVariantMap{{ColorKey::Saturation, -50}} << QColor(73, 75, 72) << QColor(253, 255, 252);
}

void EffectPreviewTest::colorsChange()
{
    QFETCH(QVariantMap, values);
    QFETCH(QColor, red);
    QFETCH(QColor, white);
    Preview preview;
    preview.set(EffectType::Color, values);
    QVERIFY(isNear(preview.colorAt(kQuarters.first()), red));
    QVERIFY(isNear(preview.colorAt(kQuarters.last()), white));
}

void EffectPreviewTest::effectsApplyInTheirOrder()
{
    Preview preview;
    preview.check(VideoEffect::Negative);
    QCOMPARE(colorsAt(preview.picture(), kQuarters), "cmyk");

    // Red in sepia is (100, 89, 69), and cyan in sepia (244, 218, 170).
    preview.check(VideoEffect::Sepia);
    // 255 - (100, 89, 69): Sepia stands before Negative in the model, and the rows decide, not the
    // order of checking.
    QVERIFY(isNear(preview.colorAt(kQuarters.first()), {155, 166, 186}));
    preview.effects->changeDataItemPos(EffectType::Effect, 0, preview.rowOf(VideoEffect::Negative));
    QVERIFY(isNear(preview.colorAt(kQuarters.first()), {244, 218, 170}));
}

void EffectPreviewTest::theColorComesBeforeTheEffects()
{
    // Red and white made darker, as in colorsChange, and then negative: lighter than the negative alone.
    Preview preview;
    preview.set(EffectType::Color, {{ColorKey::Brightness, -25}});
    preview.check(VideoEffect::Negative);
    QVERIFY(isNear(preview.colorAt(kQuarters.first()), {77, 255, 255}));
    // 255 - 179. In the other order white would turn black first, and darkening would leave it
    // black.
    QVERIFY(isNear(preview.colorAt(kQuarters.last()), {76, 76, 76}));
}

void EffectPreviewTest::everyEffectOfTheCatalogueShows()
{
    Preview preview;
    const QImage plain = preview.picture();
    for (int row = 0; row < preview.effects->childCount(EffectType::Effect); ++row) {
        const char* name = preview.effects->getDataItem(EffectType::Effect, row)->internalData()->name;
        preview.check(name);
        QVERIFY2(preview.picture() != plain, name);
        QVERIFY2(colorsAt(preview.picture(), kQuarters) != "kkkk", name);
        preview.check(name, false);
    }
    QCOMPARE(preview.picture(), plain);
}

void EffectPreviewTest::aTypeThatIsSwitchedOffHasNoEffect()
{
    Preview preview;
    const QImage plain = preview.picture();
    preview.set(EffectType::Crop, {{CropKey::Rotation, 90}, {CropKey::FlipX, 180}, {CropKey::Width, 50}});
    preview.set(EffectType::Color, {{ColorKey::Brightness, 30}});
    preview.check(VideoEffect::Gray);

    // Silently, since the model is to be read when drawing.
    const QSignalBlocker blocker(preview.effects.get());
    for (const char* type : {EffectType::Crop, EffectType::Color, EffectType::Effect}) {
        QVERIFY(preview.picture() != plain);
        preview.set(type, {{ItemKey::CheckState, false}});
    }
    QCOMPARE(preview.picture(), plain);
}

void EffectPreviewTest::aBurstOfEditsIsPaintedOnce()
{
    Preview preview;
    // Paintings still pending from the construction happen here and stay out of the count.
    QCoreApplication::processEvents();
    preview.paintings = 0;
    for (int brightness = 1; brightness <= 20; ++brightness)
        preview.set(EffectType::Color, {{ColorKey::Brightness, brightness}});
    // No picture() here, since a grab is a painting too. The edits ran without the event loop, so
    // their repaints could merge.
    QTRY_VERIFY(preview.paintings > 0);
    QCOMPARE(preview.paintings, 1);
}

void EffectPreviewTest::anotherItemLeavesNothingOfTheLast()
{
    Preview preview;
    preview.play();
    const auto model = makeModel();
    NoticeLog notices(*model);
    preview.UpdateEffectEdit({{SourceKey::Path, clipPath("missing.mkv")}}, model.get());
    QVERIFY(!preview.editablePlayer()->frame() && !preview.isPlaying());
    QTRY_COMPARE(preview.editablePlayer()->message(), "The file cannot be found.");
    QCOMPARE(notices.take(), QStringList());

    // Without a model the clip shows plain. The null also replaces the local model, which is
    // destroyed before the preview.
    preview.UpdateEffectEdit(quadrantsInfo(), nullptr);
    QTRY_COMPARE(colorsAt(preview.picture(), kQuarters), "rgbw");
}

KX_TEST_MAIN(EffectPreviewTest)
#include "tst_effectpreview.moc"
