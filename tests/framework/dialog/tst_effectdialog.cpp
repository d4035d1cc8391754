/*
 * Tests the effect dialog from the side of the program that opens it. Host sets the global host
 * mode, builds a dialog and notes its signals as words in heard, so that a test compares one short
 * text such as "save, closed". UpdateEffectEdit hands a model to the dialog, which then owns it;
 * edits to that model turn Apply on, and applying, closing or moving to another item hands the
 * changes back. Expected message boxes are set up before the action that opens them, as they are
 * answered while it runs. The last tests delete the dialog while a watermark's text is being
 * typed.
 */
#include "framework/base/hostmode.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "support/expectedboxes.h"
#include "support/kxtest.h"
#include "support/testmodel.h"
#include "support/watermarkrows.h"
#include "task/kxmtaskitem.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

using Box = QMessageBox;
using Dialog = KxEffectEditDialog;

namespace {

// Boxes are expected by their text, so this must match the dialog's wording.
const QString kSaveQuestion = "Do you want to save the changes?";
const QString k3DQuestion =
    "Video effect cannot take effect simultaneously with 3D conversion, remove 3D conversion?";

/// A host that notes what the dialog tells it.
struct Host : QObject
{
    // Without an item the dialog gets a null task item. A closeAccepts of false makes a dialog
    // that only hides when it is closed.
    explicit Host(int mode, bool closeAccepts = true, bool withItem = true)
    {
        // One value for the whole program, set before the dialog is built. Tests that keep two
        // hosts alive at once give both the same mode.
        KxHostMode::s_appfor = mode;
        dialog = std::make_unique<Dialog>(nullptr, closeAccepts, withItem ? &item : nullptr);
        // Belongs to the dialog, and dangles once the dialog is reset.
        apply = child<QPushButton>(*dialog, "buttonApply");

        connect(dialog.get(), &Dialog::applyEffectEditData, this,
                [this](const KxEffectModel* data) { note("hand back", data); });
        // The signal has two overloads: this one only tells, the one below also takes an answer
        // back.
        connect(dialog.get(), qOverload<const KxEffectModel*>(&Dialog::saveEffectEditData), this,
                [this](const KxEffectModel* data) { note("save", data); });
        connect(dialog.get(), qOverload<const KxEffectModel*, int&>(&Dialog::saveEffectEditData), this,
                [this](const KxEffectModel* data, int& nRet) {
                    note(data->property("no_cancelbutton").toBool() ? "ask without cancel" : "ask", data);
                    // Written straight into the sender's variable. This works because the
                    // connection is direct, so the dialog can read the answer as soon as its emit
                    // returns.
                    nRet = result;
                });
        connect(dialog.get(), &Dialog::ItemIsConvertting, this,
                [this](bool& answer) { answer = converting; });
        connect(dialog.get(), &Dialog::windowClosed, this, [this] { heard << "closed"; });
    }

    void note(const QString& what, const KxEffectModel* data)
    {
        // Shows whether the model was already marked as applied when the signal came.
        heard << (data->editApplied ? what : what + " unflagged");
        if (data->haveSameItem(EffectType::Watermark, WatermarkKey::Ignore, true))
            heard << "hidden watermark";
        // The rejection arrives while the dialog is still inside its emit, as it would from a real
        // host.
        if (rejects)
            dialog->slotRejectClose();
    }

    KxEffectModel* open()
    {
        // The dialog takes the model over and deletes it with the next one or with itself. The
        // returned pointer is good until then.
        KxEffectModel* model = makeModel().release();
        dialog->UpdateEffectEdit(makeSourceInfo({640, 480}), model);
        dialog->show();
        return model;
    }

    KxEffectModel* openAndEdit()
    {
        KxEffectModel* model = open();
        // The change that turns Apply on and gives the dialog something to hand back.
        model->setData(ColorKey::Brightness, 10, EffectType::Color, kTypeItem);
        return model;
    }

    /// All that was heard once a pending windowClosed has had its turn.
    QString settled()
    {
        bool over = false;
        // windowClosed may come after close() has returned, so the event loop runs for 20 ms
        // before the list is read. The text for a timeout matches none of the expected lists.
        QTimer::singleShot(20, Qt::PreciseTimer, this, [&over] { over = true; });
        return QTest::qWaitFor([&over] { return over; }) ? heard.join(", ") : QString("timed out");
    }

