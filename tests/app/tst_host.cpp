/*
 * Works the effect tool and the 3D wizard on three links to the sample clip, and checks what
 * reaches the items, the script folder and the preferences. HostFixture owns the items and listens
 * to itemStored, so a test can tell which items were stored and what the last one looks like as
 * JSON. Edits are made in a copy of an item's model, and much here turns on when that copy is
 * written back. The last two tests start the kxhost program itself and read its error output.
 */
#include "app/effecttool.h"
#include "app/hostwindow.h"
#include "app/itemjson.h"
#include "foundation/kxapplication.h"
#include "foundation/kxpaths.h"
#include "framework/base/kxeffectsettingbase.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "panels/picture/kxbcssettingwidget.h"
#include "support/expectedboxes.h"
#include "support/kxtest.h"
#include "support/refusedfiles.h"
#include "support/settingsmenu.h"
#include "support/testmodel.h"
#include "threed/kx3dwizard.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QUuid>

namespace {

/// The sample clip under several names; each folder is a movie.
QList<VideoFile> videos(const QStringList& names)
{
    QList<VideoFile> found;
    for (const QString& name : names) {
        const QString path = QDir::temp().filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        // A link gives the clip a path of its own without copying it. Where an earlier fixture has
        // left the link, link() fails and the path still leads to the clip.
        QFile::link(KX_SAMPLE, path);
        found << probeVideo(path, nullptr).value();
    }
    return found;
}

/// The scripts and index files in the folder where the wizard writes them.
QStringList scriptFiles()
{
    // Sorted by name, as the lists that the tests compare it with are sorted too.
    return QDir(Kx::tempPath()).entryList({"*.avs", "*.ffindex"}, QDir::Files, QDir::Name);
}

QString fileText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty text as an empty one, so a caller must
    // check for some content before it compares two texts.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// Opens the wizard on that row, clicks through it and waits until it has gone.
void runWizard(HostWindow& list, int row, const QStringList& buttons)
{
    child<QListWidget>(list)->setCurrentRow(row);
    child<QAbstractButton>(list, "threeDButton")->click();
    for (const QString& name : buttons)
        child<QAbstractButton>(list, name)->click();
    // The wizard may outlive the click that ends it, and the next run must not find the old one. A
    // failure here returns from this helper alone; Qt Test has recorded it, but the calling test
    // goes on.
    QTRY_VERIFY(!list.findChild<Kx3dWizard*>());
}

// The stored names add up over the whole test, while the JSON is that of the latest item only.
// Both are filled from the signal, so they stay empty until something is stored.
struct HostFixture : QObject
{
    HostFixture()
    {
        connect(&items, &ItemList::itemStored, this, [this](const KxmTaskItem& item) {
            stored << QFileInfo(item.url()).fileName();
            json = QJsonDocument::fromJson(itemToJson(item));
        });
    }

    // The item's own model, not the copy that an open dialog edits. Comparing the two shows
    // whether a change has been stored yet.
    KxEffectModel& modelOf(int row) const { return *items.at(row).data()->effectData(); }
    // A click toggles, so this switches the crop off only if it was on.
    void switchOffCrop() const { child<QCheckBox>(window, "effectItemCheckbox")->click(); }

    // The first two share the folder "a" and so make one movie; the third is a movie by itself.
    ItemList items{videos({"a/1.mkv", "a/2.mkv", "b/3.mkv"})};
    QWidget window;
    EffectTool* tool = new EffectTool(items, &window);
    QStringList stored;
    QJsonDocument json;
};

} // namespace

class HostTest : public KxTest
{
    Q_OBJECT

private slots:
    void printsTheItemOnApply()
    {
        HostFixture host;
        host.tool->open(host.items.at(0));
        QCOMPARE(child<KxEffectEditDialog>(host.window)->windowTitle(), "Effect - 1.mkv");
        host.switchOffCrop();
        // The box is off in the dialog, yet the item's crop is still on: nothing is written back
        // before Apply.
        QVERIFY(host.modelOf(0).isChecked(EffectType::Crop, kTypeItem));

        child<QPushButton>(host.window, "buttonApply")->click();
        const QJsonValue effects = host.json["effects"];
        // Check states are printed as the numbers of Qt::CheckState: 0 is unchecked, and the 2 of
        // the subtitle row below is checked.
        QCOMPARE(effects["Crop"]["values"]["_checkstate"], 0);
        QCOMPARE(effects["Crop"]["values"]["crop_keepaspectratio"], true);
        QCOMPARE(effects["Effect"]["rows"][0]["name"], "Gray");
        QCOMPARE(effects["Audio"]["rows"].toArray().size(), 2);
        QCOMPARE(effects["Subtitle"]["rows"][0]["_checkstate"], 2);
        QCOMPARE(effects["Subtitle"]["rows"][0]["sub_fontcolor"], "#ffffff");
        QVERIFY(effects["Subtitle"]["rows"][0]["sub_fontname"].toString().startsWith("Tahoma,"));
    }

