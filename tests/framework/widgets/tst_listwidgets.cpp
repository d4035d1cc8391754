/*
 * Sends simulated keys and clicks to a list, the widgets on its rows and a pair of move buttons,
 * then compares the recorded signals with exact lists. Tests that need rows build their own
 * ListFixture, which fills a list inside a shown frame. A QSignalSpy records only from the moment
 * it is made, so state set before it stays out of its list.
 */
#include "framework/widgets/kxeffectlistwidget.h"
#include "framework/widgets/kxmovebuttons.h"
#include "support/kxtest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

namespace {

struct ListFixture
{
    explicit ListFixture(int rows)
    {
        for (int row = 0; row < rows; ++row) {
            auto* widget = new KxListItemWidget(true, true, "Type here", {}, "picture", nullptr);
            list->setItemWidget(new QListWidgetItem(list), widget);
        }
        showActive(frame);
    }

    // Members are initialised in this order and before the constructor body, so createIn gets a
    // finished frame and the loop a ready list.
    QWidget frame;
    KxEffectListWidget* list = KxEffectListWidget::createIn(&frame, 22);
};

} // namespace

class ListWidgetsTest : public KxTest
{
    Q_OBJECT

private slots:
    void reportsEachKeyOnceAndStillHandlesIt()
    {
        const ListFixture fixture(2);
        fixture.list->setCurrentRow(0);
        const QSignalSpy inserts(fixture.list, &KxEffectListWidget::insertKeyPressed);
        const QSignalSpy deletes(fixture.list, &KxEffectListWidget::delKeyPressed);
        const QSignalSpy others(fixture.list, &KxEffectListWidget::keyPressed);

        for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Down})
            QTest::keyClick(fixture.list, key);
        QCOMPARE(inserts.size(), 1);
        QCOMPARE(deletes.size(), 1);
        // With one report per key, Delete and Down come through keyPressed, which leaves Backspace
        // for delKeyPressed.
        QCOMPARE(others, QList<QVariantList>({{int(Qt::Key_Delete)}, {int(Qt::Key_Down)}}));
        QCOMPARE(fixture.list->currentRow(), 1);
    }

    void removingAnnouncesTheRowAsItIsAfterwards()
    {
        const ListFixture fixture(3);
        fixture.list->setCurrentRow(1);
        const QSignalSpy rows(fixture.list, &QListWidget::currentRowChanged);
        // Removing row 1 of three leaves another row there, so 1 is announced although the number
        // is unchanged. Removing that last row gives 0, and the emptied list gives -1.
        for (const int row : {1, 1, 0})
            fixture.list->removeRow(row);
        QCOMPARE(rows, QList<QVariantList>({{1}, {0}, {-1}}));
    }

    void onlyTheUserReportsACheck()
    {
        const ListFixture fixture(1);
        KxListItemWidget& row = *fixture.list->rowWidget(0);
        row.setType("Blur");
        const QSignalSpy checks(&row, &KxListItemWidget::itemCheckChanged);
        const auto clickPicture = [&] {
            // Sent to the window, so that Qt finds the widget under the point as it does for a
            // real mouse.
            QTest::mouseClick(fixture.frame.windowHandle(), Qt::LeftButton, {},
                              child(row, "picture")->mapTo(&fixture.frame, QPoint(4, 4)));
        };

        row.setCheckState(true);
        clickPicture();
        child<QCheckBox>(row)->click();
        row.setEnabled(false);
        clickPicture();
        // setCheckState from code and the click on the disabled row add nothing; the picture
        // unchecks the row and the box checks it again.
        QCOMPARE(checks, QList<QVariantList>({{"Blur", false}, {"Blur", true}}));
    }

    void showsMarkupAsItIsWritten()
    {
        const auto widthOf = [](const QString& text) {
            const KxListItemWidget row(false, false, {}, text, nullptr, nullptr);
            return child<QLabel>(row)->sizeHint().width();
        };
        // With its tags shown the first text has 29 characters against 22; read as markup it would
        // shrink to 16 and be narrower.
        QVERIFY(widthOf("<span>a long file name</span>") > widthOf("a long file name, more"));
    }

    void editsInPlaceWithoutEverReportingThePlaceholder()
    {
        const ListFixture fixture(1);
        KxListItemWidget* row = fixture.list->rowWidget(0);
        auto* editor = child<QLineEdit>(*row);
        const QSignalSpy texts(row, &KxListItemWidget::itemTextChanged);
        const QSignalSpy finished(row, &KxListItemWidget::itemEditFinished);

        row->editItem();
        // An unchecked row only logs the attempt, so it has to be checked before the editor opens.
        QVERIFY(editor->isHidden());
        QVERIFY(logText().startsWith("kxlistitemwidget("));

        row->setCheckState(true);
        row->editItem();
        QCOMPARE(editor->text(), "Type here");
        fixture.list->setFocus();
        QVERIFY(editor->isHidden());

        row->editItem();
        QTest::keyClicks(editor, "ab");
        QTest::keyClick(editor, Qt::Key_Return);
        // Typing replaces the placeholder instead of extending it. One of the two finishes comes
        // from the lost focus, the other from Return.
        QCOMPARE(texts, QList<QVariantList>({{"a"}, {"ab"}}));
        QCOMPARE(finished.size(), 2);
        QVERIFY(fixture.list->hasFocus());

        row->editItem();
        QCOMPARE(editor->cursorPosition(), 2);
    }

    void aClickMovesOnceAndAHoldUntilTheEnd()
    {
        const ListFixture fixture(4);
        KxEffectListWidget* list = fixture.list;
        QToolButton up;
        QToolButton down;
        auto* buttons = new KxMoveButtons(&up, &down, list);
        // The buttons only ask for a move; this slot changes the row, and the list's signal then
        // refreshes the buttons.
        connect(buttons, &KxMoveButtons::moveItem, list, [list](int, int to) { list->setCurrentRow(to); });
        connect(buttons, &KxMoveButtons::holdEnded, buttons, &KxMoveButtons::updateUI);
        connect(list, &QListWidget::currentRowChanged, buttons, &KxMoveButtons::updateUI);
        const QSignalSpy moves(buttons, &KxMoveButtons::moveItem);
        list->setCurrentRow(0);

        down.click();
        QCOMPARE(list->currentRow(), 1);

        QTest::mousePress(&down, Qt::LeftButton);
        // Waiting runs the event loop that the repeated moves need, until row 3, the last, leaves
        // nowhere to go.
        QTRY_VERIFY(!down.isEnabled());
        QTest::mouseRelease(&down, Qt::LeftButton);
        QCOMPARE(moves, QList<QVariantList>({{0, 1}, {1, 2}, {2, 3}}));

        QTest::mousePress(&up, Qt::LeftButton);
        QTRY_VERIFY(list->currentRow() < 3);
        const int heldTo = list->currentRow();
        QTest::mouseRelease(&up, Qt::LeftButton);
        QCOMPARE(list->currentRow(), heldTo);
    }
};

KX_TEST_MAIN(ListWidgetsTest)
#include "tst_listwidgets.moc"
