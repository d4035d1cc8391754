/*
 * Checks how an edit assistant turns mouse and key events on a surface into hits, moves and redraw
 * data. A surface widget owns a model, one note-taking assistant and the dispatcher that routes
 * events to it. Each test sends events through the dispatcher and compares the notes taken since
 * the previous send. The frame has to be drawn before events are sent, because drawing is what
 * tells the assistant where the picture lies and how large its source is. The last two tests build
 * assistants without a surface, to check model binding and line styles.
 */
#include "foundation/kxapplication.h"
#include "preview/surfaceassistants.h"
#include "support/kxtest.h"
#include "support/testmodel.h"

#include <QMouseEvent>

namespace {

/// Has a handle in the picture's left half, and notes what it is told.
class NotingAssistant : public KxmEffectEditAssistant
{
public:
    explicit NotingAssistant(QWidget* surface)
        : KxmEffectEditAssistant(surface, nullptr)
    {}

    // Tied to the Crop check state, so a test can make the assistant unusable through the model
    // alone.
    bool AssistantCanuse() override { return isSwitchedOn(EffectType::Crop); }
    // Looks at x alone and ignores the frame, so a hit_none at x = 9 can only come from the base
    // class.
    QString hitTest(const QPoint& pos) override { return pos.x() < 50 ? "handle" : kHitNone; }
    void eventProcess(QEvent* event) override { notes << QString("event %1").arg(event->type()); }
    void modelAttached() override { notes << "attached"; }
    void drawHelpLine(QPainter*, const QSize& sourceSize, const QRect& frameRect) override
    {
        // The base class needs this mapping to tell inside from outside and to scale offsets;
        // nothing is painted, so a null painter will do.
        updateMappingInfo(frameRect, sourceSize);
    }

    using KxmEffectEditAssistant::helpLineWidth;
    using KxmEffectEditAssistant::m_helpLineColor;
    using KxmEffectEditAssistant::sourceOffset;

    QStringList notes;

private:
    void slotHitposChanged(const QString& hitPos) override { notes << hitPos; }
    void slotPosChanged(const QString& hitPos, int x, int y, QEvent*) override
    {
        notes << QString("%1 by %2,%3").arg(hitPos).arg(x).arg(y);
    }
    void slotEffectDataChanged(const QString&, const QString& key, const QVariant&, int) override
    {
        notes << key;
    }
};

// The model is declared before the assistant and the dispatcher, so it is built first and
// destroyed last of the three.
struct Surface : QWidget
{
    Surface()
    {
        assistants.add(EffectType::Crop, &assistant);
        assistants.setModel(model.get());
        assistants.setCurrentType(EffectType::Crop);
        // Shows a source of 20 by 800 in a square of 80 by 80 at (10, 10), so x is scaled by 1/4
        // and y by 10. It follows the model and the type because only a usable current assistant
        // is drawn.
        assistants.drawHelpLine(nullptr, {10, 10, 80, 80}, {20, 800});
        assistant.notes.clear();
    }

    /// What the assistant makes of it.
    QString send(QEvent&& event)
    {
        assistants.route(&event);
        // Taking the notes also empties them, so each result covers one event.
        return std::exchange(assistant.notes, {}).join("; ");
    }

    QString mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButtons held = {})
    {
        // A move has no button that caused it; buttons kept down are passed separately in held,
        // which is what makes a move a drag.
        return send(
            QMouseEvent(type, pos, pos, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, {}));
    }

    QString key(Qt::Key key) { return send(QKeyEvent(QEvent::KeyPress, key, {})); }

    const std::unique_ptr<KxEffectModel> model = makeModel();
    NotingAssistant assistant{this};
    SurfaceAssistants assistants;
};

} // namespace

class AssistantBaseTest : public KxTest
{
    Q_OBJECT

private slots:
    void hoveringAnnouncesEachChangeOnce();
    void aDragMovesWhatWasUnderThePress();
    void keysMoveWhateverIsHit();
    void onlyTheUsableAssistantOfTheCurrentTypeTakesPart();
    void everyMoveIsAtLeastOneSourcePixel();
    void onlyTheBoundModelIsHeard();
    void helpLinesFollowTheSkinAndTheSize();
};

void AssistantBaseTest::hoveringAnnouncesEachChangeOnce()
{
    Surface surface;
    // Nothing here turns tracking on, so the assistant must have; without it Qt delivers moves
    // only while a button is down.
    QVERIFY(surface.hasMouseTracking());
    QCOMPARE(surface.mouse(QEvent::MouseMove, {10, 89}), "handle");
    QCOMPARE(surface.mouse(QEvent::MouseMove, {20, 20}), "");
    // The frame starts at x = 10, so 9 is just outside it and the hit is dropped.
    QCOMPARE(surface.mouse(QEvent::MouseMove, {9, 20}), "hit_none");
    QCOMPARE(surface.mouse(QEvent::MouseMove, {5, 20}), "");
}

