/*
 * Tests the editing of watermarks on the picture, by dragging, by keys and by typing a text in
 * place, together with the panel that lists the same rows. The fixture binds the panel and the
 * player to one model, so a change made in one must reach the other through it. Tests send events
 * to the player's surface and then compare stored rectangles, the panel's widgets and drawn
 * pixels. Stored rectangles count in video pixels, so at half size a mouse offset of 10 changes
 * them by 20.
 */
#include "effectdata/sourceinfo.h"
#include "foundation/kxapplication.h"
#include "framework/widgets/kxeffectlistwidget.h"
#include "panels/picture/kxwatermarksettingwidget.h"
#include "preview/kxeffecteditplayer.h"
#include "preview/kxmwatermarkassistant.h"
#include "support/kxtest.h"
#include "support/testmodel.h"
#include "support/watermarkrows.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using namespace WatermarkKey;

namespace {

constexpr QSize kVideo(1280, 720);

/// The panel and the player on one model, with a black video shown at half its size. Which of them hears the
/// notices first depends on when the dialog creates the panel, so every test runs both ways.
struct WatermarkFixture
{
    explicit WatermarkFixture(const QList<QVariantMap>& rows)
    {
        for (const QVariantMap& row : rows)
            model->addDataItem(EffectType::Watermark, row);
        panel.setSourceInfo(makeSourceInfo(kVideo));
        panel.setGeometry(kVideo.width() / 2, 0, 250, 600);
        player.setupLayout();
        player.resize(kVideo.width() / 2, 600);
        surface.setFixedSize(kVideo / 2);
        bind(model.get());
        showActive(window);
        // The clip is loaded while events are processed, so this waits until the picture fills the
        // surface. Before that, surface positions are not yet half the video positions that the
        // tests count on.
        QTRY_COMPARE(surface.frameRect(), surface.rect());
        surface.repaint();
    }

    // Also called by a test to change to another model in mid-edit. The global test row decides
    // whether the panel is bound before or after the player, and the results must not depend on
    // it.
    void bind(KxEffectModel* newModel)
    {
        QFETCH_GLOBAL(bool, panelFirst);
        if (panelFirst)
            panel.setModel(newModel);
        QVariantMap info = makeSourceInfo(kVideo);
        info.insert(SourceKey::Path, clipPath("black.mkv"));
        player.UpdateEffectEdit(info, newModel);
        newModel->setCurrentItem(EffectType::Watermark);
        if (!panelFirst)
            panel.setModel(newModel);
    }

    void mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButtons held)
    {
        // A move has no button of its own, only those held. A release is sent with nothing held,
        // because Qt no longer counts the released button there.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, surface.mapToGlobal(pos), button, held, {});
        QCoreApplication::sendEvent(&surface, &event);
    }
    void drag(const QPoint& from, const QPoint& by)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, from + by, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, from + by, {});
    }
    void click(const QPoint& pos) { QTest::mouseClick(&surface, Qt::LeftButton, {}, pos); }
    void doubleClick(const QPoint& pos)
    {
        click(pos);
        mouse(QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
    }
    // Searches the whole window by object name, so it reaches the buttons of the panel and of the
    // player alike.
    void click(const QString& button) const { child<QAbstractButton>(window, button)->click(); }

    void set(const QString& key, const QVariant& value, int row) const
    {
        model->setData(key, value, EffectType::Watermark, row);
    }
    QRect rect(int row) const { return storedRect(*model, row); }
    QImage picture() { return surface.grab().toImage(); }
    /// Whether anything in that colour is drawn along the bottom edge of the row's rectangle.
    bool isFramed(int row, const QColor& color = Qt::white)
    {
        const QImage image = picture();
        // A rectangle at (200, 100) of 200 by 120 ends at (399, 219), which is (199, 109) on the
        // surface. The division by 2 holds only while the surface has half the video's size. A
        // match at either of two points is enough, so a line with gaps can pass.
        const QPoint corner(rect(row).right() / 2, rect(row).bottom() / 2);
        return image.pixelColor(corner - QPoint(3, 0)) == color
               || image.pixelColor(corner - QPoint(6, 0)) == color;
    }

    std::unique_ptr<KxEffectModel> model = makeModel();
    std::unique_ptr<KxEffectModel> otherModel = makeModel();
    // Declared before the player and the panel, so that it is destroyed after them. Otherwise it
    // would delete its children, which are members here and not on the heap.
    QWidget window;
    KxEffectEditPlayer player{&window, {}, false, false};
    // This and the pointers below refer to widgets inside the player and the panel, so they have
    // to come after both.
    KxGlVideoPlayer& surface = *player.editablePlayer();
    KxWatermarkSettingWidget panel{EffectType::Watermark, &window, nullptr};
    KxEffectListWidget* list = child<KxEffectListWidget>(panel);
    QLineEdit* editor = child<QLineEdit>(surface, "textWatermarkEditor");
};

