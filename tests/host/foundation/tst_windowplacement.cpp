/*
 * Checks where windows open and where they return to, first as plain geometry and then with real
 * dialogs. openingGeometry() and restoredGeometry() take the room for the window's frame into
 * account but give the rectangle inside it, so the expected positions are shifted by the margins.
 * The dialogs find their last place again by object name.
 */
#include "foundation/kxwidget.h"
#include "foundation/windowplacement.h"
#include "support/kxtest.h"

#include <QScreen>

class WindowPlacementTest : public KxTest
{
    Q_OBJECT

private slots:
    // The margins are 1 left and right, 20 above and 5 below. For "fits" the frame is 862 x 705,
    // which leaves 504 / 2 = 252 columns and 63 / 2 = 31 rows before it, and the inside starts at
    // (253, 51). A height that does not fit shrinks to 768 - 25 = 743, but not below the minimum.
    void theWholeFrameOpensInTheMiddleOfTheArea_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1366, 768);

        QTest::newRow("fits") << QSize(860, 680) << QSize(640, 520) << screen << QRect(253, 51, 860, 680);
        QTest::newRow("too high") << QSize(1180, 760) << QSize(683, 632) << screen
                                  << QRect(93, 20, 1180, 743);
        QTest::newRow("too wide and high")
            << QSize(2000, 1000) << QSize(683, 632) << screen << QRect(1, 20, 1364, 743);
        QTest::newRow("below a panel")
            << QSize(1180, 760) << QSize(683, 632) << QRect(0, 40, 1366, 728) << QRect(93, 60, 1180, 703);
        // Its title bar stays where it can be reached.
        QTest::newRow("minimum higher than the screen")
            << QSize(1180, 900) << QSize(683, 800) << screen << QRect(93, 20, 1180, 800);
    }
    void theWholeFrameOpensInTheMiddleOfTheArea()
    {
        QFETCH(QSize, wanted);
        QFETCH(QSize, minimum);
        QFETCH(QRect, area);
        const QMargins frame(1, 20, 1, 5);
        QTEST(openingGeometry(wanted, minimum, frame, area), "expected");
    }

    // The area ends at x = 1280 and y = 720. A window beyond it moves back to 1280 - 1 - 600 = 679
    // and 720 - 5 - 400 = 315 and keeps its size. It shrinks only when the area is too small for
    // it, here to 680 - 25 = 655 rows.
    void aRestoredWindowKeepsItsPlaceAsFarAsItsFrameLiesInTheArea_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("fits") << QRect(300, 100, 600, 400) << QSize(200, 100) << QRect(300, 100, 600, 400);
        QTest::newRow("beyond the right and lower edges")
            << QRect(1000, 500, 600, 400) << QSize(200, 100) << QRect(679, 315, 600, 400);
        QTest::newRow("above and left of the area")
            << QRect(-50, -30, 600, 400) << QSize(200, 100) << QRect(1, 60, 600, 400);
        // Left on a 1366 x 768 screen, opened where 1920 x 1080 is scaled by 1.5.
        QTest::newRow("from a larger screen")
            << QRect(93, 20, 1180, 743) << QSize(707, 632) << QRect(93, 60, 1180, 655);
        // The minimum of 700 wins over the 655 rows that fit, and the top edge stays in the area
        // while the lower one runs out of it.
        QTest::newRow("minimum higher than the area")
            << QRect(93, 60, 1180, 743) << QSize(707, 700) << QRect(93, 60, 1180, 700);
    }
    void aRestoredWindowKeepsItsPlaceAsFarAsItsFrameLiesInTheArea()
    {
        QFETCH(QRect, saved);
        QFETCH(QSize, minimum);
        const QMargins frame(1, 20, 1, 5);
        const QRect area(0, 40, 1280, 680);
        QTEST(restoredGeometry(saved, minimum, frame, area), "expected");
    }

    void aDialogOpensOnTheScreenUnlessItTakesOverItsLastPlace()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        KxDialog large;
        large.setObjectName("large");
        large.widgetHelper()->enableRestoreFrameGeometry(true, true, true);
        large.resize(available.size() * 2);
        large.show();
        QCOMPARE(large.frameGeometry(), available);
        large.hide();

        KxDialog small;
        small.resize(available.size() / 2);
        small.show();
        QCOMPARE(small.frameGeometry().center(), available.center());

        KxDialog again;
        again.setObjectName("large");
        again.widgetHelper()->enableRestoreFrameGeometry(true, true, true);
        const QRect elsewhere(available.topLeft() + QPoint(10, 10), available.size() / 3);
        again.setGeometry(elsewhere);
        again.show();
        // A geometry set before show() wins, although this dialog shares its name with the large
        // one.
        QCOMPARE(again.geometry(), elsewhere);
    }

    void aPlaceLeftOnALargerScreenIsFittedIntoThisOne()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        {
            KxDialog left;
            left.setObjectName("left");
            left.widgetHelper()->enableRestoreFrameGeometry(true, true, true);
            left.show();
            // As a larger screen left it: lower and wider than this one.
            left.setGeometry(QRect(available.center(), available.size() * 3 / 2));
            left.hide();
        }
        KxDialog restored;
        restored.setObjectName("left");
        // Kept well below the area, since a larger minimum would win over fitting the window in.
        restored.setMinimumSize(available.size() / 4);
        restored.widgetHelper()->enableRestoreFrameGeometry(true, true, true);
        restored.show();
        // One and a half times the area in both directions, the old place shrinks to the whole of
        // it. A dialog that had taken over nothing would have opened smaller.
        QCOMPARE(restored.frameGeometry(), available);
    }
};

KX_TEST_MAIN(WindowPlacementTest)
#include "tst_windowplacement.moc"
