/*
 * Works the color panel through its sliders, boxes and settings menu and checks what reaches the
 * model, and the other way round. ColorFixture joins a new model and a panel, NoticeLog lists the
 * changes of a model, and ExpectedBoxes holds the answers to the questions that menu entries ask.
 * An answer has to be registered before chooseEntry(), since the question comes up during that
 * call. Saved defaults outlast a fixture, so a second one shows what was really stored.
 */
#include "framework/base/hostmode.h"
#include "panels/picture/kxbcssettingwidget.h"
#include "support/expectedboxes.h"
#include "support/settingsmenu.h"
#include "support/testmodel.h"
#include "support/unwritablepreferences.h"

#include <QDialog>
#include <QSignalSpy>

namespace {

struct ColorFixture
{
    ColorFixture() { panel.setModel(model.get()); }

    // The names are object names without their ending and are case-sensitive: "Contrast" finds
    // "ContrastSlider", while brightness is written small.
    QSlider* slider(const QString& name = "brightness") { return child<QSlider>(panel, name + "Slider"); }
    QSpinBox* box(const QString& name = "brightness") { return child<QSpinBox>(panel, name + "SpinBox"); }

    // The panel gets a plain pointer to this model. The order of the members makes the model first
    // and destroys it last, so the panel does not outlive it.
    std::unique_ptr<KxEffectModel> model = makeModel();
    KxBCSSettingWidget panel{EffectType::Color, nullptr, nullptr};
};

} // namespace

