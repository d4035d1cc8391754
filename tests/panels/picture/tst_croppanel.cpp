/*
 * Drives the crop panel through its boxes, ratio list, buttons and check box, and checks the area
 * stored in the model and the area that the boxes show. Each test builds its own CropFixture,
 * which joins a panel to a model and a frame, 1280 by 720 unless the test gives another size. Qt
 * Test calls a slot ending in _data first, then the slot of the same name once for each row.
 * Expected areas are exact pixels, so they also fix how fractions are rounded.
 */
#include "framework/base/hostmode.h"
#include "framework/base/preferences.h"
#include "support/cropfixture.h"
#include "support/expectedboxes.h"

#include <QLabel>

class CropPanelTest : public KxTest
{
    Q_OBJECT

private slots:
    void showsAnItemWithoutAnnouncingAnything()
    {
        CropFixture crop({100, 50, 400, 300}, "4:3");
        QCOMPARE(crop.shownArea(), QRect(100, 50, 400, 300));
        crop.panel.retranslateUi();
        QCOMPARE(child<QComboBox>(crop.panel)->currentText(), "4:3");

        // The item holds a left edge outside the picture and no height. The panel corrects both
        // for display, while the item keeps its -5 and 0. Both models are watched, as a change of
        // model could write into either.
        const auto next = makeModel();
        next->setData(CropKey::Left, -5, EffectType::Crop, kTypeItem);
        next->setData(CropKey::Height, 0, EffectType::Crop, kTypeItem);
        NoticeLog oldNotices(*crop.model);
        NoticeLog newNotices(*next);
        // 720 by 576 at 16:9 counts as 576 * 16 / 9 = 1024 pixels wide, so the crop works on the
        // displayed width.
        crop.panel.setSourceInfo(makeSourceInfo({720, 576}, 16.0 / 9));
        crop.panel.setModel(next.get());

        QCOMPARE(oldNotices.take() + newNotices.take(), QStringList());
        QCOMPARE(child<QLabel>(crop.panel, "labelVideoSize")->text(), "1024 X 576");
        QCOMPARE(crop.shownArea(), QRect(0, 0, 1024, 576));
        QCOMPARE(storedCropArea(*next), QRect(-5, 0, 1024, 0));
        QCOMPARE(child<QComboBox>(crop.panel)->currentText(), "Original");
    }

    void editingABox_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("value");
        QTest::addColumn<QRect>("expected");