void AssistantBaseTest::aDragMovesWhatWasUnderThePress()
{
    Surface surface;
    QCOMPARE(surface.mouse(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton), "");
    QCOMPARE(surface.focusWidget(), &surface);
    QCOMPARE(surface.mouse(QEvent::MouseMove, {60, 15}, Qt::LeftButton), "handle by 40,-5");
    // Offsets count from the previous move, not from the press: 200 - 60 = 140. The drag goes on
    // outside the frame and past the handle.
    QCOMPARE(surface.mouse(QEvent::MouseMove, {200, 15}, Qt::LeftButton), "handle by 140,0");
    // The hit is not looked up again until the release, which finds the pointer outside.
    QCOMPARE(surface.mouse(QEvent::MouseButtonRelease, {200, 15}), "hit_none");

    surface.mouse(QEvent::MouseButtonPress, {70, 20}, Qt::LeftButton);
    // The press hit nothing, so crossing a handle with the button held neither announces it nor
    // moves it.
    QCOMPARE(surface.mouse(QEvent::MouseMove, {20, 20}, Qt::LeftButton), "");
}

void AssistantBaseTest::keysMoveWhateverIsHit()
{
    Surface surface;
    const QList<std::pair<Qt::Key, QString>> offsets{{Qt::Key_Left, "-1,0"},   {Qt::Key_Right, "1,0"},
                                                     {Qt::Key_Up, "0,-1"},     {Qt::Key_Down, "0,1"},
                                                     {Qt::Key_PageUp, "0,-5"}, {Qt::Key_PageDown, "0,5"}};
    for (const auto& [key, offset] : offsets) {
        surface.setCursor(Qt::CrossCursor);
        // No mouse event came before, so the hit is still hit_none, and the move is reported all
        // the same.
        QCOMPARE(surface.key(key), "hit_none by " + offset);
        QCOMPARE(surface.cursor().shape(), Qt::ArrowCursor);
    }
    QCOMPARE(surface.key(Qt::Key_A), "");
}

void AssistantBaseTest::onlyTheUsableAssistantOfTheCurrentTypeTakesPart()
{
    Surface surface;
    const auto doubleClick = [&surface] { return surface.mouse(QEvent::MouseButtonDblClick, {20, 20}); };
    QCOMPARE(doubleClick(), QString("event %1").arg(QEvent::MouseButtonDblClick));

    surface.assistants.setCurrentType(EffectType::Color);
    QCOMPARE(doubleClick(), "");

    surface.assistants.setCurrentType(EffectType::Crop);
    // Unchecking changes the model, which the assistant may note as well, hence the clearing
    // before the click.
    surface.model->setData(ItemKey::CheckState, false, EffectType::Crop, kTypeItem);
    surface.assistant.notes.clear();
    QCOMPARE(doubleClick(), "");
    QVERIFY(!surface.assistants.drawHelpLine(nullptr, {}, {}));
}

void AssistantBaseTest::everyMoveIsAtLeastOneSourcePixel()
{
    const Surface surface;
    // One pixel across is 20 / 80 = 0.25 source pixels, raised to 1; one down is 800 / 80 = 10. A
    // zero offset stays zero.
    QCOMPARE(surface.assistant.sourceOffset(1, 1), QPoint(1, 10));
    QCOMPARE(surface.assistant.sourceOffset(-3, 0), QPoint(-1, 0));
    QCOMPARE(surface.assistant.sourceOffset(8, -2), QPoint(2, -20));
}

void AssistantBaseTest::onlyTheBoundModelIsHeard()
{
    NotingAssistant assistant(nullptr);
    const auto first = makeModel();
    const auto second = makeModel();
    QList<KxEffectModel*> announced;
    connect(&assistant, &KxmEffectEditAssistant::modelChanged, this,
            [&](KxEffectModel* oldModel, KxEffectModel* newModel) { announced << oldModel << newModel; });

    // Binding the second model twice must not connect it twice, or Left would be noted two times
    // below.
    for (KxEffectModel* model : {first.get(), second.get(), second.get()})
        assistant.setModel(model);
    first->setData(CropKey::Top, 1, EffectType::Crop, kTypeItem);
    second->setData(CropKey::Left, 1, EffectType::Crop, kTypeItem);
    QCOMPARE(assistant.notes, QStringList({"attached", "attached", "attached", CropKey::Left}));
    QCOMPARE(announced, QList<KxEffectModel*>(
                            {nullptr, first.get(), first.get(), second.get(), second.get(), second.get()}));
}

void AssistantBaseTest::helpLinesFollowTheSkinAndTheSize()
{
    // Empty parts are skipped and words count as 0. Anything but three parts, or a value outside 0
    // to 255, falls back to red.
    const QList<std::pair<QString, QColor>> colors{
        {"0,128,255", {0, 128, 255}}, {"0,,255,0", Qt::green}, {"a,b,c", Qt::black}, {"", Qt::red},
        {"0,256,0", Qt::red},         {"0,-1,0", Qt::red},     {"1,2", Qt::red},     {"1,2,3,4", Qt::red}};
    for (const auto& [text, color] : colors) {
        KxApplication::setSkin(KxSkin({{"helpline_color", text}}));
        // A new assistant for each skin, as the colour is looked up during construction.
        QCOMPARE(NotingAssistant(nullptr).m_helpLineColor, color);
    }
    for (const auto& [length, width] : {std::pair(299, 0), {300, 1}, {899, 1}, {900, 2}})
        QCOMPARE(NotingAssistant::helpLineWidth(length), width);
}

KX_TEST_MAIN(AssistantBaseTest)
#include "tst_assistantbase.moc"