class ColorPanelTest : public KxTest
{
    Q_OBJECT

private slots:
    void controlsAndModelFollowEachOther_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("brightness") << "brightness" << ColorKey::Brightness;
        QTest::newRow("contrast") << "Contrast" << ColorKey::Contrast;
        QTest::newRow("saturation") << "Saturation" << ColorKey::Saturation;
    }
    void controlsAndModelFollowEachOther()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        ColorFixture color;
        NoticeLog notices(*color.model);

        // The range ends at 50, so 80 becomes 50 and the box follows. Below, -80 in the box
        // becomes -50.
        color.slider(name)->setValue(80);
        QCOMPARE(color.box(name)->value(), 50);
        color.box(name)->setValue(-80);
        // Exactly one notice for each change: the control that only follows must not write to the
        // model again.
        QCOMPARE(notices.take(), QStringList({"Color[-1] " + key + "=50", "Color[-1] " + key + "=-50"}));

        color.model->setData(key, 7, EffectType::Color, kTypeItem);
        QCOMPARE(color.slider(name)->value(), 7);
    }

    void aSavedDefaultOutOfRangeReachesNeitherBoxNorItem()
    {
        // The defaults are saved through a model of its own. The fixture is made afterwards and
        // has to pick them up.
        const auto saved = makeModel();
        saved->setData(ColorKey::Brightness, 99999, EffectType::Color, kTypeItem);
        saved->setData(ColorKey::Contrast, 12, EffectType::Color, kTypeItem);
        saved->saveAsCustomDefault(EffectType::Color, kTypeItem);

        ColorFixture color;
        // 99999 is beyond the range and gives way to 0, while the 12 saved with it is kept. One
        // bad value does not spoil the others.
        QCOMPARE(color.box()->value(), 0);
        QCOMPARE(color.model->data(ColorKey::Brightness, EffectType::Color, kTypeItem), 0);
        QCOMPARE(color.box("Contrast")->value(), 12);
    }

    void aYesDoesNotReachAnItemThatCameDuringTheQuestion()
    {
        ColorFixture color;
        const auto next = makeModel();
        const QSignalSpy applied(next.get(), &KxEffectModel::settingsApplied);
        ExpectedBoxes boxes;
        // Runs while the question is open. The panel moves to the next item before the old model
        // is deleted, so it is not left with a dangling pointer, and only then comes the Yes.
        boxes.dialog([&](QDialog& question) {
            color.panel.setModel(next.get());
            color.model.reset();
            static_cast<QMessageBox&>(question).button(QMessageBox::Yes)->click();
        });
        chooseEntry(color.panel, "Apply to All Items");
        // The Yes was meant for the item that has gone, so the new one must not announce anything.
        QCOMPARE(applied.size(), 0);
    }

    void showsAnotherItemWithoutWritingToEither()
    {
        ColorFixture color;
        color.slider()->setValue(20);
        const auto next = makeModel();
        next->setData(ColorKey::Contrast, -9, EffectType::Color, kTypeItem);
        next->setData(ItemKey::CheckState, false, EffectType::Color, kTypeItem);
        // The logs start after the preparations above and so contain only what the change of item
        // causes.
        NoticeLog oldNotices(*color.model);
        NoticeLog newNotices(*next);

        color.panel.setModel(next.get());
        QCOMPARE(oldNotices.take() + newNotices.take(), QStringList());
        // The 20 belongs to the first item. The second one shows its own brightness, which was
        // never set.
        QCOMPARE(color.box()->value(), 0);
        QCOMPARE(color.box("Contrast")->value(), -9);
        // The check state of the new item is false, which disables controls and button but leaves
        // the label as it is.
        QVERIFY(!color.slider()->isEnabled());
        QVERIFY(!child(color.panel, "restoreBtn")->isEnabled());
        QVERIFY(child(color.panel, "label")->isEnabled());

        color.panel.slotSetEnable(true);
        QVERIFY(color.box()->isEnabled() && child(color.panel, "restoreBtn")->isEnabled());
    }

    void logsATypeThatIsMissing()
    {
        KxBCSSettingWidget panel("Unknown", nullptr, nullptr);
        // One message comes from the constructor and one more from setModel(), which has to cope
        // with a type that the model does not know.
        QCOMPARE(logText().count("kxcolorsettingwidget"), 1);
        const auto model = makeModel();
        panel.setModel(model.get());
        QCOMPARE(logText().count("kxcolorsettingwidget"), 2);
    }

    void savedDefaultsHoldUntilTheFactoryOnesAreRestored()
    {
        const QString save = "Are you sure you want to save the image settings as defaults?";
        const QString factory = "Are you sure you want to restore the image settings to factory defaults?";
        ColorFixture color;
        ExpectedBoxes boxes;
        QCOMPARE(menuEntries(color.panel), MenuState::AtFactoryDefaults);

        color.slider()->setValue(20);
        boxes.message(save, QMessageBox::No);
        chooseEntry(color.panel, "Save As Default Settings");
        QCOMPARE(menuEntries(color.panel), MenuState::Changed);
        // A new fixture reads the stored defaults. After a No it still starts at 0, and after the
        // Yes below at 20.
        QCOMPARE(ColorFixture().box()->value(), 0);

        boxes.message(save, QMessageBox::Yes);
        chooseEntry(color.panel, "Save As Default Settings");
        QCOMPARE(menuEntries(color.panel), MenuState::AtSavedDefaults);
        QCOMPARE(ColorFixture().box()->value(), 20);

        color.slider()->setValue(-5);
        // No answer is registered here, because outside movie mode this entry restores without
        // asking. It goes back to the saved 20 and not to the factory value.
        chooseEntry(color.panel, "Restore Defaults");
        QCOMPARE(color.box()->value(), 20);
        boxes.message(factory, QMessageBox::No);
        chooseEntry(color.panel, "Restore Factory Defaults");
        QCOMPARE(menuEntries(color.panel), MenuState::AtSavedDefaults);

        boxes.message(factory, QMessageBox::Yes);
        chooseEntry(color.panel, "Restore Factory Defaults");
        QCOMPARE(color.box()->value(), 0);
        QCOMPARE(menuEntries(color.panel), MenuState::AtFactoryDefaults);
        QVERIFY(child(color.panel, "restoreBtn")->isEnabled());
    }

    void defaultsThatCannotBeWrittenAreReported()
    {
        const QString save = "Are you sure you want to save the image settings as defaults?";
        const QString factory = "Are you sure you want to restore the image settings to factory defaults?";
        const QString unwritten =
            "The defaults could not be saved. Make sure that the folder of the preferences "
            "can be written to and that its disk is not full, then try again.";
        ColorFixture color;
        color.slider()->setValue(20);
        {
            // The preferences cannot be written while this object lives. The block ends that
            // before the last save.
            const UnwritablePreferences readOnly;
            ExpectedBoxes boxes;
            // Two boxes in this order: the question, and after the Yes the report that saving
            // failed.
            boxes.message(save, QMessageBox::Yes).message(unwritten);
            chooseEntry(color.panel, "Save As Default Settings");
            QVERIFY(boxes.allAnswered());
            // They hold until the host quits.
            QCOMPARE(menuEntries(color.panel), MenuState::AtSavedDefaults);
            QCOMPARE(ColorFixture().box()->value(), 20);

            boxes.message(factory, QMessageBox::Yes).message(unwritten);
            chooseEntry(color.panel, "Restore Factory Defaults");
            QVERIFY(boxes.allAnswered());
            QCOMPARE(color.box()->value(), 0);
            QCOMPARE(menuEntries(color.panel), MenuState::AtFactoryDefaults);
        }
        color.slider()->setValue(5);
        ExpectedBoxes boxes;
        // Only the question is expected now, as the preferences can be written again.
        boxes.message(save, QMessageBox::Yes);
        chooseEntry(color.panel, "Save As Default Settings");
    }

    void returnOnTheSettingsButtonRestoresNothing()
    {
        // Declared before the fixture, so it is destroyed after it. The panel is a member of the
        // fixture and must leave the dialog by itself: a dialog that went first would delete it as
        // its child.
        QDialog dialog;
        ColorFixture color;
        color.panel.setParent(&dialog);
        color.slider()->setValue(20);
        auto* button = child<QPushButton>(color.panel, "restoreBtn");
        // The open menu runs an event loop of its own and would hold up the test. The queued call
        // is delivered in that loop, after the menu has appeared.
        connect(button->menu(), &QMenu::aboutToShow, button->menu(), &QMenu::close, Qt::QueuedConnection);

        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(color.box()->value(), 20);
        QVERIFY(button->isEnabled());
    }

    void movieModeHasItsOwnEntriesAndAsksBeforeRestoring()
    {
        // Set before the fixture is made, so that the panel is built in this mode.
        KxHostMode::s_appfor = KxHostMode::Movies;
        ColorFixture color;
        color.slider()->setValue(20);
        QCOMPARE(menuEntries(color.panel),
                 "Restore Defaults|Save As Default Settings|(Restore Factory Defaults)||"
                 "Apply to Current Movie|Apply to All Movies");

        const QString question = "Are you sure you want to restore the image settings to defaults?";
        ExpectedBoxes boxes;
        // The answers are used in the order given: the first choice gets the No and keeps 20, the
        // second gets the Yes and goes to 0.
        boxes.message(question, QMessageBox::No).message(question, QMessageBox::Yes);
        chooseEntry(color.panel, "Restore Defaults");
        QCOMPARE(color.box()->value(), 20);
        chooseEntry(color.panel, "Restore Defaults");
        QCOMPARE(color.box()->value(), 0);
    }

    void appliesToOthersOnlyOnYes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("target");
        // The expected second argument of settingsApplied: 1 for the current movie, 0 for all
        // movies or items.
        QTest::addColumn<int>("scope");
        QTest::newRow("movie") << KxHostMode::Movies << "Apply to Current Movie"
                               << "all videos of the current movie?\n"
                               << 1;
        QTest::newRow("all movies") << KxHostMode::Movies << "Apply to All Movies"
                                    << "all movies?\n(Note: the action cannot be undone!)" << 0;
        QTest::newRow("all items") << KxHostMode::FixedTracks << "Apply to All Items"
                                   << "all items?\n(Note: the action cannot be undone!)" << 0;
    }
    void appliesToOthersOnlyOnYes()
    {
        QFETCH(int, mode);
        QFETCH(QString, entry);
        QFETCH(QString, target);
        KxHostMode::s_appfor = mode;
        ColorFixture color;
        QSignalSpy applied(color.model.get(), &KxEffectModel::settingsApplied);

        // The whole wording has to fit, so the warning that the action cannot be undone is
        // expected for the wide targets and not for the current movie.
        const QString question = "Are you sure you want to apply these image settings to " + target;
        ExpectedBoxes boxes;
        boxes.message(question, QMessageBox::No).message(question, QMessageBox::Yes);
        chooseEntry(color.panel, entry);
        QCOMPARE(applied.count(), 0);
        chooseEntry(color.panel, entry);
        QCOMPARE(applied.count(), 1);
        // The first index picks the signal, the second its argument: here the type, below the
        // scope.
        QCOMPARE(applied[0][0], EffectType::Color);
        QTEST(applied[0][1].toInt(), "scope");

        color.panel.setModel(nullptr);
        chooseEntry(color.panel, entry); // With nothing to apply there is no question.
    }
};

KX_TEST_MAIN(ColorPanelTest)
#include "tst_colorpanel.moc"