using Action = std::function<void(WatermarkFixture&)>;

/// The texts of the rows that have the flag, each with its state.
QString ignoreFlags(const KxEffectModel& model)
{
    QStringList flags;
    for (int row = 0; row < model.childCount(EffectType::Watermark); ++row) {
        const KxEffectItemData& item = *model.getDataItem(EffectType::Watermark, row);
        // A row that was never edited has no value and is left out. "edited=true" thus means that
        // the row is being edited, "edited=false" that it was and is drawn again.
        if (item.data(Ignore).isValid())
            flags << item.data(Text).toString() + '=' + item.data(Ignore).toString();
    }
    return flags.join(' ');
}

} // namespace

class WatermarkAssistantTest : public KxTest
{
    Q_OBJECT

private slots:
    void initTestCase_data()
    {
        // A global column: QtTest repeats every test function, with all its own rows, for each of
        // these two rows.
        QTest::addColumn<bool>("panelFirst");
        QTest::newRow("panel first") << true;
        QTest::newRow("assistant first") << false;
    }

    void aDragDoesWhatTheCursorPromises_data()
    {
        QTest::addColumn<bool>("keepRatio");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<Qt::CursorShape>("cursor");
        QTest::addColumn<QRect>("expected");

        // The picture covers (100, 50) to (199, 109) of the surface.
        const QPoint corner(199, 109);
        const auto row = [](const char* name, bool keepRatio, const QPoint& from, const QPoint& by,
                            Qt::CursorShape cursor, const QRect& expected) {
            QTest::newRow(name) << keepRatio << from << by << cursor << expected;
        };
        // The offset counts double in the video: (10, -5) moves (200, 100) to (220, 90).
        row("inside", true, {150, 80}, {10, -5}, Qt::PointingHandCursor, {220, 90, 200, 120});
        // 200 - 800 = -600: a watermark may be moved out of the video altogether.
        row("out of the video", true, {150, 80}, {-400, 0}, Qt::PointingHandCursor, {-600, 100, 200, 120});
        // The guides run along the left and top edges of the current row, at x = 100 and y = 50.
        // They can be grabbed from 5 pixels away, but not from 6 as in "empty picture", and each
        // moves the row in one direction only.
        row("vertical guide", true, {105, 300}, {10, 10}, Qt::SizeHorCursor, {220, 100, 200, 120});
        row("horizontal guide", true, {500, 45}, {10, 10}, Qt::SizeVerCursor, {200, 120, 200, 120});
        row("empty picture", true, {106, 300}, {10, 10}, Qt::ArrowCursor, {200, 100, 200, 120});
        row("right edge", false, {197, 80}, {10, 10}, Qt::SizeHorCursor, {200, 100, 220, 120});
        // With the ratio kept, the dragged side leads: the height becomes 120 + 20 = 140 and the
        // width 140 * 200 / 120 = 233.
        row("bottom edge", true, {150, 107}, {10, 10}, Qt::SizeVerCursor, {200, 100, 233, 140});
        row("corner", false, corner, {3, 10}, Qt::SizeFDiagCursor, {200, 100, 206, 140});
        // At the corner the larger offset leads. Here 10 down beats 3 across and gives the height
        // 140; in a tie the width leads, and 220 gives the height 132.
        row("corner, mostly down", true, corner, {3, 10}, Qt::SizeFDiagCursor, {200, 100, 233, 140});
        row("corner, a tie", true, corner, {10, 10}, Qt::SizeFDiagCursor, {200, 100, 220, 132});
        // Without a limit this would be 1000 by 520. It stops at twice the picture's size.
        row("largest", false, corner, {400, 200}, Qt::SizeFDiagCursor, {200, 100, 400, 240});
        row("smallest", false, corner, {-150, -99}, Qt::SizeFDiagCursor, {200, 100, 16, 15});
        // The least size is 16 by 15. A width of 16 would make the height 9.6, so the height of 15
        // decides and the width is 15 * 200 / 120 = 25.
        row("smallest in ratio", true, corner, {-150, 0}, Qt::SizeFDiagCursor, {200, 100, 25, 15});
    }
    void aDragDoesWhatTheCursorPromises()
    {
        QFETCH(bool, keepRatio);
        QFETCH(QPoint, from);
        QFETCH(QPoint, by);
        QFETCH(QRect, expected);
        WatermarkFixture wm({pictureRow({200, 100, 200, 120}, {200, 120})});
        wm.set(KeepRatio, keepRatio, 0);
        wm.list->setCurrentRow(0);

        // Moves without a button first, as the cursor has to announce the action before the press.
        wm.mouse(QEvent::MouseMove, from, {});
        QTEST(wm.surface.cursor().shape(), "cursor");
        wm.drag(from, by);
        QCOMPARE(wm.rect(0), expected);

        // The panel must show the same numbers as the model after the drag, whichever of the two
        // was bound first.
        const auto shown = [&](const char* name) { return child<QSpinBox>(wm.panel, name)->value(); };
        QCOMPARE(
            QRect(shown("hPosSpinBox"), shown("vPosSpinBox"), shown("widthspinBox"), shown("heightSpinBox")),
            expected);
    }