        const QRect full(0, 0, 1280, 720);
        // A kept ratio derives the other side and drops the fraction: 800 * 9 / 16 = 450, and 600
        // * 16 / 9 = 1066.67 gives 1066.
        QTest::newRow("width, kept") << full << "16:9"
                                     << "width" << 800 << QRect(0, 0, 800, 450);
        QTest::newRow("height, kept") << full << "16:9"
                                      << "height" << 600 << QRect(0, 0, 1066, 600);
        QTest::newRow("width, free") << full << ""
                                     << "width" << 800 << QRect(0, 0, 800, 720);
        QTest::newRow("the minimum holds") << full << "16:9"
                                           << "width" << 24 << QRect(0, 0, 24, 24);
        // An area that fills the frame has no room to move, so a new left or top cuts it and the
        // far edge stays: 1280 - 100 = 1180. At 16:9 that makes 663.75 rows, stored as 663.
        QTest::newRow("left shortens, free") << full << ""
                                             << "left" << 100 << QRect(100, 0, 1180, 720);
        QTest::newRow("left shortens, kept") << full << "16:9"
                                             << "left" << 100 << QRect(100, 0, 1180, 663);
        QTest::newRow("top shortens, kept") << full << "16:9"
                                            << "top" << 120 << QRect(0, 120, 1066, 600);
        // This area has room below it, so it moves with its size kept, at most to 720 - 300 = 420.
        QTest::newRow("top stops at the room") << QRect(0, 0, 400, 300) << ""
                                               << "top" << 700 << QRect(0, 420, 400, 300);
        QTest::newRow("left leaves room for the minimum") << full << ""
                                                          << "left" << 1270 << QRect(1256, 0, 24, 720);
        // The top stops at 720 - 24 = 696. The height is then 24, and 24 * 16 / 9 = 42.67 gives
        // the width of 42.
        QTest::newRow("top leaves room for the minimum") << full << "16:9"
                                                         << "top" << 710 << QRect(0, 696, 42, 24);
        // A width of 1280 at 4:3 would need 960 rows. The frame has 720, so the width falls back
        // to 720 * 4 / 3 = 960.
        QTest::newRow("wider than the ratio allows") << QRect(0, 0, 400, 300) << "4:3"
                                                     << "width" << 1280 << QRect(0, 0, 960, 720);
    }
    void editingABox()
    {
        QFETCH(QRect, area);
        QFETCH(QString, ratio);
        QFETCH(QString, box);
        QFETCH(int, value);
        CropFixture crop(area, ratio);

        crop.box(box)->setValue(value);
        QTEST(crop.storedArea(), "expected");
        QTEST(crop.shownArea(), "expected");
        QVERIFY(child(crop.panel, "restoreBtn")->isEnabled());
    }

    void typingGoesOnThroughTheLimitUpdates()
    {
        CropFixture crop;
        showActive(crop.panel);
        // The area changes while the number is still being typed. If the text were rewritten or
        // selected on the way, the last 4 would replace 102 instead of following it.
        crop.box("width")->selectAll();
        QTest::keyClicks(crop.box("width"), "+102");
        QTest::keyClick(crop.box("width"), Qt::Key_Return); // Would select the text.
        QTest::keyClicks(crop.box("width"), "4");
        QCOMPARE(crop.box("width")->text(), "1024");
        QCOMPARE(crop.storedArea(), QRect(0, 0, 1024, 576));
    }

    void ratiosStartFromTheAreaAsTheUserLeftIt()
    {
        CropFixture crop;
        crop.chooseRatio("4:3");
        QCOMPARE(crop.storedArea(), QRect(160, 0, 960, 720));
        crop.chooseRatio("3:2");
        // Fitted from the 1280 by 720 that the user left, not from the 4:3 result, which would
        // have given 960 by 640. Trying one ratio after another thus loses nothing.
        QCOMPARE(crop.storedArea(), QRect(100, 0, 1080, 720));
        crop.chooseRatio("16:9");
        QCOMPARE(crop.storedArea(), QRect(0, 0, 1280, 720));

        crop.chooseRatio("4:3");
        // An edit makes its result, 800 by 600, the new start. 16:9 then takes 450 rows from its
        // middle: (600 - 450) / 2 = 75.
        crop.box("width")->setValue(800);
        crop.chooseRatio("16:9");
        QCOMPARE(crop.storedArea(), QRect(160, 75, 800, 450));
    }

    void theBoxesShowAFittedAreaWhereItIs()
    {
        CropFixture crop({0, 0, 1200, 720}, "");
        crop.store(CropKey::AspectRatio, "4:3");
        crop.click("keepARcheckBox");
        QCOMPARE(crop.shownArea(), QRect(120, 0, 960, 720));
        // The step starts from the value in the box. A box still at 0 would store 1 instead of
        // 121.
        crop.box("left")->stepUp();
        QCOMPARE(crop.storedArea(), QRect(121, 0, 960, 720));
    }

    void fittingToARatio_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QRect>("expected");

        QTest::newRow("its own") << kCropFrame << QRect(9, 9, 1000, 500) << CropRatio::Area
                                 << QRect(9, 9, 1000, 500);
        // 400 at 16:9 is 225 high. Half of the 75 lost rows go above: 50 + 37.5, stored as 87. The
        // next row would end up under 17 high, below the minimum of 24, and is left alone.
        QTest::newRow("taller") << kCropFrame << QRect(100, 50, 400, 300) << "16:9"
                                << QRect(100, 87, 400, 225);
        QTest::newRow("too narrow") << kCropFrame << QRect(0, 0, 30, 300) << "16:9" << QRect(0, 0, 30, 300);
        QTest::newRow("no pixel lost to rounding")
            << QSize(1920, 822) << QRect(0, 0, 1920, 822) << CropRatio::Original << QRect(0, 0, 1920, 822);
    }
    void fittingToARatio()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, area);
        QFETCH(QString, ratio);
        CropFixture crop(area, "", frame);
        crop.store(CropKey::AspectRatio, ratio);
        QVERIFY(!child<QComboBox>(crop.panel)->isEnabled());

        crop.click("keepARcheckBox");
        QTEST(crop.storedArea(), "expected");
        QVERIFY(child<QComboBox>(crop.panel)->isEnabled());
    }

    void theAreasOwnRatioHoldsThroughEditsAndTurns()
    {
        CropFixture crop({0, 0, 1000, 500}, "16:9");
        crop.chooseRatio("Crop Area");
        // 101 at 2:1 is 50.5 high, which whole pixels can't hold. The ratio has to be kept apart
        // from the size: taken from 101 by 50, a width of 800 would give 396 instead of 400.
        crop.box("width")->setValue(101);
        crop.box("width")->setValue(800);
        QCOMPARE(crop.storedArea().size(), QSize(800, 400));
        crop.click("btnRotation");
        crop.box("width")->setValue(100);
        QCOMPARE(crop.storedArea().size(), QSize(100, 200));
    }

    void aPictureNarrowerThanTheSmallestCropIsTheSmallestCrop_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("value");
        QTest::addColumn<QRect>("expected");

        // The frame is narrower than 24, so its own 16 becomes the smallest width. Half the height
        // would ask for a width of 8 and gets 16.
        QTest::newRow("narrow, kept")
            << QSize(16, 16384) << CropRatio::Original << "height" << 8192 << QRect(0, 0, 16, 8192);
        QTest::newRow("narrow, free") << QSize(16, 16384) << ""
                                      << "height" << 8192 << QRect(0, 0, 16, 8192);
        QTest::newRow("low, kept") << QSize(16384, 16) << CropRatio::Original << "width" << 8192
                                   << QRect(0, 0, 8192, 16);
        // Here the area is already as small as it may be and fills the frame, so a new top or left
        // falls back to 0.
        QTest::newRow("small, top") << QSize(10, 10) << ""
                                    << "top" << 5 << QRect(0, 0, 10, 10);
        QTest::newRow("narrow, left") << QSize(20, 100) << ""
                                      << "left" << 5 << QRect(0, 0, 20, 100);
    }
    void aPictureNarrowerThanTheSmallestCropIsTheSmallestCrop()
    {
        QFETCH(QSize, frame);
        QFETCH(QString, ratio);
        QFETCH(QString, box);
        QFETCH(int, value);
        CropFixture crop({}, ratio, frame);
        QCOMPARE(crop.shownArea(), QRect(QPoint(), frame));

        crop.box(box)->setValue(value);
        QTEST(crop.storedArea(), "expected");
        QTEST(crop.shownArea(), "expected");
        crop.click("btnRotation");
        QCOMPARE(crop.storedArea() & QRect(QPoint(), frame), crop.storedArea());
    }

    void restoringAsksInTheMovieMode()
    {
        KxHostMode::s_appfor = KxHostMode::Movies;
        CropFixture crop({100, 50, 400, 300}, "4:3");
        crop.click("btnRotation");
        crop.click("btnHFlip");
        const QRect before = crop.storedArea();
        const QString question = "Are you sure you want to restore the crop settings to defaults?";
        ExpectedBoxes boxes;
        // The same question is answered twice: after No the area must be as before, after Yes area
        // and turn are reset. No box is queued for the ConversionTask mode below, where the click
        // restores without asking.
        boxes.message(question, QMessageBox::No).message(question, QMessageBox::Yes);

        crop.click("restoreBtn");
        QCOMPARE(crop.storedArea(), before);
        crop.click("restoreBtn");
        QCOMPARE(crop.storedArea(), QRect(0, 0, 1280, 720));
        QCOMPARE(crop.shownArea(), crop.storedArea());
        QCOMPARE(crop.stored(CropKey::Rotation), 0);
        QVERIFY(KxApplication::pref()->value(PrefKey::AutoRotation).toBool());

        KxHostMode::s_appfor = KxHostMode::ConversionTask;
        crop.chooseRatio("3:2");
        crop.click("restoreBtn");
        QCOMPARE(child<QComboBox>(crop.panel)->currentText(), "Original");
        QVERIFY(!child(crop.panel, "restoreBtn")->isEnabled());
    }

    void switchingOffDisablesTheControls()
    {
        // The kept ratio and the changed area matter: without them the ratio list and the restore
        // button would stay disabled with the panel switched on.
        CropFixture crop({100, 50, 400, 300}, "4:3");
        for (const bool enabled : {false, true}) {
            crop.panel.slotSetEnable(enabled);
            for (const char* name :
                 {"btnVFlip", "topspinBox", "keepARcheckBox", "CropAspectRatioComboBox", "restoreBtn"})
                QVERIFY2(child(crop.panel, name)->isEnabled() == enabled, name);
        }
    }
};

KX_TEST_MAIN(CropPanelTest)
#include "tst_croppanel.moc"
