/*
 * Drives the wizard's pages and compares which controls are visible or checked, which sizes are
 * shown and what the script says. The helpers turn the state of many widgets into one string, so a
 * failed comparison shows the whole page at once. The later tests cover the pause between preview
 * updates, in which a swap is held back, and use the page directly for steps without an item or
 * with a 2D output.
 */
#include "foundation/kxapplication.h"
#include "threed/kx3deffectdialog.h"
#include "wizardfixture.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QTranslator>

namespace {

// The helpers below join the names in this order, so expected strings have to list them in the
// same order, whatever the order on screen.
const QStringList kLayoutButtons{"btnColorShow", "btnHSplit",     "btnHSplitHalf",
                                 "btnVSplit",    "btnVSplitHalf", "btnShutter3d"};

QString visibleControls(const WizardFixture& f)
{
    QStringList names = kLayoutButtons;
    names << "sliderDepth"
          << "chkSwap"
          << "comboxResolution"
          << "wizardBtnBack"
          << "wizardBtnNext"
          << "wizardBtnFinish"
          << "wizardBtnCancel";
    // Visibility depends on the parents too, so controls of a page that is not in front are left
    // out.
    names.removeIf([&f](const QString& name) { return !f.find(name)->isVisible(); });
    return names.join(' ');
}

QString checkedLayouts(const WizardFixture& f)
{
    QStringList names = kLayoutButtons;
    names.removeIf([&f](const QString& name) { return !f.find<QAbstractButton>(name)->isChecked(); });
    return names.join(' ');
}

/// What stands beside "Display Resolution:" and "Frame Resolution:".
QString shownSizes(const WizardFixture& f)
{
    const auto* grid = f.find<QGridLayout>("gridLayoutResolution");
    QStringList texts;
    for (int index = 0; index < grid->count(); ++index) {
        // An item of the grid can be a spacer or a layout, for which widget() is null.
        const QWidget* cell = grid->itemAt(index)->widget();
        // Captions are told apart by their "label_" names. The box is read through currentText and
        // a label through text, which together give, for example, "1280x720 in 2560x720".
        if (cell && cell->isVisible() && !cell->objectName().startsWith("label_"))
            texts << cell->property(cell == f.sizeBox() ? "currentText" : "text").toString();
    }
    return texts.join(" in ");
}

class ContextTranslator : public QTranslator
{
public:
    // With no translation file loaded the base class would report itself empty, and Qt would then
    // send no LanguageChange event on installing it.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* text, const char*, int) const override
    {
        // Shows the context as well as the text, so a string looked up in the wrong context fails
        // too.
        return QString("%1/%2").arg(context, text);
    }
};

} // namespace

class WizardPagesTest : public KxTest
{
    Q_OBJECT

private slots:
    void eachStepShowsItsControls()
    {
        const QString stacks = "btnHSplit btnHSplitHalf btnVSplit btnVSplitHalf";
        const QString output = " chkSwap comboxResolution wizardBtnBack wizardBtnFinish wizardBtnCancel";
        WizardFixture f;
        const auto* title = f.find<QLabel>("label3DTitle");
        QCOMPARE(visibleControls(f), "wizardBtnCancel");

        f.click("btn2dto3d");
        QCOMPARE(title->text(), "Please select output 3D format:");
        QCOMPARE(visibleControls(f), "btnColorShow " + stacks + " btnShutter3d sliderDepth" + output);
        // The second click must not uncheck the layout, as one of them has to stay chosen.
        f.click("btnShutter3d btnShutter3d");
        QCOMPARE(checkedLayouts(f), "btnShutter3d");
        // The depth slider goes away with this layout, while the rest of the page stays.
        QCOMPARE(visibleControls(f), "btnColorShow " + stacks + " btnShutter3d" + output);

        f.click("wizardBtnBack btn3dto3d");
        QCOMPARE(title->text(), "Please select the 3D format of source video:");
        QCOMPARE(visibleControls(f), stacks + " wizardBtnBack wizardBtnNext wizardBtnCancel");
        f.click("wizardBtnNext");
        // From a 3D source neither the depth slider nor btnShutter3d is offered.
        QCOMPARE(visibleControls(f), "btnColorShow " + stacks + output);
        QCOMPARE(logText(), "");

        // The Next button is hidden on the last step, so the slot is called directly. It has to
        // stay on the page and log the refusal.
        f.wizard->slotNext();
        QCOMPARE(visibleControls(f), "btnColorShow " + stacks + output);
        QVERIFY(logText().contains("not next page"));
    }