    void aPictureOfUnknownSizeIsNotResized()
    {
        // A width of 0 gives no usable ratio. One drag goes mainly across and one mainly down, so
        // that either side gets to lead, and the rectangle must stay as it was.
        WatermarkFixture wm({pictureRow({200, 100, 200, 120}, {0, 120})});
        wm.list->setCurrentRow(0);
        wm.drag({199, 109}, {10, 3});
        wm.drag({199, 109}, {3, 10});
        QCOMPARE(wm.rect(0), QRect(200, 100, 200, 120));
    }

    void panelAndPictureShareTheSelection()
    {
        const QString green = writePicture("green.png", {8, 8}, Qt::green);
        const QString blue = writePicture("blue.png", {8, 8}, Qt::blue);
        WatermarkFixture wm({pictureRow({200, 200, 200, 200}, {200, 200}, green),
                             pictureRow({300, 300, 200, 200}, {200, 200}, blue)});
        // Green covers 100 to 199 of the surface and blue 150 to 249, in both directions, so this
        // point lies in both.
        const QPoint overlap(175, 175);
        wm.list->setCurrentRow(-1);

        // Nothing is selected, so the press selects the upper picture, row 0, but the drag does
        // not move it.
        wm.drag(overlap, {10, 10});
        QCOMPARE(wm.list->currentRow(), 0);
        QCOMPARE(wm.rect(0).topLeft(), QPoint(200, 200));

        // Green becomes row 1 and goes below blue, yet stays selected: the key then moves row 1
        // and not row 0.
        wm.click("moveDownBtn");
        QCOMPARE(wm.picture().pixelColor(overlap), Qt::blue);
        QTest::keyClick(&wm.surface, Qt::Key_PageDown);
        QCOMPARE(wm.rect(1).topLeft(), QPoint(200, 210));

        // With a row already selected, a press on another picture selects that one and drags it at
        // once. Blue moves by 400 in the video and uncovers green.
        wm.drag(overlap, {200, 0});
        QCOMPARE(wm.list->currentRow(), 0);
        QCOMPARE(wm.picture().pixelColor(overlap), Qt::green);
        QCOMPARE(wm.picture().pixelColor(overlap + QPoint(200, 0)), Qt::blue);

        // Green, now unchecked, is the only picture left at this point. The click must not select
        // it, and blue stays current.
        wm.set(ItemKey::CheckState, false, 1);
        wm.click(overlap);
        QCOMPARE(wm.list->currentRow(), 0);

        // The first press deletes blue. The second must not take the unchecked green with it.
        QTest::keyClick(&wm.surface, Qt::Key_Backspace);
        QTest::keyClick(&wm.surface, Qt::Key_Backspace);
        QCOMPARE(wm.list->count(), 1);
        QCOMPARE(wm.model->data(ImageUrl, EffectType::Watermark, 0), green);

        // Green's top has been at 210 since PageDown. That PageUp brings it back to 200 shows that
        // keys act on the row chosen in the list.
        QTest::mouseClick(wm.list->viewport(), Qt::LeftButton, {}, {150, 10});
        QTest::keyClick(&wm.surface, Qt::Key_PageUp);
        QCOMPARE(wm.rect(0).topLeft(), QPoint(200, 200));

        wm.set(ItemKey::CheckState, true, 0);
        // Switching off the whole effect hides even a checked row, along with its guides and
        // frame.
        wm.set(ItemKey::CheckState, false, kTypeItem);
        QCOMPARE(inkOf(wm.picture()), QRect());
    }

