/*
 * Checks the assistant that draws a subtitle's height as a red line and changes it by mouse and
 * keyboard. The fixture hands events straight to the assistant's handlers, so no window is shown,
 * and results are read from the model, its notices, the cursor or a drawn image. Heights count in
 * picture pixels but mouse positions in surface pixels, so the assistant must know the mapping
 * before the first mouse event.
 */
#include "preview/kxmsubtitleassistant.h"
#include "support/kxtest.h"
#include "support/testmodel.h"

#include <QPainter>

using EffectType::Subtitle;

namespace {

constexpr QSize kPicture(1280, 720);
constexpr QRect kFrame(20, 30, 640, 360);

/// Three tracks at the heights 100, 200 and 300, which are 80, 130 and 180 on the surface. The second is
/// selected.
struct Fixture
{
    Fixture()
    {
        for (const int height : {100, 200, 300}) {
            model->addDataItem(Subtitle, {{SubtitleKey::VPosition, height},
                                          {SubtitleKey::UseCustomStyle, true},
                                          {ItemKey::SelectState, height == 200}});
        }
        surface.resize(680, 420);
        assistant.setModel(model.get());
        // Called for its side effect: drawing gives the assistant kPicture and kFrame, which the
        // mouse handlers rely on. At half size, height 200 lies at 30 + 200 / 2 = 130.
        lineHeight();
        notices.take();
    }

    /// Where the line is drawn beside the picture, or -1.
    int lineHeight()
    {
        QImage image(surface.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        assistant.drawHelpLine(&painter, kPicture, kFrame);
        for (int y = 0; y < image.height(); ++y) {
            // Columns 0 and 679 lie outside kFrame, which covers 20 to 659, so only a line across
            // the whole surface is found.
            if (image.pixelColor(0, y) == Qt::red && image.pixelColor(image.width() - 1, y) == Qt::red)
                return y;
        }
        return -1;
    }

    void moveMouse(const QPoint& pos, Qt::MouseButtons buttons = {})
    {
        QMouseEvent move(QEvent::MouseMove, pos, pos, Qt::NoButton, buttons, {});
        assistant.mouseMoveEvent(&move);
    }

    // Sends no release, so further moves with the button held continue the same drag.
    void drag(int from, int to)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(100, from), QPoint(), Qt::LeftButton,
                          Qt::LeftButton, {});
        assistant.mousePressEvent(&press);
        moveMouse({150, to}, Qt::LeftButton);
    }

    void press(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, {});
        assistant.keyPressEvent(&event);
    }

    std::unique_ptr<KxEffectModel> model = makeModel();
    NoticeLog notices{*model};
    QWidget surface;
    KxmSubtitleAssistant assistant{&surface, nullptr};
};

} // namespace

class SubtitleAssistantTest : public KxTest
{
    Q_OBJECT

private slots:
    void aSlowDragStaysUnderTheMouse()
    {
        Fixture fixture;
        fixture.assistant.updateMappingInfo({0, 0, 896, 504}, kPicture); // Seven pixels stand for ten.
        fixture.drag(140, 141);
        // The drag starts at 200 * 0.7 = 140 and ends at 280 / 0.7 = 400. Rounding each one-pixel
        // step by itself would add 1 instead of 1.43 and fall short.
        for (int y = 142; y <= 280; ++y)
            fixture.moveMouse({150, y}, Qt::LeftButton);
        QCOMPARE(fixture.model->data(SubtitleKey::VPosition, Subtitle, 1), 400);
    }

    void draggingMovesTheSubtitleUpAndDown_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("notices");
        // 125 is 5 pixels off the line and still grabs it, 136 is 6 off and does not. The line
        // keeps its distance from the mouse: 20 pixels down add 40.
        QTest::newRow("near the line") << 125 << 145 << QStringList{"Subtitle[1] sub_vposition=240"};
        QTest::newRow("too far from it") << 136 << 156 << QStringList();
        // Unlimited, these two would give 200 - 250 = -50 and 200 + 570 = 770.
        QTest::newRow("past the top") << 130 << 5 << QStringList{"Subtitle[1] sub_vposition=0"};
        QTest::newRow("past the bottom") << 130 << 415 << QStringList{"Subtitle[1] sub_vposition=720"};
    }
    void draggingMovesTheSubtitleUpAndDown()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        Fixture f;
        f.drag(from, to);
        QTEST(f.notices.take(), "notices");
    }

    void keysWorkWhereverTheMouseIs()
    {
        Fixture f;
        // PageDown adds 10 and Up takes away 2, while Left must send no notice.
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Up})
            f.press(key);
        QCOMPARE(f.notices.take(),
                 QStringList({"Subtitle[1] sub_vposition=210", "Subtitle[1] sub_vposition=208"}));
    }

    void theOriginalStyleHasNoLineButCanBeGrabbed()
    {
        Fixture f;
        QCOMPARE(f.lineHeight(), 130);
        f.model->setData(SubtitleKey::UseCustomStyle, false, Subtitle, 1);
        QCOMPARE(f.lineHeight(), -1);

        f.moveMouse({100, 130});
        QCOMPARE(f.surface.cursor().shape(), Qt::SizeVerCursor);
        f.moveMouse({100, 140});
        QCOMPARE(f.surface.cursor().shape(), Qt::ArrowCursor);
    }

    void staysWithTheSelectedTrack()
    {
        Fixture f;
        // The selected track becomes row 0, and the line must follow it there.
        f.model->delDataItem(Subtitle, 0);
        QCOMPARE(f.lineHeight(), 130);

        f.model->setData(ItemKey::SelectState, false, Subtitle, 0);
        f.notices.take();
        f.press(Qt::Key_Down);
        f.drag(130, 140);
        QCOMPARE(f.notices.take(), QStringList());
        QCOMPARE(f.lineHeight(), -1);

        // Row 1 is now the former third track, whose height of 300 is 180 on the surface.
        f.model->setData(ItemKey::SelectState, true, Subtitle, 1);
        QCOMPARE(f.lineHeight(), 180);
    }
};

KX_TEST_MAIN(SubtitleAssistantTest)
#include "tst_subtitleassistant.moc"
