/*
 * Operates a slider with its spin box, an editable number box, a colour box, a font box and a file
 * dialog, and checks what they report and show. Where a dialog opens, its answer is registered
 * with ExpectedBoxes beforehand, because the dialog is already over when the opening call returns.
 * Saved colours pass through a named store that saveUserColor fills and fillColorBox reads.
 */
#include "framework/base/kxeffectsettingbase.h"
#include "framework/widgets/kxnumberbox.h"
#include "framework/widgets/kxsliderpair.h"
#include "framework/widgets/panelcontrols.h"
#include "framework/widgets/qtcolorcombobox.h"
#include "support/expectedboxes.h"
#include "support/kxtest.h"

#include <QFileDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

namespace {

void chooseMore(QtColorComboBox& box)
{
    // The entry that opens the dialog is the last one, so End reaches and picks it.
    QTest::keyClick(&box, Qt::Key_End);
}

QList<int> valuesOf(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QVariantList& arguments : spy)
        values << arguments.first().toInt();
    return values;
}

} // namespace

class ValueControlsTest : public KxTest
{
    Q_OBJECT

private slots:
    void aPairReportsEachChangeOfTheUserOnce()
    {
        QSlider slider;
        QSpinBox spinBox;
        auto* pair = new KxSliderPair(&slider, &spinBox);
        const QSignalSpy values(pair, &KxSliderPair::valueChanged);

        // The spy already listens here, so a range and value set from code must stay silent. The
        // slider's 501 reaches the spin box, whose key then makes 502.
        pair->setRange(200, 600);
        pair->setValue(500);
        QTest::keyClick(&slider, Qt::Key_Up);
        QTest::keyClick(&spinBox, Qt::Key_Up);
        QCOMPARE(valuesOf(values), QList({501, 502}));
        QCOMPARE(slider.value(), 502);
    }

    void typedNumbers_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("reported");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("refusals");

        // Each keystroke that gives a number from 6 to 1600 is reported at once: 1 is too small,
        // then 10 and 100 count.
        QTest::newRow("counts while typed") << 22 << "100" << QList{10, 100} << "100" << 0;
        QTest::newRow("leading zeros go") << 22 << "0012" << QList{12} << "12" << 0;
        QTest::newRow("not completed to a preset") << 22 << "7" << QList{7} << "7" << 0;
        QTest::newRow("too small") << 22 << "5" << QList<int>{} << "22" << 1;
        // 16 and 160 are taken, but 1601 is above 1600, so it is refused and 160, the last
        // accepted number, comes back.
        QTest::newRow("too large") << 22 << "1601" << QList{16, 160} << "160" << 1;
        QTest::newRow("nothing") << 22 << "x" << QList<int>{} << "22" << 1;
        // The stored 3 is itself below 6, yet it is what returns when the typed 4 is refused.
        QTest::newRow("stored out of range") << 3 << "4" << QList<int>{} << "3" << 1;
    }
    void typedNumbers()
    {
        QFETCH(int, stored);
        QFETCH(QString, typed);
        QComboBox box;
        auto* number = new KxNumberBox(&box);
        number->addPresets({12, 22, 72});
        number->setRange(6, 1600);
        number->setMaxDigits(4);
        number->setValue(stored);
        showActive(box);
        const QSignalSpy values(number, &KxNumberBox::valueChanged);
        const QSignalSpy refusals(number, &KxNumberBox::refused);

        box.lineEdit()->clear();
        QTest::keyClicks(&box, typed);
        QTest::keyClick(&box, Qt::Key_Return);
        // Losing focus after Return must not refuse the same text a second time.
        box.clearFocus();
        QTEST(valuesOf(values), "reported");
        QTEST(box.currentText(), "shown");
        QTEST(int(refusals.size()), "refusals");
        // An editable combo box adds entered text to its list by default; here the three presets
        // must stay alone.
        QCOMPARE(box.count(), 3);
    }

    void userColoursAreNumberedAndStandBeforeMore()
    {
        for (int shade = 1; shade <= 6; ++shade)
            saveUserColor("colors", QColor(shade, 0, 0));
        QtColorComboBox box;
        fillColorBox(&box, "colors");
        // Six colours were saved but five are offered after the 17 standard ones, the latest at
        // index 17.
        QCOMPARE(box.colorCount(), 17 + 5);
        QCOMPARE(box.color(17), QColor(6, 0, 0));
        const QSignalSpy added(&box, &QtColorComboBox::addUserDefinedColor);
        const QSignalSpy chosen(&box, &QtColorComboBox::activated);

        ExpectedBoxes boxes;
        boxes.color(QColor(1, 2, 3));
        chooseMore(box);
        QCOMPARE(added, QList<QVariantList>(1, {QColor(1, 2, 3)}));
        QCOMPARE(chosen, QList<QVariantList>(1, {QColor(1, 2, 3)}));

        box.retranslateUi();
        // The new colour follows the five others, so its name gets the number 6.
        QCOMPARE(box.currentText(), "Customize Color 6");
        QCOMPARE(box.itemText(7), "Dark Blue");
        QCOMPARE(box.itemText(box.count() - 1), "More...");
    }

    void cancellingTheDialogKeepsTheColourThatWasShown()
    {
        QtColorComboBox box;
        fillColorBox(&box, "colors");
        QTest::keyClick(&box, Qt::Key_Down);
        // The colour shown now differs from the one last picked by key, and cancelling must return
        // to the one shown.
        showColor(&box, QColor(9, 9, 9));
        const QSignalSpy chosen(&box, &QtColorComboBox::activated);

        ExpectedBoxes boxes;
        boxes.color({});
        chooseMore(box);
        QCOMPARE(box.currentColor(), QColor(9, 9, 9));
        QCOMPARE(chosen, QList<QVariantList>(1, {QColor(9, 9, 9)}));
    }

    void aFontBoxShowsEachFamilyThatItLists()
    {
        QFontComboBox box;
        for (const QString& family : {box.itemText(0), QString("Sans Serif"), QString("Monospace")}) {
            showFont(&box, QFont(family));
            // A family that this system does not list cannot be shown by name, so it is skipped.
            if (box.findText(family) != -1)
                QCOMPARE(box.currentText(), family);
        }
    }

    void fileFiltersReachQtWithBlanks()
    {
        ExpectedBoxes boxes;
        boxes.dialog([](QDialog& dialog) {
            // The semicolon inside a filter becomes a blank, while the double one still separates
            // two filters.
            QCOMPARE(static_cast<QFileDialog&>(dialog).nameFilters(),
                     QStringList({"Both (*.a *.b)", "All (*.*)"}));
        });
        KxEffectSettingBase panel("Crop", nullptr, nullptr);
        QCOMPARE(chooseFiles(&panel, {}, {}, "Both (*.a;*.b);;All (*.*)"), QStringList());
    }
};

KX_TEST_MAIN(ValueControlsTest)
#include "tst_valuecontrols.moc"
