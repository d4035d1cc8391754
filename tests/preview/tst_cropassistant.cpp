/*
 * Drives the crop assistant with mouse, wheel and key events and compares the crop area that ends
 * up in the model. The fixture ties together a model, a surface and an assistant; a test chooses
 * the starting area, the ratio to keep and, where it matters, the frame. Most tests are tables of
 * a gesture and the rectangle it must give, on a picture of 1280 by 720. The final test replaces
 * the tables with random gestures and checks only the limits that hold after each one.
 */
#include "framework/base/preferences.h"
#include "support/cropfixture.h"

#include <QRandomGenerator>

namespace {

constexpr QRect kArea(100, 50, 400, 300);

/// Where that part of kArea is grabbed.
QPoint grip(const QString& part)
{
    // The right and bottom grips lie at 501 and 351, two beyond the area's last pixels 499 and
    // 349, as the handles are drawn around the area. A part that is not listed gives (0, 0)
    // without failing.
    static const QHash<QString, QPoint> grips = {
        {"tl", {100, 50}},      {"tm", {300, 50}},      {"tr", {501, 50}},       {"lc", {100, 200}},
        {"center", {300, 200}}, {"rc", {501, 200}},     {"bl", {100, 351}},      {"bm", {300, 351}},
        {"br", {501, 351}},     {"inside", {200, 120}}, {"hit_none", {700, 500}}};
    return grips[part];
}

void turnWheel(CropFixture& crop, const QPoint& angleDelta)
{
    // Only the angle delta is filled in. The event goes straight to the assistant and nothing is
    // drawn on the way.
    QWheelEvent event({}, {}, {}, angleDelta, {}, {}, Qt::NoScrollPhase, false);
    crop.assistant.eventProcess(&event);
}

void turnWheel(CropFixture& crop, int delta)
{
    turnWheel(crop, QPoint(0, delta));
}

} // namespace

class CropAssistantTest : public KxTest
{
    Q_OBJECT

private slots:
    void hovering_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QString>("part");
        QTest::addColumn<Qt::CursorShape>("cursor");