    KxmTaskItem movie{"file:///movie"};
    // Takes the address of movie, which must therefore be declared before it.
    KxmTaskItem item{"file:///movie/clip", &movie};
    // Declared after the item, so it is destroyed first and does not outlive the item it was
    // given.
    std::unique_ptr<Dialog> dialog;
    QPushButton* apply;
    QStringList heard;
    // The answer to a question that the dialog passes to the host.
    int result = Box::Yes;
    bool rejects = false;
    bool converting = false;
};

using HostAction = std::function<void(Host&)>;

/// Whether a dialog's Apply button changed once the dialog had begun to go, which only the dialog's own
/// slot of the model's notices does.
struct ApplyWatch : QObject
{
    // Watches without taking part: the event always goes on to the button. Once reached is set it
    // stays set.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        reached = reached || (going && event->type() == QEvent::EnabledChange);
        return false;
    }

    bool going = false;
    bool reached = false;
};

/// A host's own kind of dialog, whose part goes first when it is deleted.
class OwnDialog : public Dialog
{
public:
    explicit OwnDialog(ApplyWatch& watch)
        : Dialog(nullptr, true, nullptr)
        , m_watch(watch)
    {
        // The destructor writes to the watch, so the watch must outlive the dialog.
        child<QPushButton>(*this, "buttonApply")->installEventFilter(&watch);
    }
    // Runs before the destructor of Dialog, so that whatever happens to the button while the base
    // class is taken down counts as too late.
    ~OwnDialog() override { m_watch.going = true; }

private:
    ApplyWatch& m_watch;
};

} // namespace

class EffectDialogTest : public KxTest
{
    Q_OBJECT

private slots:
    void onlyARealChangeTurnsApplyOn()
    {
        Host host(1);
        KxEffectModel* model = host.open();
        // Visiting each page makes its panel, and filling its controls must not count as an edit.
        for (const QString& type : model->types())
            host.dialog->selectCurrentItem(type.toUtf8());
        // Which row is selected is kept in the model too, but is no change to the effect. Whether
        // an effect is switched on is one, as the next step shows.
        model->setData(ItemKey::SelectState, true, EffectType::Effect, 0);
        QVERIFY(!host.apply->isEnabled());

        model->setData(ItemKey::CheckState, false, EffectType::Color, kTypeItem);
        QVERIFY(host.apply->isEnabled());
    }

    void movingOnHandsBackUnappliedChangesAndDeletesTheModel()
    {
        Host host(1);
        const QPointer untouched = host.open();
        // Opening the second model replaces the first, which had no edits and is deleted without a
        // signal.
        const QPointer edited = host.openAndEdit();
        QVERIFY(!untouched);
        QCOMPARE(host.heard, QStringList());

        const QPointer next = makeModel().release();
        // Such a model counts as changed from the start, so Apply is on without an edit.
        next->setEditByDefault(true);
        host.dialog->UpdateEffectEdit(makeSourceInfo({640, 480}), next);
        QCOMPARE(host.heard, {"hand back"});
        QVERIFY(!edited);
        QVERIFY(host.apply->isEnabled());
        QCOMPARE(next->currentItem(), EffectType::Crop);

        // The dialog already owns this model. Handing it over again must not delete it as the old
        // one.
        host.dialog->UpdateEffectEdit(makeSourceInfo({640, 480}), next);
        QVERIFY(next);
        QCOMPARE(host.dialog->windowTitle(), "Effect - clip01");
        host.dialog->setTitle("movie02");
        QCOMPARE(host.dialog->windowTitle(), "Effect - movie02");
        host.dialog.reset();
        QVERIFY(!next);
    }

    void aSavedCropThatDoesNotFitThePictureNeverReachesTheItem_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<double>("aspectRatio");
        QTest::addColumn<bool>("hostTellsTheModel");
        QTest::addColumn<int>("left");