    void printsTheItemWhenTheWizardQuits()
    {
        HostFixture host;
        HostWindow list(host.items);
        child<QListWidget>(list)->setCurrentRow(1);
        for (const char* name : {"threeDButton", "btn2dto3d", "wizardBtnFinish"})
            child<QAbstractButton>(list, name)->click();

        // Compared without waiting, so the item must be stored within the click on Finish. The
        // wizard itself may go later, hence the wait at the end.
        QCOMPARE(host.stored, {"2.mkv"});
        QCOMPARE(host.json["properties"]["3deffect_flag"], true);
        QCOMPARE(host.json["properties"]["3deffect_width"], 1280);
        QVERIFY(QFile::exists(host.json["properties"]["3deffect_avs_url"].toString()));
        QTRY_VERIFY(!list.findChild<Kx3dWizard*>());
    }

    void theWizardLeavesNoScriptThatTheItemNoLongerNames()
    {
        // However they are named, files of an earlier run may be someone's result.
        for (const QUuid::StringFormat format : {QUuid::WithBraces, QUuid::WithoutBraces}) {
            QFile file(Kx::tempPath() + '/' + QUuid::createUuid().toString(format) + ".avs");
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Taken after the two files above are made and before the wizard first runs, so whatever
        // is added to this list comes from the runs below.
        const QStringList earlier = scriptFiles();
        HostFixture host;
        HostWindow list(host.items);
        const auto property = [&](int row, const char* key) {
            return host.items.at(row).data()->propValue(key).toString();
        };
        // Reads the three properties anew on each call, since a run may change them. A property
        // that is not set gives an empty name.
        const auto filesNamedBy = [&](int row) {
            QStringList names;
            for (const char* key : {"3deffect_avs_url", "current_3deffect_avs_url", "3deffect_old_avs_url"})
                names << QFileInfo(property(row, key)).fileName();
            return names;
        };
        const QStringList finish{"btn2dto3d", "wizardBtnFinish"};

        runWizard(list, 1, finish);
        // With the run before the loop the wizard has finished four times on this item, and
        // scripts of the earlier runs must have gone by now.
        for (int opening = 0; opening < 3; ++opening)
            runWizard(list, 1, finish);
        const QString confirmed = property(1, "3deffect_avs_url");
        const QString confirmedText = fileText(confirmed);
        // Also proves that the text was read at all; otherwise the comparison after the cancelled
        // run could be one of two empty texts.
        QVERIFY(confirmedText.contains("2.mkv"));
        QStringList kept = earlier + filesNamedBy(1);
        kept.removeDuplicates();
        kept.sort();
        QCOMPARE(scriptFiles(), kept);
        // Three properties name two different files, so the folder has grown by two and not by a
        // pair for each of the four runs.
        QCOMPARE(kept.size(), earlier.size() + 2);

        // Another item gets its script in between, which the cancelled run on row 1 must leave in
        // place.
        runWizard(list, 0, finish);
        // A cancelled edit went into the confirmed script, whose copy is what the item names now.
        runWizard(list, 1, {"btn2dto3d", "wizardBtnCancel"});
        // Cancelling changes the name but not the content: the item now points to another file
        // with the text that was confirmed.
        QVERIFY(property(1, "3deffect_avs_url") != confirmed);
        QCOMPARE(fileText(property(1, "3deffect_avs_url")), confirmedText);
        kept = earlier + filesNamedBy(0) + filesNamedBy(1);
        kept.removeDuplicates();
        // An item may have some of the three properties unset, and their empty names are in no
        // folder listing.
        kept.removeAll("");
        kept.sort();
        QCOMPARE(scriptFiles(), kept);
    }

    void keepsUnappliedChangesOnMovingOnButNeverDeclinedOnes()
    {
        HostFixture host;
        host.tool->open(host.items.at(0));
        host.switchOffCrop();
        // Opening the next item stores the pending change of the first without a question; the box
        // is expected only for close().
        host.tool->open(host.items.at(1));
        host.switchOffCrop();
        ExpectedBoxes boxes;
        // Set up before close(), as the question comes up during that call. The answer No drops
        // the change to the second item.
        boxes.message("Do you want to save the changes?", QMessageBox::No);
        QVERIFY(host.tool->close());
        // Opening a third item would be the moment for a declined change to slip through, so the
        // results are checked only after it.
        host.tool->open(host.items.at(2));

        QCOMPARE(host.stored, {"1.mkv"});
        QVERIFY(!host.modelOf(0).isChecked(EffectType::Crop, kTypeItem));
        QVERIFY(host.modelOf(1).isChecked(EffectType::Crop, kTypeItem));
    }

    void aReopenedDialogHasItsLastSizeAndNothingToApply()
    {
        HostFixture host;
        host.tool->open(host.items.at(0));
        auto* dialog = child<KxEffectEditDialog>(host.window);
        dialog->resize(dialog->minimumSize());
        const QSize chosen = dialog->size();
        host.switchOffCrop();
        child<QAbstractButton>(*dialog, "qvl_preview_compare_btn")->click();
        child<QPushButton>(*dialog, "buttonApply")->click();
        QVERIFY(host.tool->close());

        // From here the dialog is looked up again, as the pointer from before close() need not be
        // that of the dialog now open.
        host.tool->open(host.items.at(0));
        QVERIFY(!child<QPushButton>(host.window, "buttonApply")->isEnabled());
        QCOMPARE(child<KxEffectEditDialog>(host.window)->size(), chosen);
    }

    void anotherInstanceLeavesThePreferencesOfThisRunAlone()
    {
        KxApplication::pref()->setValue("effect_compare", true);
        // A second KxPref object writes false under the same key, and the one that the application
        // holds must still say true.
        KxPref().setValue("effect_compare", false, true);
        QCOMPARE(KxApplication::pref()->value("effect_compare"), true);
    }

    void aSavedCropAreaThatLiesOutsideTheVideoStaysOutOfItsItem()
    {
        const auto saved = makeModel();
        saved->setData(CropKey::Left, 1200, EffectType::Crop, kTypeItem); // Inside a larger video.
        saved->setData(CropKey::Width, 200, EffectType::Crop, kTypeItem);
        // Saved before the fixture makes its items, as they start from the saved defaults. The
        // area would reach from 1200 to 1400; in the item Left is 0 and the Width of 200 is kept.
        saved->saveAsCustomDefault(EffectType::Crop, kTypeItem);

        HostFixture host;
        QCOMPARE(host.modelOf(0).data(CropKey::Left, EffectType::Crop, kTypeItem), 0);
        QCOMPARE(host.modelOf(0).data(CropKey::Width, EffectType::Crop, kTypeItem), 200);
    }

    void appliedSettingsReachTheOtherItemsInScope()
    {
        HostFixture host;
        const auto edited = host.items.copyForEditing(host.items.at(0));
        edited->setData(ColorKey::Contrast, 20, EffectType::Color, kTypeItem);
        edited->applyDataTo(EffectType::Color, kTypeItem, KxEffectModel::CurrentMovie);
        // Only 2.mkv shares the movie of 1.mkv. The exchange empties the list as it is read, so
        // the comparison below sees just the names from the second call.
        QCOMPARE(std::exchange(host.stored, {}), {"2.mkv"});
        QCOMPARE(host.modelOf(1).data(ColorKey::Contrast, EffectType::Color, kTypeItem), 20);

        edited->setData(SubtitleKey::Transparency, 40, EffectType::Subtitle, 0);
        edited->setData(SubtitleKey::DisplayName, "mine", EffectType::Subtitle, 0);
        edited->applySomePropertytoOther(EffectType::Subtitle, 0, KxEffectModel::AllItems);
        QCOMPARE(host.stored, QStringList({"2.mkv", "3.mkv"}));
        QCOMPARE(host.modelOf(2).data(SubtitleKey::Transparency, EffectType::Subtitle, 0), 40);
        // The transparency has travelled to the third item, but the name of a track stays with its
        // own item.
        QVERIFY(!host.modelOf(2).haveSameItem(EffectType::Subtitle, SubtitleKey::DisplayName, "mine"));
    }

    void appliedToAllItemsFromAnyItemReachesEveryOther_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QStringList>("others");
        // Starting from the middle and from the end makes sure that items before the edited one
        // are reached as well as those after it.
        QTest::newRow("second") << 1 << QStringList{"1.mkv", "3.mkv"};
        QTest::newRow("last") << 2 << QStringList{"1.mkv", "2.mkv"};
    }
    void appliedToAllItemsFromAnyItemReachesEveryOther()
    {
        QFETCH(int, from);
        HostFixture host;
        host.tool->open(host.items.at(from));
        auto& dialog = *child<KxEffectEditDialog>(host.window);
        dialog.selectCurrentItem(EffectType::Color);
        // The panel is made some time after the dialog has opened, so it has to be waited for.
        QTRY_VERIFY(dialog.findChild<KxBCSSettingWidget*>());
        KxBCSSettingWidget& color = *dialog.findChild<KxBCSSettingWidget*>();
        color.model()->setData(ColorKey::Contrast, 20, EffectType::Color, kTypeItem);

        // The box must be expected before the menu entry is chosen, since the question is asked
        // while the entry is being handled.
        ExpectedBoxes boxes;
        boxes.message("Are you sure you want to apply these image settings to all items?\n"
                      "(Note: the action cannot be undone!)",
                      QMessageBox::Yes);
        chooseEntry(color, "Apply to All Items");
        QTEST(host.stored, "others");
        // The item that the change came from still has 0: its 20 is in the dialog's copy, which
        // has not been applied.
        for (int row = 0; row < host.items.count(); ++row)
            QCOMPARE(host.modelOf(row).data(ColorKey::Contrast, EffectType::Color, kTypeItem),
                     row == from ? 0 : 20);
    }

