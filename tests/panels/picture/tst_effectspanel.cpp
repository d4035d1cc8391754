/*
 * Works the effects panel, a list of effects that can be checked and reordered, by mouse, keys,
 * buttons and settings menu. EffectsFixture joins a fresh model to a panel, and rows() flattens
 * the list into one string, so that order and check marks are compared together. What the panel
 * writes is read from the model or from a NoticeLog on it.
 */
#include "framework/widgets/kxeffectlistwidget.h"
#include "panels/picture/kxeffectssettingwidget.h"
#include "support/expectedboxes.h"
#include "support/settingsmenu.h"
#include "support/testmodel.h"

#include <QCheckBox>
#include <QLabel>

namespace {

constexpr char kFactoryRows[] = "Gray Sepia Negative Blur Sharpen Noise";

struct EffectsFixture
{
    // Runs after the members below are set up in their order of declaration: the model comes first
    // and so outlives the panel, and the panel must exist before its list and buttons are looked
    // up.
    EffectsFixture() { panel.setModel(model.get()); }

    QCheckBox* checkBox(int row) const { return child<QCheckBox>(*list->rowWidget(row)); }

    /// The texts of the rows, with a "+" on those that are checked.
    QString rows() const
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row) {
            QString text = checkBox(row)->isChecked() ? "+" : "";
            for (const QLabel* label : list->rowWidget(row)->findChildren<QLabel*>())
                text += label->text();
            texts << text;
        }
        return texts.join(' ');
    }

    std::unique_ptr<KxEffectModel> model = makeModel();
    KxEffectsSettingWidget panel{EffectType::Effect, nullptr, nullptr};
    KxEffectListWidget* list = child<KxEffectListWidget>(panel, "effectFrameEffects");
    QToolButton* up = child<QToolButton>(panel, "moveUpBtn");
    QToolButton* down = child<QToolButton>(panel, "moveDownBtn");
};

} // namespace

class EffectsPanelTest : public KxTest
{
    Q_OBJECT

private slots:
    void boxesAndKeysSwitchEffects()
    {
        EffectsFixture effects;
        NoticeLog notices(*effects.model);
        // Must write nothing: the notices compared below begin with the click on row 2.
        QTest::keyClick(effects.list, Qt::Key_Return); // No row is current yet.
        showActive(effects.panel);
        QCOMPARE(effects.list->item(0)->toolTip(), "Remove all color");

        effects.checkBox(2)->click();
        QCOMPARE(effects.list->currentRow(), 2);
        QVERIFY(effects.list->hasFocus());
        // The click left row 2 checked and current. Space takes the check off again, then each
        // Down goes one row on and Return or Enter checks it, which accounts for the notices of
        // rows 3 and 4.
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Enter})
            QTest::keyClick(effects.list, key);
        QCOMPARE(effects.rows(), "Gray Sepia Negative +Blur +Sharpen Noise");
        QCOMPARE(notices.take(), QStringList({"Effect[2] _checkstate=2", "Effect[2] _checkstate=0",
                                              "Effect[3] _checkstate=2", "Effect[4] _checkstate=2"}));
    }

    void aMovedEffectKeepsItsStateAndStaysCurrent()
    {
        EffectsFixture effects;
        showActive(effects.panel);
        effects.checkBox(2)->click();

        effects.up->setFocus();
        effects.up->click();
        QCOMPARE(effects.rows(), "Gray +Negative Sepia Blur Sharpen Noise");
        // If the move took the focus away, a keyboard user could not press the button twice in a
        // row.
        QVERIFY(effects.up->hasFocus());
        effects.up->click();
        QVERIFY(!effects.up->isEnabled());

        // The button is held down, so its repeats carry the effect from row 0 to row 5, where the
        // button gets disabled. QTRY_VERIFY keeps the event loop running, without which nothing
        // would repeat.
        QTest::mousePress(effects.down, Qt::LeftButton);
        QTRY_VERIFY(!effects.down->isEnabled());
        QTest::mouseRelease(effects.down, Qt::LeftButton);
        QCOMPARE(effects.rows(), "Gray Sepia Blur Sharpen Noise +Negative");
        QCOMPARE(effects.list->currentRow(), 5);
        QVERIFY(effects.model->isChecked(EffectType::Effect, 5));
        QVERIFY(effects.up->isEnabled());
    }

    void aTypeThatIsSwitchedOffKeepsOnlyItsMenu()
    {
        EffectsFixture effects;
        effects.checkBox(2)->click();
        effects.panel.slotSetEnable(false);
        QVERIFY(!effects.list->isEnabled() && !effects.up->isEnabled() && !effects.down->isEnabled());
        effects.panel.slotSetEnable(true);
        // Row 2 has neighbours on both sides, so both move buttons come back.
        QVERIFY(effects.list->isEnabled() && effects.up->isEnabled() && effects.down->isEnabled());

        const auto next = makeModel();
        // This switch belongs to the type and not to one of its rows. The panel has to read it
        // when the model is set, without a call of slotSetEnable().
        next->setData(ItemKey::CheckState, false, EffectType::Effect, kTypeItem);
        effects.panel.setModel(next.get());
        QVERIFY(!effects.list->isEnabled());
        QCOMPARE(effects.rows(), kFactoryRows);
        QCOMPARE(menuEntries(effects.panel), MenuState::AtFactoryDefaults);
    }

    void restoringBringsBackTheRowsAndTheMenu()
    {
        EffectsFixture effects;
        effects.checkBox(1)->click();
        QCOMPARE(menuEntries(effects.panel), MenuState::Changed);
        chooseEntry(effects.panel, "Restore Defaults");
        QCOMPARE(effects.rows(), kFactoryRows);
        QCOMPARE(menuEntries(effects.panel), MenuState::AtFactoryDefaults);

        // Sepia is checked and moved to the top before saving, so the saved defaults cover both
        // order and check marks. The move down after saving gives the restore something to undo.
        effects.checkBox(1)->click();
        effects.up->click();
        ExpectedBoxes boxes;
        boxes.message("Are you sure you want to save the effect settings as defaults?", QMessageBox::Yes);
        chooseEntry(effects.panel, "Save As Default Settings");
        effects.down->click();
        chooseEntry(effects.panel, "Restore Defaults");
        QCOMPARE(menuEntries(effects.panel), MenuState::AtSavedDefaults);
        // Even without a model the rows read as the saved defaults, not as the factory ones.
        effects.panel.setModel(nullptr);
        QCOMPARE(effects.rows(), "+Sepia Gray Negative Blur Sharpen Noise");
    }
};

KX_TEST_MAIN(EffectsPanelTest)
#include "tst_effectspanel.moc"
