/*
 * Tests the effect control panel together with its registry of panel creators, its tree of rows
 * and its container window. Creators registered in init() note each call in createdPanels, which
 * shows when panels are made and in what order. Selections and check boxes are then followed from
 * the tree to the stack of panels and to the bound model, and back from the model to the boxes.
 * The catalogue and the registry are shared by the whole program, so init() sets them up anew
 * before each test.
 */
#include "foundation/kxapplication.h"
#include "framework/dialog/kxeffectcontrolpanel.h"
#include "framework/dialog/kxeffecttabitem.h"
#include "framework/dialog/kxsettingpanelcreator.h"
#include "support/kxtest.h"
#include "support/testmodel.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

// Shared by the creators below, in the order of their calls. init() empties it.
QStringList createdPanels;

KxEffectSettingBase* createPlainPanel(const char* type, QWidget* parent, const char* objectName)
{
    createdPanels << type;
    return new KxEffectSettingBase(type, parent, objectName);
}

KxEffectSettingBase* createNothing(const char* type, QWidget*, const char*)
{
    // The prefix tells a refused attempt from a panel that was made.
    createdPanels << QString("no ") + type;
    return nullptr;
}

constexpr EffectControlItem record(const char* name, bool enabled = true,
                                   const EffectControlItem* children = nullptr)
{
    return {.name = name, .checkable = true, .text = name, .enabled = enabled, .children = children};
}

// "Crop" is a built-in name, which a registered creator takes over.
constexpr EffectControlItem kChildren[] = {record("Child"), {}};
// An empty record ends each list. "Disabled" and "Last" get no row at the top of the tree, though
// "Last" can still be selected and then shows its panel.
constexpr EffectControlItem kCatalogue[] = {
    record("Crop"), record("B", true, kChildren), record("C"), record("Disabled", false), record("Last"), {}};
constexpr EffectControlItem kCatalogueWithoutPanel[] = {record("Missing", true, kChildren), {}};

KxEffectTabItem* rowOf(const KxEffectControlPanel& panel, const QString& type)
{
    const auto rows = panel.tree()->findChildren<KxEffectTabItem*>();
    // The type must have a row, as the result of the search is used without a check.
    return *std::ranges::find(rows, type, &KxEffectTabItem::type);
}

KxEffectSettingBase* shownPanel(const KxEffectControlPanel& panel)
{
    // The cast relies on the stack holding nothing but setting panels.
    return static_cast<KxEffectSettingBase*>(child<QStackedWidget>(panel)->currentWidget());
}

} // namespace

class ControlPanelTest : public KxTest
{
    Q_OBJECT

private slots:
    void init()
    {
        KxTest::init();
        // The catalogue comes first, then the creators that take over its names.
        KxSettingPanelCreator::Init(kCatalogue);
        for (const char* type : {"Crop", "B", "Child", "C", "Disabled", "Last"})
            KxSettingPanelCreator::getInstance()->registerCreator(type, createPlainPanel);
        KxSettingPanelCreator::getInstance()->registerCreator("Missing", createNothing);
        createdPanels.clear();
    }

    void refusesIncompleteCreatorsAndUnknownTypes()
    {
        KxSettingPanelCreator& registry = *KxSettingPanelCreator::getInstance();
        QVERIFY(!registry.registerCreator("", createPlainPanel));
        QVERIFY(!registry.registerCreator("B", nullptr));
        // A refused registration leaves the earlier creator in place.
        QVERIFY(registry.findCreator("B") == createPlainPanel);
        // Must be announced before the call, and fails the test if the message does not come.
        // Types are told apart by case, so "crop" is unknown.
        QTest::ignoreMessage(QtDebugMsg, "unsupport item");
        QVERIFY(!registry.createWidget("crop", nullptr));
    }

    void createsPanelsInTurnOrOnSelection()
    {
        KxEffectControlPanel panel;
        QCOMPARE(panel.tree()->topLevelItemCount(), 3);
        QCOMPARE(panel.tree()->topLevelItem(1)->childCount(), 1);
        // Building the panel makes the rows but none of their panels. Those wait for a selection
        // or the event loop.
        QCOMPARE(createdPanels, QStringList());

        panel.selectItem("C");
        // The selected type goes first. The rest follow in the order of the catalogue, a child
        // after its parent, and "C" is not made again.
        QTRY_COMPARE(createdPanels, QStringList({"C", "Crop", "B", "Child"}));
        panel.selectItem("Last");
        QCOMPARE(shownPanel(panel)->type(), "Last");
    }

    void retryingATypeWithoutPanelCreatesItsChildrenOnce()
    {
        KxSettingPanelCreator::Init(kCatalogueWithoutPanel);
        const KxEffectControlPanel panel;
        // A type whose creator returns null is tried again. After the second attempt a repeated
        // child would show up in the count.
        QTRY_VERIFY(createdPanels.count("no Missing") >= 2);
        QCOMPARE(createdPanels.count("Child"), 1);
    }