        // The handles span 402 by 302 pixels, which gives a tolerance of 17.
        QTest::newRow("just within the tolerance") << QPoint(310, 56) << "tm" << Qt::SizeVerCursor;
        // From the tm grip at (300, 50) this is 10 across and 7 down, together 17, which is no
        // longer under the tolerance; the row before has 10 + 6 = 16.
        QTest::newRow("just beyond it") << QPoint(310, 57) << "inside" << Qt::PointingHandCursor;
        QTest::newRow("4 pixels outside") << QPoint(505, 200) << "rc" << Qt::SizeHorCursor;
        // Outside the handles the tolerance does not count: 505 is 4 past the edge at 501 and
        // still hits, 506 does not.
        QTest::newRow("5 pixels outside") << QPoint(506, 200) << "hit_none" << Qt::ArrowCursor;
        QTest::newRow("above a corner") << QPoint(96, 46) << "tl" << Qt::SizeFDiagCursor;
        QTest::newRow("below a corner") << QPoint(100, 356) << "hit_none" << Qt::ArrowCursor;
        QTest::newRow("the other diagonal") << grip("bl") << "bl" << Qt::SizeBDiagCursor;
        QTest::newRow("the cross") << grip("center") << "center" << Qt::PointingHandCursor;
    }
    void hovering()
    {
        QFETCH(QPoint, pos);
        CropFixture crop(kArea);
        crop.draw();
        // Starts from another handle, so that the move to the tested position has to change the
        // hit and set the cursor, even where an arrow is expected.
        crop.move(grip("br"), Qt::NoButton);
        crop.move(pos, Qt::NoButton);
        QTEST(crop.assistant.hitTest(pos), "part");
        QTEST(crop.surface.cursor().shape(), "cursor");
    }

    void dragging_data()
    {
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRect>("expected");

        const auto row = [](const char* ratio, const char* part, const QPoint& offset,
                            const QRect& expected) {
            // An empty ratio would leave a gap in the row's name, so it is called free there.
            QTest::addRow("%s %s by %d,%d", *ratio ? ratio : "free", part, offset.x(), offset.y())
                << ratio << part << offset << expected;
        };
        row("", "inside", {30, -20}, {130, 30, 400, 300});
        // A whole move stops at the frame with its size intact: 1280 - 400 = 880.
        row("", "center", {2000, -2000}, {880, 0, 400, 300});
        row("", "hit_none", {30, 30}, kArea);
        row("", "tm", {30, 0}, kArea);
        row("", "tm", {30, 20}, {100, 70, 400, 280});
        // A side handle stops at 25 pixels, while the corner tl further down stops at 24. The
        // opposite edge stays put in both cases: 475 + 25 = 500 and 476 + 24 = 500.
        row("", "bm", {0, -2000}, {100, 50, 400, 25});
        row("", "lc", {-2000, 9}, {0, 50, 500, 300});
        row("", "lc", {2000, 0}, {475, 50, 25, 300});
        row("", "rc", {2000, 0}, {100, 50, 1180, 300});
        row("", "br", {2000, 2000}, {100, 50, 1180, 670});
        row("", "tl", {2000, 2000}, {476, 326, 24, 24});
        row("", "tr", {10, -20}, {100, 30, 410, 320});
        row("", "bl", {10, -20}, {110, 50, 390, 280});
        // With a ratio kept, a side handle resizes the other dimension around its middle: 440 * 3
        // / 4 = 330, and the 30 extra rows are split into 15 above and 15 below.
        row("4:3", "rc", {40, 0}, {100, 35, 440, 330});
        // The middle is at y = 200, so 400 is the greatest height before the top is crossed. The
        // width then follows as 400 * 4 / 3 = 533, centred on x = 300.
        row("4:3", "rc", {400, 0}, {33, 0, 533, 400});
        row("4:3", "tm", {0, 60}, {140, 110, 320, 240});
        row("4:3", "bm", {0, 300}, kArea); // Centred at its largest, it would cross the top.
        // Corners take the width from the horizontal offset and derive the height, so the -99 has
        // no effect.
        row("4:3", "br", {40, -99}, {100, 50, 440, 330});
        row("4:3", "tl", {40, 0}, {140, 80, 360, 270});
        row("4:3", "tr", {100, 0}, kArea);  // It would cross the top.
        row("4:3", "br", {-380, 0}, kArea); // It would be too low.
        row(CropRatio::Original, "br", {400, 0}, {100, 50, 800, 450});
        // The ratio is that of the area itself, 400 to 300, where the row before uses the
        // picture's 16 to 9.
        row(CropRatio::Area, "br", {400, 0}, {100, 50, 800, 600});
    }
    void dragging()
    {
        QFETCH(QString, ratio);
        QFETCH(QString, part);
        QFETCH(QPoint, offset);
        CropFixture crop(kArea, ratio);
        crop.drag(grip(part), offset);
        QTEST(crop.storedArea(), "expected");
        QTEST(crop.shownArea(), "expected");
    }

    void keysMoveTheWholeAreaByPixelsOfTheSurface()
    {
        CropFixture crop(kArea);
        crop.press(grip("tl"));
        // Shows the picture at a quarter of its size, so one surface pixel is 4 source pixels.
        // PageDown moves 5 * 4 = 20 down and Left moves 4 to the left, although the press was on a
        // corner.
        crop.frameRect = {10, 20, 320, 180};
        crop.key(Qt::Key_PageDown);
        crop.key(Qt::Key_Left);
        QCOMPARE(crop.storedArea(), QRect(96, 70, 400, 300));
    }

    void movingFromEdgeToEdgeKeepsTheSize()
    {
        // 600 * 16 / 9 is 1066.67, so this size does not match the ratio exactly. Deriving it anew
        // on each move could make it drift.
        CropFixture crop({0, 0, 1066, 600}, "16:9");
        for (const QPoint& offset : {QPoint(999, 0), QPoint(-999, 999), QPoint(999, -999)})
            crop.drag(crop.storedArea().center(), offset);
        QCOMPARE(crop.storedArea(), QRect(214, 0, 1066, 600));
    }

    void overASidewaysPicture()
    {
        CropFixture crop(kArea, CropRatio::Area);
        // The turned picture fits the height of 720 and is 405 wide, which leaves 437 to 841 for
        // the area.
        crop.click("btnRotation");
        crop.drag(crop.storedArea().bottomRight(), {-56, 0});
        QCOMPARE(crop.storedArea(), QRect(645, 56, 112, 150));
        crop.drag(crop.storedArea().center(), {999, 0});
        QCOMPARE(crop.storedArea().right(), 841);
        crop.drag(crop.storedArea().center(), {-999, 0});
        QCOMPARE(crop.storedArea().left(), 437);

        // While comparing, the same drag goes on to the left edge of the surface instead of
        // stopping at 437.
        KxApplication::pref()->setValue(PrefKey::Compare, true);
        crop.drag(crop.storedArea().center(), {-999, 0});
        QCOMPARE(crop.storedArea().left(), 0);
    }

    void anAreaWithoutASizeIsTheFullOne()
    {
        const auto model = makeModel();
        KxmCropAssistant assistant(nullptr, nullptr);
        QVERIFY(!assistant.AssistantCanuse());
        assistant.setModel(model.get());
        QVERIFY(assistant.AssistantCanuse());
        QCOMPARE(assistant.cropRect({1920, 1080}), QRect(0, 0, 1920, 1080));
        model->setData(CropKey::Rotation, 270, EffectType::Crop, kTypeItem);
        // Across the turned picture's width of 1080 the height is 1080 * 9 / 16 = 607.5, cut to
        // 607.
        QCOMPARE(assistant.cropRect({1920, 1080}), QRect(0, 0, 1080, 607));
    }

    void zooming_data()
    {
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QRect>("expected");

        QTest::newRow("in") << "" << kArea << 1 << QRect(99, 49, 402, 302);
        // A step moves each free edge out by one. The left and top edges have no room here, so
        // only the right and bottom ones move.
        QTest::newRow("in, in the corner") << "" << QRect(0, 0, 400, 300) << 1 << QRect(0, 0, 401, 301);
        QTest::newRow("in, without room") << "" << QRect(0, 0, 1280, 720) << 1 << QRect(0, 0, 1280, 720);
        // The height is already at the minimum of 24 and stays, while the width loses its one
        // spare pixel.
        QTest::newRow("out, to the minimum") << "" << QRect(9, 9, 25, 24) << -2 << QRect(10, 9, 24, 24);
        // With a ratio kept, a step changes the width by one and the height follows: 404 * 3 / 4 =
        // 303.
        QTest::newRow("in, kept") << "4:3" << kArea << 4 << QRect(98, 48, 404, 303);
        QTest::newRow("in, kept, pushed back")
            << "4:3" << QRect(0, 0, 400, 300) << 4 << QRect(0, 0, 404, 303);
        // Nine full steps would leave a width of 27 and a height of 20, below the minimum, so the
        // zoom stops early.
        QTest::newRow("out, kept, to the minimum")
            << "4:3" << QRect(10, 10, 36, 27) << -9 << QRect(11, 11, 34, 25);
        QTest::newRow("its own ratio") << CropRatio::Area << kArea << 4 << QRect(98, 48, 404, 303);
    }
    void zooming()
    {
        QFETCH(QString, ratio);
        QFETCH(QRect, area);
        QFETCH(int, steps);
        CropFixture crop(area, ratio);
        for (int step = 0; step < std::abs(steps); ++step) {
            // Keys and wheel take turns, so both must zoom by the same amount. The wheel gets the
            // step count as its delta, of which only the sign matters.
            if (step % 2 == 0)
                crop.key(steps > 0 ? Qt::Key_Plus : Qt::Key_Minus);
            else
                turnWheel(crop, steps);
        }
        QTEST(crop.storedArea(), "expected");
    }

    void theWheelZoomsByTheSignOfItsStep_data()
    {
        QTest::addColumn<QPoint>("angleDelta");
        QTest::addColumn<QRect>("expected");

        const QRect larger(99, 49, 402, 302);
        const QRect smaller(101, 51, 398, 298);
        QTest::newRow("up") << QPoint(0, 120) << larger;
        QTest::newRow("down") << QPoint(0, -120) << smaller;
        QTest::newRow("sideways, right") << QPoint(120, 0) << larger;
        QTest::newRow("sideways, left") << QPoint(-120, 0) << smaller;
        // A small sideways part must not decide: going by the x sign first would shrink the area
        // here.
        QTest::newRow("up and a little left") << QPoint(-15, 120) << larger;
        QTest::newRow("down and a little right") << QPoint(15, -120) << smaller;
        QTest::newRow("no step") << QPoint(0, 0) << kArea;
    }
    void theWheelZoomsByTheSignOfItsStep()
    {
        QFETCH(QPoint, angleDelta);
        CropFixture crop(kArea, "");
        // The wheel helper does not draw, and the assistant learns the frame from drawing.
        crop.draw();
        turnWheel(crop, angleDelta);
        QTEST(crop.storedArea(), "expected");
    }

    void drawingABand_data()
    {
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRect>("expected");

        // The picture is shown at half its size, from (40, 20).
        QTest::newRow("free") << "" << QPoint(240, 220) << QPoint(100, -50) << QRect(400, 300, 201, 101);
        // The band runs from (400, 400) to (720, 720) in the source. Both ends count, so it is 321
        // wide, and 16:9 allows a height of 181 of it.
        QTest::newRow("kept") << "16:9" << QPoint(240, 220) << QPoint(160, 160) << QRect(400, 400, 321, 181);
        // Here the height limits: 181 rows from 220 to 400 allow 321 columns. The pressed point
        // stays a corner, now the lower right one.
        QTest::newRow("kept, backwards")
            << "16:9" << QPoint(240, 220) << QPoint(-199, -90) << QRect(80, 220, 321, 181);
        // Both ends are pulled into the picture, so the band covers all of it.
        QTest::newRow("from outside to outside")
            << "" << QPoint(3, 3) << QPoint(999, 999) << QRect(0, 0, 1280, 720);
        // A band without height is no area, and the old one is kept.
        QTest::newRow("a line") << "" << QPoint(240, 220) << QPoint(100, 0) << kArea;
        // The band starts at (1274, 714) and has only 6 pixels left, so it is raised to 24 and
        // pushed back inside: 1280 - 24 = 1256.
        QTest::newRow("tiny, in the corner")
            << "" << QPoint(677, 377) << QPoint(9, 9) << QRect(1256, 696, 24, 24);
    }
    void drawingABand()
    {
        QFETCH(QString, ratio);
        QFETCH(QPoint, from);
        QFETCH(QPoint, offset);
        CropFixture crop(kArea, ratio);
        crop.frameRect = {40, 20, 640, 360};
        crop.drag(from, offset, Qt::RightButton);
        QTEST(crop.storedArea(), "expected");
    }

    void aGestureDoesNotReachTheNextItem()
    {
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            CropFixture crop(kArea, "");
            const CropFixture next({10, 10, 100, 100}, "", {320, 180});
            crop.press(grip("inside"), button);
            // The model changes while the button is still down. Both the gesture and the mapping
            // of the old picture must be dropped here.
            crop.assistant.setModel(next.model.get());
            crop.move({900, 600}, button);
            // Comes before the drawing on purpose: a zoom now could only use the mapping of the
            // previous picture.
            turnWheel(crop, 120);
            crop.draw();
            // The new picture is mapped by now, but a held button without a press on it must not
            // continue the old drag.
            crop.move({800, 500}, button);
            QCOMPARE(next.storedArea(), QRect(10, 10, 100, 100));
        }
    }

    void theBandTakesThePlaceOfTheHandles()
    {
        // The skin is set before the fixture, since an assistant reads its colours when it is
        // constructed.
        KxApplication::setSkin(KxSkin({{"virtualline_color", "0,255,0"}}));
        CropFixture crop(kArea, "");
        QImage image = crop.draw();
        QCOMPARE(image.pixelColor(100 + 14, 50), Qt::red);
        // The stroke at the corner covers 14 pixels and has ended by 17.
        QCOMPARE(image.pixelColor(100 + 17, 50), Qt::black);
        QCOMPARE(image.pixelColor(grip("br")), Qt::red);

        crop.press({600, 400}, Qt::RightButton);
        crop.move({700, 500}, Qt::RightButton);
        image = crop.draw();
        QCOMPARE(crop.surface.cursor().shape(), Qt::CrossCursor);
        QCOMPARE(image.pixelColor(601, 400), Qt::green);
        // The middle of the band, where the handles' cross would be if they were drawn along with
        // it.
        QCOMPARE(image.pixelColor(651, 451), Qt::black);

        crop.drag({600, 400}, {100, 100}, Qt::RightButton);
        QCOMPARE(crop.surface.cursor().shape(), Qt::ArrowCursor);
        // After the release the band is the new area, and its cross appears at that same pixel.
        QCOMPARE(crop.draw().pixelColor(651, 451), Qt::red);
    }

    void theHandlesShowOnAPictureThatFillsTheSurface()
    {
        const QImage image = CropFixture().draw();
        QCOMPARE(image.pixelColor(2, 10), Qt::red);
        // Handles around a full area would lie at 1281 and be cut off, so they are drawn on the
        // last column instead.
        QCOMPARE(image.pixelColor(1279, 360), Qt::red);
        QCOMPARE(image.pixelColor(640, 719), Qt::red);
    }

    void noGestureLeavesTheFrame()
    {
        // A fixed seed, so that a failure can be repeated.
        QRandomGenerator random(1);
        // The last two are narrower or lower than the smallest crop, which is then the whole side.
        for (const QRect& frame : {QRect(0, 0, 160, 90), QRect(0, 0, 16, 90), QRect(0, 0, 160, 10)}) {
            const QSize smallest = QSize(24, 24).boundedTo(frame.size());
            for (const char* ratio : {"", CropRatio::Original, CropRatio::Area, CropRatio::Standard}) {
                CropFixture crop({}, ratio, frame.size());
                for (int gesture = 0; gesture < 1500; ++gesture) {
                    const QRect area = crop.storedArea();
                    // Picks one of nine grips: 0, 1 or 2 halves of the width and of the height.
                    const QPoint handle =
                        area.topLeft()
                        + QPoint(area.width() * random.bounded(3) / 2, area.height() * random.bounded(3) / 2);
                    const QPoint offset(random.bounded(-90, 90), random.bounded(-90, 90));
                    // Of ten kinds, 0 to 4 drag with the left button, 5 and 6 draw a band, 7 and 8
                    // turn the wheel, and 9 rotates or flips.
                    if (const int kind = random.bounded(10); kind < 7)
                        crop.drag(handle, offset, kind < 5 ? Qt::LeftButton : Qt::RightButton);
                    else if (kind < 9)
                        turnWheel(crop, offset.x());
                    else
                        crop.click(offset.x() > 0 ? "btnRotation" : "btnHFlip");

                    QVERIFY(frame.contains(crop.storedArea()));
                    QVERIFY(crop.storedArea().width() >= smallest.width()
                            && crop.storedArea().height() >= smallest.height());
                    // The assistant's own view must not part from the model, or the next gesture
                    // would start from the wrong area.
                    QCOMPARE(crop.shownArea(), crop.storedArea());
                }
            }
        }
    }
};

KX_TEST_MAIN(CropAssistantTest)
#include "tst_cropassistant.moc"