    void backAndNextKeepBothLayouts()
    {
        // An upright frame suggests views stacked one above the other, which is why btnVSplit
        // comes up checked.
        WizardFixture f({1080, 1920});
        f.click("btn3dto3d");
        QCOMPARE(checkedLayouts(f), "btnVSplit");
        f.click("btnHSplitHalf wizardBtnNext");
        QCOMPARE(checkedLayouts(f), "btnColorShow");
        // Source and output layouts share the same buttons, so each step must bring back its own
        // choice.
        f.click("btnVSplitHalf wizardBtnBack");
        QCOMPARE(checkedLayouts(f), "btnHSplitHalf");
        f.click("wizardBtnNext");
        QCOMPARE(checkedLayouts(f), "btnVSplitHalf");
        QCOMPARE(f.value("3deffect_dest_model"), 10);

        // Going back to the opening page and choosing again starts over: both choices made above
        // are forgotten.
        f.click("wizardBtnBack wizardBtnBack btn3dto3d");
        QCOMPARE(checkedLayouts(f), "btnVSplit");
        f.click("wizardBtnNext");
        QCOMPARE(checkedLayouts(f), "btnColorShow");
        f.click("wizardBtnFinish");
        QCOMPARE(f.value("3deffect_src_model"), 8);
    }

    void sizeFollowsTheSourceUntilOneIsChosen()
    {
        // Holds two views of 1920x1080 side by side. Read as top and bottom instead, the same
        // frame holds two of 3840x540.
        WizardFixture f({3840, 1080});
        f.click("btn3dto3d");
        QCOMPARE(shownSizes(f), "1920x1080 in 3840x1080");
        f.click("wizardBtnNext btnVSplit");
        // Stacking two full views doubles the height: 2 x 1080 = 2160.
        QCOMPARE(shownSizes(f), "1920x1080 in 1920x2160");
        QCOMPARE(f.scriptSize(), "1920x1080");

        f.click("wizardBtnBack btnVSplit wizardBtnNext btnHSplitHalf");
        // The half layout squeezes both views into the space of one, so the frame is no larger
        // than a view.
        QCOMPARE(shownSizes(f), "3840x540 in 3840x540");
        QCOMPARE(f.scriptSize(), "3840x540");

        f.pickSize("1280x720");
        // A picked size outlives a change of source layout. The views stay 1280x720 and the full
        // layout doubles the width to 2560.
        f.click("wizardBtnBack btnHSplit wizardBtnNext btnHSplit");
        QCOMPARE(shownSizes(f), "1280x720 in 2560x720");
        QCOMPARE(f.scriptSize(), "1280x720");
    }