    void selectingShowsThePanelAndTellsTheModel()
    {
        KxEffectControlPanel panel;
        const auto model = makeModel();
        // 576 lines at 16:9 are 1024 wide, the size that the panel is expected to report below.
        panel.updateModelAndSourceInfo(model.get(), makeSourceInfo({720, 576}, 16.0 / 9));
        panel.selectItem("Crop");
        // Set up after the first selection, which is therefore not among the notices.
        const QSignalSpy selections(panel.tree(), &KxEffectTreeWidget::itemChanged);

        panel.selectItem("");
        panel.selectItem("C");
        QCOMPARE(selections, QList<QVariantList>({{"C", "Crop"}, {"C", ""}}));
        QCOMPARE(model->currentItem(), "C");
        QCOMPARE(shownPanel(panel)->getVideoSize(), QSize(1024, 576));
        QVERIFY(rowOf(panel, "C")->isCurrentItem());
        // The last label of a row carries its text, and bold marks the current row.
        QVERIFY(rowOf(panel, "C")->findChildren<QLabel*>().last()->font().bold());
        QVERIFY(!rowOf(panel, "Crop")->findChildren<QLabel*>().last()->font().bold());
    }

    void checkBoxesAndTheBoundModelFollowEachOther()
    {
        KxEffectControlPanel panel;
        const auto first = makeModel();
        const auto second = makeModel();
        auto* box = child<QCheckBox>(*rowOf(panel, "C"));
        panel.updateModelAndSourceInfo(first.get(), {});
        panel.selectItem("C");
        panel.selectItem("Crop");

        // Switching a row off also selects it, here away from "Crop", and disables its panel.
        box->click();
        QVERIFY(!first->isChecked("C", kTypeItem));
        QCOMPARE(shownPanel(panel)->type(), "C");
        QVERIFY(!shownPanel(panel)->isEnabled());

        // The box takes over the state of the new model. The old one must keep what was set while
        // it was bound.
        panel.updateModelAndSourceInfo(second.get(), {});
        QVERIFY(box->isChecked());
        QVERIFY(shownPanel(panel)->isEnabled());
        QVERIFY(!first->isChecked("C", kTypeItem));

        second->setData(ItemKey::CheckState, false, "C", kTypeItem);
        // Comes after the change to the bound model on purpose: if the first model were still
        // connected, this would tick the box again.
        first->setData(ItemKey::CheckState, true, "C", kTypeItem);
        QVERIFY(!box->isChecked());
    }

    void switchingOffReachesAPanelThatIsNotMadeYet()
    {
        KxEffectControlPanel panel;
        // The event loop has not run yet, so the panel is made by this click and must start out
        // disabled.
        child<QCheckBox>(*rowOf(panel, "C"))->click();
        QCOMPARE(shownPanel(panel)->type(), "C");
        QVERIFY(!shownPanel(panel)->isEnabled());
    }

    void aRowShowsThePictureOfItsState()
    {
        // Each picture is told by its width, which is its position plus one.
        QByteArrayList paths;
        std::vector<const char*> images;
        for (int width = 1; width <= EffectControlItem::kImageCount; ++width) {
            paths << QDir::temp().filePath(QString("%1.png").arg(width)).toUtf8();
            QPixmap picture(width, 1);
            picture.fill();
            QVERIFY(picture.save(paths.last()));
            // These pointers lead into the byte arrays that paths owns, so paths must be kept as
            // long as images is used. Growing the list does not move the characters.
            images.push_back(paths.last().constData());
        }
        KxEffectTreeWidget tree;
        KxEffectTabItem row("C", images.data(), int(images.size()), &tree, nullptr);
        row.createChild(true, false, "C");
        const auto shown = [&] { return child<QLabel>(row)->pixmap().width() - 1; };

        // The row goes through four states: at rest picture 0, under the mouse 2, selected 4, and
        // 3 once its box has been clicked.
        QCOMPARE(shown(), 0);
        QEnterEvent enter({}, {}, {});
        QCoreApplication::sendEvent(&row, &enter);
        QCOMPARE(shown(), 2);
        tree.selectItem("C");
        QCOMPARE(shown(), 4);
        child<QCheckBox>(row)->click();
        QCOMPARE(shown(), 3);
    }

    void theSkinSetsTheRowHeight()
    {
        const KxEffectControlPanel panel;
        // Three rows at the top of the tree, 50 high each by default. The new skin makes that 3 x
        // 40 = 120 in a panel that already exists.
        QCOMPARE(panel.tree()->idealHeight(), 150);
        KxApplication::setSkin(KxSkin({{"tabitem_height", "40"}}));
        QCOMPARE(panel.tree()->idealHeight(), 120);
    }

    void aContainerWindowIsTitledAfterItsPanelAndOnlyHides()
    {
        KxEffectSettingContainer container(nullptr, true, nullptr);
        container.updateModelAndSourceInfo(nullptr, makeSourceInfo({}));
        container.slotChangeItem("Crop", {});
        QVERIFY(container.isVisible());
        QCOMPARE(container.windowTitle(), "Crop-clip01");
        // The window refuses to close, hence the false, but hides itself while doing so.
        QVERIFY(!container.close());
        QVERIFY(container.isHidden());
    }
};

KX_TEST_MAIN(ControlPanelTest)
#include "tst_controlpanel.moc"