        // 700 + 100 goes beyond a width of 640, so the crop moves to the left edge.
        QTest::newRow("told by the source information") << QSize(640, 480) << 0.0 << false << 0;
        QTest::newRow("told by the host as well") << QSize(640, 480) << 0.0 << true << 0;
        // The crop lies in the picture as it is shown, 852 x 480.
        QTest::newRow("fits the display size") << QSize(640, 480) << 16.0 / 9 << false << 700;
    }
    void aSavedCropThatDoesNotFitThePictureNeverReachesTheItem()
    {
        QFETCH(QSize, stored);
        QFETCH(double, aspectRatio);
        QFETCH(bool, hostTellsTheModel);
        const auto saved = makeModel();
        // A default saved on one model is picked up by models made later. That is how the crop
        // gets into the one under test before its picture is known.
        saved->setData(CropKey::Left, 700, EffectType::Crop, kTypeItem);
        saved->setData(CropKey::Width, 100, EffectType::Crop, kTypeItem);
        saved->saveAsCustomDefault(EffectType::Crop, kTypeItem);

        Host host(KxHostMode::Movies);
        auto model = makeModel();
        // Has to happen before the dialog gets the model, to cover a host that has set the size
        // itself.
        if (hostTellsTheModel)
            model->setPictureSize(stored);
        const QPointer edited = model.get();
        host.dialog->UpdateEffectEdit(makeSourceInfo(stored, aspectRatio), model.release());
        host.dialog->show();
        // Fitting the crop to the picture is not the user's edit and leaves Apply off. The
        // brightness is changed next so that there is something to save.
        QVERIFY(!host.apply->isEnabled());
        edited->setData(ColorKey::Brightness, 10, EffectType::Color, kTypeItem);
        host.apply->click();

        QCOMPARE(host.heard, {"save"});
        QTEST(edited->data(CropKey::Left, EffectType::Crop, kTypeItem).toInt(), "left");
        // Only the position gives way. The width of 100 fits both pictures and stays.
        QCOMPARE(edited->data(CropKey::Width, EffectType::Crop, kTypeItem), 100);
    }

    void aHostsOwnMinimumSizeHoldsBesideTheLayouts_data()
    {
        QTest::addColumn<QSize>("hostMinimum");
        QTest::newRow("larger") << QSize(1500, 1000);
        QTest::newRow("smaller") << QSize(300, 200);
        QTest::newRow("higher only") << QSize(300, 1000);
    }
    void aHostsOwnMinimumSizeHoldsBesideTheLayouts()
    {
        QFETCH(QSize, hostMinimum);
        // Goes through the same steps without a minimum of its own, so the size that the layout
        // needs is measured and not written down here.
        Host plain(KxHostMode::Movies);
        Host host(KxHostMode::Movies);
        host.dialog->setMinimumSize(hostMinimum);
        for (Host* each : {&plain, &host}) {
            each->open();
            // Its panel is made once it is shown, and the layout grows.
            each->dialog->selectCurrentItem(EffectType::Watermark);
            QTRY_VERIFY(each->dialog->findChild<QWidget*>("wmListFrame"));
        }
        // The larger value counts for width and height separately. With 300 x 1000 the width can
        // come from the layout while the height comes from the host.
        QCOMPARE(host.dialog->minimumSize(), plain.dialog->minimumSize().expandedTo(hostMinimum));
    }

    void applying_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("rejects");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<bool>("stillUnapplied");

        // Mode 0, and a mode that is not known, hand the data over without waiting for an answer,
        // so result plays no part there. Modes 1 and 3 ask, and anything but Yes in these rows
        // leaves Apply on.
        QTest::newRow("movies") << 0 << 0 << false << "save" << false;
        QTest::newRow("movies, rejected") << 0 << 0 << true << "save" << true;
        QTest::newRow("unknown mode") << 7 << 0 << false << "save" << false;
        QTest::newRow("task") << 1 << int(Box::Yes) << false << "ask without cancel" << false;
        QTest::newRow("task, declined") << 1 << int(Box::No) << false << "ask without cancel" << true;
        QTest::newRow("mode 3") << 3 << int(Box::Yes) << false << "ask without cancel" << false;
        QTest::newRow("mode 3, declined") << 3 << int(Box::Cancel) << false << "ask without cancel" << true;
    }
    void applying()
    {
        QFETCH(int, mode);
        QFETCH(int, result);
        QFETCH(bool, rejects);
        Host host(mode);
        host.result = result;
        host.rejects = rejects;
        const KxEffectModel* model = host.openAndEdit();

        host.apply->click();
        QTEST(host.heard.join(", "), "heard");
        QTEST(host.apply->isEnabled(), "stillUnapplied");
        // The mark that asks for a box without Cancel is gone once the question is over, so a
        // later question on closing can offer Cancel.
        QVERIFY(!model->property("no_cancelbutton").toBool());
        // The item above the edited one is marked as changed in mode 1 alone, and there even when
        // the host declines.
        QCOMPARE(host.movie.data()->isDataDirty(), mode == 1);
    }

    void applyingAsksBeforeItDropsA3DConversion()
    {
        Host host(1);
        // This flag alone makes has3D() true for the item.
        host.item.data()->setPropValue("3deffect_flag", true);
        host.openAndEdit();
        ExpectedBoxes boxes;
        // Answered in this order, one for each click. No keeps the conversion and stops before the
        // host hears anything; Yes removes it and goes on to the host's question.
        boxes.message(k3DQuestion, Box::No).message(k3DQuestion, Box::Yes);

        host.apply->click();
        QVERIFY(host.item.has3D());
        QCOMPARE(host.heard, QStringList());
        host.apply->click();
        QVERIFY(!host.item.has3D());
        QCOMPARE(host.heard, {"ask without cancel"});
    }

    void savesNothingWithoutAModelOrATaskItem()
    {
        Host withoutItem(1, true, false);
        withoutItem.openAndEdit();
        withoutItem.apply->click();
        QCOMPARE(withoutItem.heard, QStringList());

        for (const int mode : {0, 1, 3}) {
            Host host(mode);
            // No model was handed over here. Closing still asks, but the Yes finds nothing to
            // save, so the close is all that is heard.
            host.dialog->show();
            host.apply->click();
            ExpectedBoxes boxes;
            boxes.message(kSaveQuestion, Box::Yes);
            host.dialog->close();
            QCOMPARE(host.settled(), "closed");
        }
    }

    void closingWithChanges_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("hostState");
        QTest::addColumn<Box::StandardButton>("answer"); // The user's, or the host's while it converts.
        QTest::addColumn<QString>("heard");
        QTest::addColumn<bool>("staysOpen");

        QTest::newRow("movies, yes") << 0 << "" << Box::Yes << "save, closed" << false;
        QTest::newRow("movies, no") << 0 << "" << Box::No << "closed" << false;
        QTest::newRow("movies, cancel") << 0 << "" << Box::Cancel << "" << true;
        // The host's rejection stops the notice of the close, yet the dialog does not stay on the
        // screen.
        QTest::newRow("movies, rejected") << 0 << "rejects" << Box::Yes << "save" << false;
        QTest::newRow("mode 3, yes") << 3 << "" << Box::Yes << "save, closed" << false;
        QTest::newRow("task, yes") << 1 << "" << Box::Yes << "ask, closed" << false;
        QTest::newRow("task, no") << 1 << "" << Box::No << "closed" << false;
        QTest::newRow("task, cancel") << 1 << "" << Box::Cancel << "" << true;
        // While the item is being converted the dialog shows no box of its own and leaves the
        // question to the host. The model is not yet marked as applied at that point, and the
        // host's Cancel keeps the dialog open.
        QTest::newRow("converting, yes") << 1 << "converts" << Box::Yes << "ask unflagged, closed" << false;
        QTest::newRow("converting, no") << 1 << "converts" << Box::No << "ask unflagged, closed" << false;
        QTest::newRow("converting, cancel") << 1 << "converts" << Box::Cancel << "ask unflagged" << true;
    }
    void closingWithChanges()
    {
        QFETCH(int, mode);
        QFETCH(QString, hostState);
        QFETCH(Box::StandardButton, answer);
        // Escape and the Close button must lead to the same result.
        for (const bool withEscape : {false, true}) {
            Host host(mode);
            host.rejects = hostState == "rejects";
            host.converting = hostState == "converts";
            // Without a conversion the user has already answered the dialog's box. A Cancel from
            // the host then shows that its answer is no longer asked for: "task, yes" closes all
            // the same.
            host.result = host.converting ? answer : Box::Cancel;
            host.openAndEdit();
            ExpectedBoxes boxes;
            if (!host.converting)
                boxes.message(kSaveQuestion, answer);

            // Return must neither apply nor close. If it did, the list of signals would differ
            // from the expected one.
            QTest::keyClick(host.dialog.get(), Qt::Key_Return);
            if (withEscape)
                QTest::keyClick(host.dialog.get(), Qt::Key_Escape);
            else
                child<QPushButton>(*host.dialog, "buttonClose")->click();
            QTEST(host.settled(), "heard");
            QTEST(host.dialog->isVisible(), "staysOpen");
        }
    }

    void theTitleBarCannotCloseItBehindItsQuestion()
    {
        Host host(1);
        host.openAndEdit();
        ExpectedBoxes boxes;
        // The function runs while the question is open, which is when the close has to arrive.
        boxes.dialog([&host](QDialog& question) {
            QCloseEvent titleBar;
            // A close from the title bar reaches the window handle and not the widget first, so
            // the event is sent there.
            QCoreApplication::sendEvent(host.dialog->windowHandle(), &titleBar);
            question.reject();
        });
        child<QPushButton>(*host.dialog, "buttonClose")->click();
        QVERIFY(host.dialog->isVisible());
        // Asked of the handle as well, since the native window could be gone while the widget
        // still counts as visible.
        QVERIFY(host.dialog->windowHandle()->isVisible());
    }

    void closesUnaskedWhenTwoHostsWouldAnswer()
    {
        Host host(1);
        // A second receiver of the signal that asks whether the item is being converted. The
        // dialog then puts no question, closes and writes to the log.
        connect(host.dialog.get(), &Dialog::ItemIsConvertting, this, [] {});
        host.openAndEdit();
        const ExpectedBoxes none;
        QVERIFY(host.dialog->close());
        QCOMPARE(host.settled(), "closed");
        QVERIFY(logText().contains("kxeffecteditdialog("));
    }

    void aDialogThatOnlyHidesOrIsModalReportsNoClose()
    {
        Host hiding(0, false);
        hiding.open();
        // The close is refused, but the dialog hides and no signal is sent.
        QVERIFY(!hiding.dialog->close());
        QVERIFY(hiding.dialog->isHidden());
        QCOMPARE(hiding.settled(), "");

        Host modal(0);
        // A dialog without a model starts with Apply on and would ask when it closes, which would
        // block the test.
        modal.dialog->setBtnApply(false);
        // Queued beforehand, because exec() returns only after the dialog has closed. The timer
        // fires inside its event loop.
        QTimer::singleShot(0, modal.dialog.get(), &QWidget::close);
        modal.dialog->exec();
        QCOMPARE(modal.settled(), "");
    }

    void lookingAtAnItemsWatermarksLeavesApplyOff()
    {
        Host host(KxHostMode::ConversionTask);
        KxEffectModel* model = makeModel().release();
        // Added before the dialog gets the model, so the row itself is not an edit that the dialog
        // sees.
        model->addDataItem(EffectType::Watermark, textRow("not measured yet", {500, 400}));
        host.dialog->UpdateEffectEdit(makeSourceInfo({640, 480}), model);
        host.dialog->show();
        host.dialog->selectCurrentItem(EffectType::Watermark);
        QTRY_VERIFY(host.dialog->findChild<QWidget*>("wmListFrame"));
        child<QListWidget>(*child(*host.dialog, "wmListFrame"))->setCurrentRow(0);

        // Proves that looking at the row did write its measured place into the model. Otherwise
        // Apply would be off for want of any change.
        QVERIFY(!storedRect(*model, 0).isEmpty());
        QVERIFY(!host.apply->isEnabled());
    }

    void aWatermarkThatIsBeingTypedIsHandedBackVisible_data()
    {
        QTest::addColumn<HostAction>("handBack");
        QTest::addColumn<bool>("converting");
        QTest::addColumn<bool>("windowActive");

        const std::pair<const char*, HostAction> handBacks[] = {
            {"another item", [](Host& host) { host.open(); }},
            {"apply", [](Host& host) { host.apply->click(); }},
            {"close", [](Host& host) { host.dialog->close(); }}};
        for (const auto& [name, handBack] : handBacks) {
            for (const bool windowActive : {true, false}) {
                // Another window may hold the focus, as a box that has just closed leaves it.
                const char* focus = windowActive ? "" : ", focus elsewhere";
                // The second value is converting. It is true here, so that closing leaves the
                // question to the host and no box takes the focus from the editor.
                QTest::addRow("%s%s", name, focus) << handBack << true << windowActive;
                // Closing has a second way, in which the dialog's own box opens while the text is
                // still being typed.
                if (name == std::string_view("close"))
                    QTest::addRow("close, asked%s", focus) << handBack << false << windowActive;
            }
        }
    }
    void aWatermarkThatIsBeingTypedIsHandedBackVisible()
    {
        QFETCH(HostAction, handBack);
        QFETCH(bool, converting);
        QFETCH(bool, windowActive);
        Host host(KxHostMode::ConversionTask);
        host.converting = converting;
        KxEffectModel* model = host.open();
        QWidget elsewhere;
        QLineEdit* editor = openTextEditor(*host.dialog, *model);
        if (!windowActive) {
            showActive(elsewhere);
            // Activating the other window can end the typing, so the editor is opened once more,
            // now in a window without the focus.
            QTest::keyClick(editor->parentWidget(), Qt::Key_F2);
        }
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->hasFocus(), windowActive);
        ExpectedBoxes boxes;
        if (!converting)
            boxes.message(kSaveQuestion, Box::Yes);

        handBack(host);
        // Without a signal the next check would pass without having looked at a model.
        QVERIFY(!host.heard.isEmpty());
        QVERIFY(!host.heard.contains("hidden watermark"));
    }

    void deletingTheDialogWhileATextIsTypedLeavesNothingRunning_data()
    {
        QTest::addColumn<bool>("comparing");
        // The comparing row is the one that guards: it crashes when the editor outlives the player's own
        // part. The effects row passes either way, and stays for the editor on the edited picture.
        QTest::newRow("effects preview") << false;
        QTest::newRow("comparing preview") << true;
    }
    void deletingTheDialogWhileATextIsTypedLeavesNothingRunning()
    {
        QFETCH(bool, comparing);
        Host host(KxHostMode::ConversionTask);
        const QPointer model = host.openAndEdit();
        // The comparing view has a surface of its own, so the editor opened next sits on a
        // different parent than in the other row.
        if (comparing)
            child<QAbstractButton>(*host.dialog, "qvl_preview_compare_btn")->click();
        // The editor must really be in use, as losing the focus during the deletion is part of
        // what is tried.
        QVERIFY(openTextEditor(*host.dialog, *model)->hasFocus());

        host.dialog.reset();
        QVERIFY(!model);
    }

    void deletingTheDialogWhileATextIsTypedReachesNoSlotOfTheDyingDialog()
    {
        // Declared before the dialog, so that it is still there when the dialog's destructor
        // writes to it.
        ApplyWatch watch;
        auto dialog = std::make_unique<OwnDialog>(watch);
        KxEffectModel* model = makeModel().release();
        dialog->UpdateEffectEdit(makeSourceInfo({640, 480}), model);
        openTextEditor(*dialog, *model);
        // Adding the text has turned Apply on. Only from the off state would a late notice of the
        // model change the button and be seen by the watch.
        dialog->setBtnApply(false);

        dialog.reset();
        // Shows that the watch was armed, without which the next check would mean nothing.
        QVERIFY(watch.going);
        QVERIFY(!watch.reached);
    }

private:
    /// Adds a text watermark and opens the editor over it on the surface that takes the input.
    static QLineEdit* openTextEditor(Dialog& dialog, KxEffectModel& model)
    {
        // The editor can get the keyboard focus only in an active window.
        showActive(dialog);
        dialog.selectCurrentItem(EffectType::Watermark);
        model.addDataItem(EffectType::Watermark, textRow("Hello"));
        // There can be several editors under this name, on different surfaces. F2 is sent to the
        // parent of each in turn, and the one that becomes visible is on the surface that takes
        // the input.
        for (QLineEdit* editor : dialog.findChildren<QLineEdit*>("textWatermarkEditor")) {
            QTest::keyClick(editor->parentWidget(), Qt::Key_F2);
            if (editor->isVisible())
                return editor;
        }
        // Ends the program, so callers can use the result without a check for null.
        qFatal("No editor opened");
    }
};

KX_TEST_MAIN(EffectDialogTest)
#include "tst_effectdialog.moc"