    void refusesWhatIsNoVideoInOneLineEach()
    {
        QFile notes(QDir::temp().filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(QByteArray("Just some text.\n").repeated(500));
        notes.close();
        QVERIFY(notes.copy(QDir::temp().filePath("notes.idf")));
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(QDir::temp().filePath("photo.png")));

        QProcess kxhost;
        // The names are given relative to this folder, and the messages must repeat them just as
        // they were given.
        kxhost.setWorkingDirectory(QDir::tempPath());
        kxhost.start(QCoreApplication::applicationDirPath() + "/kxhost",
                     {"missing.mkv", ".", "notes.txt", "notes.idf", "photo.png"});
        QVERIFY(kxhost.waitForFinished());
        QCOMPARE(kxhost.exitCode(), 1);
        // One line for each argument, in the order given: a refused file does not keep the next
        // ones from being looked at.
        QCOMPARE(kxhost.readAllStandardError(), "kxhost: missing.mkv: The file cannot be found.\n"
                                                "kxhost: .: This is a folder, not a file.\n"
                                                "kxhost: notes.txt: The file cannot be read.\n"
                                                "kxhost: notes.idf: The file cannot be read.\n"
                                                "kxhost: photo.png: This is a still picture, not a video.\n");
    }

    void refusesWhatIsNoRegularFileAtOnce()
    {
        const RefusedFiles refused;
        QProcess kxhost;
        kxhost.start(QCoreApplication::applicationDirPath() + "/kxhost",
                     QStringList("--effects") + refused.paths());
        // The outcome is kept and checked after the messages, so that a run that hangs first shows
        // by its missing lines which file held it up.
        const bool ended = RefusedFiles::endsInTime(kxhost);

        QStringList expected;
        for (const RefusedFiles::File& file : refused.files())
            expected << "kxhost: " + file.path + ": " + file.reason;
        QCOMPARE(QString::fromUtf8(kxhost.readAllStandardError()).split('\n', Qt::SkipEmptyParts), expected);
        QVERIFY(ended);
        QCOMPARE(kxhost.exitCode(), 1);
    }
};

KX_TEST_MAIN(HostTest, "kxhost")
#include "tst_host.moc"