    void offersTheSizeThatTheConversionAsksFor_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QString>("requested");
        // The entries expected ahead of the five presets: the source size and a requested size,
        // each left out if it is a preset already.
        QTest::addColumn<QStringList>("extras");
        QTest::addColumn<QString>("size");
        QTest::newRow("none") << QSize(640, 480) << "" << QStringList{"640x480"} << "640x480";
        // This row and the next give words instead of sizes, and the source size is then selected.
        QTest::newRow("automatic") << QSize(960, 540) << "AUTO" << QStringList() << "960x540";
        QTest::newRow("ignored") << QSize(1920, 1080) << "Ignore_Me" << QStringList() << "1920x1080";
        QTest::newRow("preset") << QSize(1920, 1080) << "1280x720" << QStringList() << "1280x720";
        QTest::newRow("other") << QSize(640, 480) << "1000x500" << QStringList{"640x480", "1000x500"}
                               << "1000x500";
        QTest::newRow("unknown source") << QSize(0, 0) << "" << QStringList{"0x0"} << "0x0";
    }

    void offersTheSizeThatTheConversionAsksFor()
    {
        QFETCH(QSize, source);
        QFETCH(QString, requested);
        QFETCH(QStringList, extras);
        QFETCH(QString, size);
        WizardFixture f(source, requested);
        f.click("btn2dto3d");

        QStringList entries;
        for (int index = 0; index < f.sizeBox()->count(); ++index)
            entries << f.sizeBox()->itemText(index);
        QCOMPARE(entries, extras + QString("1920x1080 1280x720 960x540 720x576 720x480").split(' '));
        QCOMPARE(f.sizeBox()->currentText(), size);
        QCOMPARE(f.scriptSize(), size);
    }

    void takesATypedSize()
    {
        WizardFixture f;
        f.click("btn2dto3d");
        // The letter is refused while typing, which leaves 722x400. The box keeps that, but the
        // script and the frame size take 720 as the width.
        f.typeSize("7a22x400");
        QTest::keyClick(f.sizeBox(), Qt::Key_Return);
        QCOMPARE(shownSizes(f), "722x400 in 720x400");
        QCOMPARE(f.scriptSize(), "720x400");

        f.typeSize("800x600");
        // Finish has to take over a typed size that was never confirmed with Return.
        f.click("wizardBtnFinish");
        QCOMPARE(f.value("3deffect_size"), "800x600");
        QCOMPARE(f.scriptSize(), "800x600");

        f.reopen();
        f.click("btn2dto3d");
        // Half a size cannot be used, so the source's 1280x720 is stored and not the 800x600 of
        // the last Finish.
        f.typeSize("640x");
        f.click("wizardBtnFinish");
        QCOMPARE(f.value("3deffect_size"), "1280x720");
        QCOMPARE(f.scriptSize(), "1280x720");
    }

    void clickInTheGrooveSetsTheDepth()
    {
        WizardFixture f;
        f.click("btn2dto3d");
        auto* depth = f.find<QSlider>("sliderDepth");
        QCOMPARE(depth->toolTip(), "2");

        const QPoint point(depth->width() * 3 / 4, depth->height() / 2);
        // Moves the real cursor as well, so that code asking QCursor for the position gets the
        // same point as the event carries.
        QCursor::setPos(depth->mapToGlobal(point));
        QTest::mouseClick(depth, Qt::LeftButton, {}, point);
        // The slider jumps to the clicked place instead of going one page step. At a width of 1280
        // the formula gives 1280 x 15 / 200 = 96 pixels.
        QVERIFY(f.currentScript().contains("videoW * 15 / 200"));
        QCOMPARE(depth->toolTip(), "8");
    }

    void finishHeedsASwapThatCameTooSoonForThePreview()
    {
        const QString swapped = "StackHorizontal(dependsview";
        WizardFixture f;
        f.click("btn2dto3d btnHSplit");
        // Started before the first toggle, so it runs out no later than the pause that the toggle starts.
        const QDeadlineTimer pause(1000);
        f.click("chkSwap");
        QVERIFY(f.currentScript().contains(swapped));

        f.click("chkSwap");
        const QString soon = f.currentScript();
        // On a slow machine the pause may be over before the script is read, and the second toggle
        // has then rightly been applied. The check counts only while the toggle must still be held
        // back.
        if (!pause.hasExpired())
            QVERIFY(soon.contains(swapped));
        QTRY_VERIFY_WITH_TIMEOUT(!f.currentScript().contains(swapped), 3000);

        // The preview has only just followed the box, so it sits this one out.
        f.click("chkSwap wizardBtnFinish");
        // Read without waiting: Finish itself must apply the toggle that is still held back.
        QVERIFY(f.confirmedScript().contains(swapped));
    }

    void aSwapThatWaitsForThePreviewEndsWithTheWizard()
    {
        WizardFixture f;
        // The second toggle is still waiting when Finish is pressed, so a late update could
        // overwrite the confirmed setting.
        f.click("btn2dto3d btnHSplit chkSwap chkSwap wizardBtnFinish");
        const QVariantMap finished = f.item.data()->properties();
        // Runs out after the pause that the first toggle started.
        const QDeadlineTimer pauseOver(1500);
        // QTRY keeps the event loop running meanwhile, which gives a leftover timer the chance to
        // fire before the properties are compared.
        QTRY_VERIFY_WITH_TIMEOUT(pauseOver.hasExpired(), 3000);
        QCOMPARE(f.item.data()->properties(), finished);
    }

    void pageAlsoServesA2DOutput()
    {
        WizardFixture f({3840, 1080});
        f.click("btn3dto3d");
        auto* page = child<Kx3DEffectDialog>(*f.wizard);
        page->setCurrentStep(Kx3DEffectDialog::Convert3DTo2D);

        // The layout buttons, the slider and the swap box come before the size box in the list, so
        // this start proves that they are hidden.
        QVERIFY(visibleControls(f).startsWith("comboxResolution"));
        QCOMPARE(shownSizes(f), "1920x1080 in 1920x1080");
        QCOMPARE(f.scriptSize(), "1920x1080");
        QVERIFY(f.currentScript().contains("VideoStacked = baseview\n"));
    }

    void pageWithoutAnItemConfirmsNothing()
    {
        // With no item there is nothing to store, so these calls must get by without one and
        // set3DFinish has to report false.
        Kx3DEffectDialog page(nullptr);
        page.setCurrentStep(Kx3DEffectDialog::Convert2DTo3D);
        child<QAbstractButton>(page, "btnHSplit")->click();
        page.set3DRestore();
        page.remove3DEffect();
        QVERIFY(!page.set3DFinish());
    }

    void followsALanguageChange()
    {
        WizardFixture f;
        ContextTranslator translator;
        // Installed after the wizard was built, so its existing texts have to be replaced. The
        // translator removes itself when it is destroyed at the end of the test.
        QCoreApplication::installTranslator(&translator);
        KxApplication::lang()->announceChange();
        f.click("btn2dto3d");

        QCOMPARE(f.find("wizardBtnBack")->toolTip(), "Kx3dWizard/Back");
        QCOMPARE(f.find<QLabel>("label2dto3dTitle")->text(), "infro/2D to 3D");
        QCOMPARE(f.find("btnHSplit")->toolTip(), "Kx3DDialog/Side by Side");
        QCOMPARE(f.find<QLabel>("label3DTitle")->text(), "QObject/Please select output 3D format:");
    }
};

KX_TEST_MAIN(WizardPagesTest)
#include "tst_wizardpages.moc"
