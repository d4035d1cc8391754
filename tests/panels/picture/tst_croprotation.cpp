/*
 * Checks that the crop area keeps covering the same part of the picture while that picture is
 * turned, flipped and switched between editing and comparing. RotationFixture puts a player beside
 * the crop panel, both on one model, and perform() turns a string of letters into clicks on their
 * buttons. While comparing, the area is stored for the upright picture; on the way back it is
 * mapped to the picture as shown. Quarter turns round to whole pixels, and the expected values
 * carry that loss.
 */
#include "framework/base/preferences.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "preview/kxeffecteditplayer.h"
#include "support/cropfixture.h"

#include <QRandomGenerator>

namespace {

constexpr QRect kArea(100, 50, 400, 300);
// A quarter turn shrinks the picture by 720 / 1280 = 0.5625 to fit the frame's height: 300 *
// 0.5625 = 168.75 wide and 400 * 0.5625 = 225 high. The left of 645.6 and the top of 56.25 lose
// their fractions as well.
constexpr QRect kAreaTurnedClockwise(645, 56, 168, 225);

/// With the player, whose two buttons switch the preview's mode.
struct RotationFixture : CropFixture
{
    explicit RotationFixture(const QRect& area = kArea, const QString& ratio = "4:3",
                             const QSize& size = kCropFrame)
        : CropFixture(area, ratio, size)
    {
        player.setupLayout();
        player.UpdateEffectEdit(makeSourceInfo(frame), model.get());
    }

    /// R turns clockwise and L the other way, H and V flip, A is Auto, and M switches the mode.
    void perform(const QString& steps)
    {
        static const QHash<QChar, QString> buttons = {{'R', "btnRotation"},
                                                      {'L', "btnContraRotation"},
                                                      {'H', "btnHFlip"},
                                                      {'V', "btnVFlip"},
                                                      {'A', "btnAutoRotation"}};
        for (const QChar step : steps) {
            if (step != 'M')
                click(buttons[step]);
            else
                child<QAbstractButton>(player, isComparingPreview() ? "qvl_preview_edit_btn"
                                                                    : "qvl_preview_compare_btn")
                    ->click();
        }
    }

    /// Where that part of the upright picture is shown: turned about the centre, then flipped.
    QRect displayed(const QRect& upright) const
    {
        const int angle = stored(CropKey::Rotation).toInt();
        const double scale = angle % 180 ? double(frame.height()) / frame.width() : 1;
        const auto sign = [this](const char* flip) { return stored(flip) == 180 ? -1 : 1; };
        const QPointF centre = QRectF(QPointF(), frame).center();
        // QTransform applies the last call first: the part is turned about the origin, then scaled
        // and flipped, then moved back to the centre. The stored angle counts counterclockwise and
        // rotate() turns clockwise where y points down, hence the minus.
        QTransform transform;
        transform.translate(centre.x(), centre.y())
            .scale(sign(CropKey::FlipX) * scale, sign(CropKey::FlipY) * scale);
        return transform.rotate(-angle).mapRect(QRectF(upright).translated(-centre)).toRect();
    }

    // As a member of the derived fixture, the player is destroyed before the model in the base
    // that it works on.
    KxEffectEditPlayer player{nullptr, {}, false, false};
};

int largestDifference(const QRect& a, const QRect& b)
{
    return std::max({std::abs(a.left() - b.left()), std::abs(a.top() - b.top()),
                     std::abs(a.right() - b.right()), std::abs(a.bottom() - b.bottom())});
}

} // namespace

class CropRotationTest : public KxTest
{
    Q_OBJECT

private slots:
    void theAreaFollowsThePicture_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<QString>("angles");