    void keysMoveAlongTheGuideThatTheMouseRestsOn()
    {
        WatermarkFixture wm({textRow("text", {200, 100})});
        wm.list->setCurrentRow(0);
        // The mouse rests on the vertical guide, at x = 200 / 2, which moves sideways only. So
        // Down does nothing and Left takes away 2.
        wm.mouse(QEvent::MouseMove, {100, 300}, {});
        QTest::keyClick(&wm.surface, Qt::Key_Down);
        QTest::keyClick(&wm.surface, Qt::Key_Left);
        QCOMPARE(wm.rect(0).topLeft(), QPoint(198, 100));
    }

    void guidesAndAFrameMarkTheCurrentRow()
    {
        KxApplication::setSkin(KxSkin({{"activeitem_color", "0,255,255"}}));
        WatermarkFixture wm({});
        const auto guidesCrossAt = [&](int x, int y) {
            // Looks along the bottom and right edges of the surface, where neither the watermark
            // nor its frame gets in the way.
            return wm.picture().pixelColor(x, 359) == Qt::red && wm.picture().pixelColor(639, y) == Qt::red;
        };
        // Without rows the guides still show, at a tenth of the picture's width and height: (128,
        // 72) in the video.
        QVERIFY(guidesCrossAt(64, 36));

        wm.model->addDataItem(EffectType::Watermark, pictureRow({200, 100, 200, 120}, {200, 120}));
        QVERIFY(guidesCrossAt(100, 50) && wm.isFramed(0, Qt::cyan));
        // A click on an empty place removes the frame but not the selection, so the guides stay.
        // Only a list without a current row clears both.
        wm.click(QPoint(400, 300));
        QVERIFY(guidesCrossAt(100, 50) && !wm.isFramed(0, Qt::cyan));
        wm.list->setCurrentRow(-1);
        QCOMPARE(inkOf(wm.picture()), QRect());
    }

    void aTextIsTypedOnThePicture()
    {
        WatermarkFixture wm({textRow("a", {200, 100}, 20)});
        const int narrow = wm.rect(0).width();
        wm.doubleClick({102, 56});
        QVERIFY(wm.editor->hasFocus());
        QCOMPARE(wm.editor->geometry(), QRect(100, 50, 100, 36));
        QCOMPARE(wm.editor->font().pointSize(), 20);
        QCOMPARE(wm.editor->palette().color(QPalette::Base), Qt::black);

        // The second finds nothing to erase, and must not go on to delete the watermark.
        QTest::keyClick(wm.editor, Qt::Key_Backspace);
        QTest::keyClick(wm.editor, Qt::Key_Backspace);
        QTest::keyClicks(wm.editor, "abc");
        QCOMPARE(wm.list->rowWidget(0)->findChildren<QLabel*>().last()->text(), "abc");
        QVERIFY(wm.rect(0).width() > 2 * narrow);
        QCOMPARE(ignoreFlags(*wm.model), "abc=true");
        // The mark belongs to the editing in progress, so a copy of the model must not carry it,
        // or the row would stay hidden there.
        QCOMPARE(ignoreFlags(*wm.model->clone()), "");

        // The editor's background depends on the text's colour: black behind the default colour,
        // but white behind black text, which could not be read otherwise.
        wm.set(FontColor, QColor(Qt::black), 0);
        QCOMPARE(wm.editor->palette().color(QPalette::Base), Qt::white);
        // The editor must follow changes that come from the model while it is open, in size as
        // well as in text.
        wm.set(FontSize, 200, 0);
        wm.set(Text, "larger", 0);
        QCOMPARE(wm.editor->text(), "larger");
        QVERIFY(wm.editor->width() > 200);
        const double filled = double(wm.editor->fontMetrics().height()) / wm.editor->height();
        QVERIFY(filled > 0.9 && filled <= 1);

        wm.surface.setFixedSize(kVideo / 4);
        QTRY_COMPARE(wm.editor->pos(), QPoint(50, 25));
        // Back to half size, because isFramed() counts on that scale. The editor has stayed open
        // through both changes.
        wm.surface.setFixedSize(kVideo / 2);
        QTest::keyClick(wm.editor, Qt::Key_Return);
        QVERIFY(wm.surface.hasFocus());
        QVERIFY(wm.isFramed(0));
    }