        const auto row = [](const char* steps, const QRect& expected, const char* angles) {
            QTest::newRow(steps) << steps << expected << angles;
        };
        row("L", {465, 438, 168, 225}, "90 0 0");
        row("R", kAreaTurnedClockwise, "270 0 0");
        // The way back starts from the rounded width: 168 / 0.5625 = 298.67 gives 298, so two of
        // the 300 rows are gone. The angle ends at 360, not at 0.
        row("LR", {101, 49, 400, 298}, "360 0 0");
        row("H", {780, 50, 400, 300}, "0 180 0");
        row("HHV", {100, 370, 400, 300}, "0 360 180");
        // The flip acts after the turn, so this is the clockwise area mirrored: 1280 - 645 - 168 =
        // 467.
        row("HR", {467, 56, 168, 225}, "270 180 0");
        row("VL", {465, 57, 168, 225}, "90 0 180");
        row("HA", kArea, "0 0 0");
        // After a turn, Auto brings back the whole picture. After a mere flip, as in the row
        // above, it maps the area back.
        row("RA", {0, 0, 1280, 720}, "0 0 0");
        // While comparing, the angles are stored but the area stays upright. The next row adds the
        // switch back, which does the mapping.
        row("MRH", kArea, "270 180 0");
        row("MRHM", {467, 56, 168, 225}, "270 180 0");
        row("MLLM", {780, 370, 400, 300}, "180 0 0");
        row("LM", {101, 49, 400, 298}, "90 0 0");
        row("HM", kArea, "0 180 0");
        // The turn is undone while comparing, so the second switch has nothing to map.
        row("LMRML", {464, 438, 167, 225}, "90 0 0");
    }
    void theAreaFollowsThePicture()
    {
        QFETCH(QString, steps);
        // kArea is 4:3 and the frame 16:9, yet both runs expect the same area: turning and
        // flipping must not refit it to a kept ratio.
        for (const char* ratio : {"", CropRatio::Original}) {
            RotationFixture crop(kArea, ratio);
            crop.perform(steps);
            QTEST(crop.storedArea(), "expected");
            QTEST(crop.shownArea(), "expected");
            const QStringList angles = {crop.stored(CropKey::Rotation).toString(),
                                        crop.stored(CropKey::FlipX).toString(),
                                        crop.stored(CropKey::FlipY).toString()};
            QTEST(angles.join(' '), "angles");
            QCOMPARE(crop.stored(CropKey::AutoRotation).toBool(), steps.endsWith('A'));
        }
    }

    void theWholePictureStaysWhole()
    {
        RotationFixture crop({}, CropRatio::Original);
        // The angle runs up to 360 and goes on with 90. The turned picture is 405 wide and starts
        // at 437.5; the half pixel lost there must not add up over the turns.
        for (const int angle : {90, 180, 270, 360, 90}) {
            crop.perform("L");
            QCOMPARE(crop.stored(CropKey::Rotation), angle);
            QCOMPARE(crop.storedArea(), angle % 180 ? QRect(437, 0, 405, 720) : QRect(0, 0, 1280, 720));
        }
    }

    void anySequenceKeepsTheSamePartOfThePicture()
    {
        QRandomGenerator random(1);
        for (int round = 0; round < 60; ++round) {
            RotationFixture crop;
            QString steps;
            while (steps.size() < 7) {
                steps += "RLHVM"[random.bounded(5)];
                crop.perform(steps.last(1));
                // Worked out afresh from kArea after each step, so the expected area holds no
                // rounding of earlier steps. The panel may drift by 2 pixels a step. The fixed
                // seed repeats the same sequences in each run.
                const QRect expected = isComparingPreview() ? kArea : crop.displayed(kArea);
                const int error = largestDifference(crop.storedArea(), expected);
                QVERIFY2(error <= 2 * steps.size(),
                         qPrintable(QString("%1 is %2 pixels off").arg(steps).arg(error)));
            }
        }
    }

    void switchingModesIsNoEditOfAnUprightPicture()
    {
        RotationFixture crop;
        crop.perform("LLLLHH");
        // Four turns and two flips leave both angles at 360, which looks upright, so no area has
        // to be mapped. Compare still changes in the model, but without a notice.
        NoticeLog notices(*crop.model);
        crop.perform("M");
        QVERIFY(crop.stored(CropKey::Compare).toBool());
        crop.perform("M");
        QVERIFY(!crop.stored(CropKey::Compare).toBool());
        QCOMPARE(notices.take(), QStringList());
    }

    void restoringWhileComparingKeepsTheAreaUpright()
    {
        RotationFixture crop;
        crop.perform("RM");
        crop.click("restoreBtn");
        crop.perform("L");
        QVERIFY(crop.stored(CropKey::Compare).toBool());
        QCOMPARE(crop.storedArea(), QRect(0, 0, 1280, 720));
        crop.perform("M");
        QCOMPARE(crop.storedArea(), QRect(437, 0, 405, 720));
    }

    void reopeningAnItem_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("cropComesFirst");
        QTest::newRow("stored while comparing") << "MR" << true;
        QTest::newRow("stored before comparing") << "R" << true;
        QTest::newRow("stored before comparing, crop not listed first") << "R" << false;
        QTest::newRow("stored while comparing, crop not listed first") << "MR" << false;
    }
    void reopeningAnItem()
    {
        QFETCH(QString, steps);
        QFETCH(bool, cropComesFirst);
        RotationFixture earlier;
        earlier.perform(steps);
        KxApplication::pref()->setValue(PrefKey::Compare, true); // The last run ended in that mode.

        const EffectControlItem* types = KxEffectModel::s_EffectItems;
        // Crop is no longer the first type here, so the dialog has to map its area even when
        // another type leads the list.
        const EffectControlItem colorFirst[] = {types[1], types[0], {}};
        if (!cropComesFirst)
            KxEffectEditDialog::InitEffectDataModel(colorFirst);
        KxEffectEditDialog dialog(nullptr, true, nullptr);
        KxEffectModel* model = earlier.model->clone().release();
        dialog.UpdateEffectEdit(makeSourceInfo(kCropFrame), model);
        dialog.selectCurrentItem(EffectType::Crop);

        // Whichever mode the item was stored in, it opens with the turned area and with Compare
        // off, although the preference says otherwise. Apply stays disabled because this mapping
        // is no edit by the user.
        QCOMPARE(storedCropArea(*model), kAreaTurnedClockwise);
        QCOMPARE(child<QSpinBox>(dialog, "leftspinBox")->value(), kAreaTurnedClockwise.left());
        QVERIFY(!model->data(CropKey::Compare, EffectType::Crop, kTypeItem).toBool());
        QVERIFY(!child(dialog, "buttonApply")->isEnabled());
    }

    void theSourcesOwnRotation()
    {
        CropFixture crop(kArea, "");
        crop.click("btnHFlip");
        crop.panel.autoRotationAngle();
        QCOMPARE(crop.stored(CropKey::FlipX), 180);

        crop.store(CropKey::SourceRotation, 270.0f);
        crop.panel.autoRotationAngle();
        // The flip is taken back first: this is kArea turned clockwise, not its mirror image.
        QCOMPARE(crop.storedArea(), kAreaTurnedClockwise);
        crop.store(CropKey::SourceRotation, 90.0f);
        crop.panel.autoRotationAngle();
        // Half a turn from the stored, already rounded area: 1280 - 645 - 168 = 467 and 720 - 56 -
        // 225 = 439.
        QCOMPARE(crop.storedArea(), QRect(467, 439, 168, 225));
    }

    void aTurnedPortraitVideoStaysInsideItsFrame()
    {
        const QSize frame(720, 1280);
        RotationFixture whole({}, CropRatio::Original, frame);
        whole.perform("R");
        // The turned picture is as wide as the frame, which makes it 720 * 720 / 1280 = 405 high.
        QCOMPARE(whole.storedArea(), QRect(0, 0, 720, 405));
        whole.key(Qt::Key_PageDown);
        QCOMPARE(whole.storedArea(), QRect(0, 5, 720, 405));

        // The area touches the bottom right corner, 600 + 120 = 720 and 1200 + 80 = 1280, so one
        // pixel too many after rounding would put it outside.
        RotationFixture corner({600, 1200, 120, 80}, "", frame);
        for (const QChar step : QString("LHMRMVLLMM")) {
            corner.perform(step);
            QVERIFY(QRect(QPoint(), frame).contains(corner.storedArea()));
        }
    }

    void anUnknownVideoSizeLeavesTheAreaAlone()
    {
        for (const QSize& size : {QSize(0, 0), QSize(0, 720), QSize(1280, 0)}) {
            RotationFixture crop(kArea, CropRatio::Original, size);
            crop.frameRect = {0, 0, 640, 360};
            // Without both sides there is no scale or ratio to map with, so turns, ratios, mouse
            // and keys leave the area alone. The angle still counts: R gives 270, the first L 360
            // and the second 90.
            crop.perform("RHMLVML");
            crop.chooseRatio("3:2");
            crop.drag({0, 0}, {50, 50});
            crop.drag({0, 0}, {50, 50}, Qt::RightButton);
            crop.key(Qt::Key_Right);
            crop.key(Qt::Key_Minus);
            QCOMPARE(crop.storedArea(), kArea);
            QCOMPARE(crop.stored(CropKey::Rotation), 90);
        }
    }
};

KX_TEST_MAIN(CropRotationTest)
#include "tst_croprotation.moc"