    void closingTheEditorShowsItsRowAgain_data()
    {
        QTest::addColumn<Action>("close");
        QTest::addColumn<QString>("flags");

        // The expected flag goes by the row's text and not its number, so it also fits the cases
        // that move the row or shift it up or down.
        const auto row = [](const char* name, const Action& close, const QString& flags = "edited=false") {
            QTest::newRow(name) << close << flags;
        };
        row("Return", [](auto& wm) { QTest::keyClick(wm.editor, Qt::Key_Return); });
        row("focus lost", [](auto& wm) { wm.list->setFocus(); });
        row("press on the picture", [](auto& wm) { wm.click(QPoint(600, 300)); });
        row("another row", [](auto& wm) { wm.list->setCurrentRow(0); });
        row("unchecked", [](auto& wm) { wm.set(ItemKey::CheckState, false, 1); });
        row("effect switched off", [](auto& wm) { wm.set(ItemKey::CheckState, false, kTypeItem); });
        row("another effect", [](auto& wm) { wm.model->setCurrentItem(EffectType::Crop); });
        row("moved", [](auto& wm) { wm.click("moveUpBtn"); });
        row(
            "deleted", [](auto& wm) { wm.model->delDataItem(EffectType::Watermark, 1); }, "");
        row("row above deleted", [](auto& wm) { wm.model->delDataItem(EffectType::Watermark, 0); });
        row("row added above",
            [](auto& wm) { wm.model->insertDataItem(EffectType::Watermark, textRow("new"), 0); });
        row("another item", [](auto& wm) { wm.bind(wm.otherModel.get()); });
        row("comparing preview", [](auto& wm) { wm.click("qvl_preview_compare_btn"); });
        row("window hidden", [](auto& wm) { wm.window.hide(); });
    }
    void closingTheEditorShowsItsRowAgain()
    {
        QFETCH(Action, close);
        QFETCH(QString, flags);
        WatermarkFixture wm({textRow("above"), textRow("edited", {200, 200}), textRow("below")});
        // Copied before the editor opens, so the other model has the same rows but no flag.
        wm.otherModel->copySettings(*wm.model, EffectType::Watermark);
        wm.list->setCurrentRow(1);
        QTest::keyClick(&wm.surface, Qt::Key_F2);
        QCOMPARE(ignoreFlags(*wm.model), "edited=true");

        close(wm);
        // Some cases may close the editor only after further events, hence the wait.
        QTRY_VERIFY(wm.editor->isHidden());
        QCOMPARE(ignoreFlags(*wm.model), flags);
        // The flag has to be cleared in the model where it was set. The other one must stay
        // untouched even when it is bound in mid-edit.
        QCOMPARE(ignoreFlags(*wm.otherModel), "");
        QCOMPARE(wm.player.model()->currentSubItem(EffectType::Watermark), wm.list->currentRow());
    }

    void aModelWithoutWatermarksIsLogged()
    {
        KxEffectModel model({EffectType::Crop});
        // Declared after the model, so that it is destroyed before the model it was given.
        KxmWatermarkAssistant assistant(nullptr, nullptr);
        assistant.setModel(&model);
        QVERIFY(!assistant.AssistantCanuse());
        QVERIFY(logText().contains("kxmwatermarkassistant"));
    }
};

KX_TEST_MAIN(WatermarkAssistantTest)
#include "tst_watermarkassistant.moc"
