/*
 * Checks which properties and script files the wizard leaves on an item after Finish, Cancel,
 * closing, Escape, removal and a failed save. The common pattern is to take a snapshot with
 * settingOf after a Finish, open the wizard again, edit, leave, and compare with the snapshot. The
 * item holds a confirmed setting beside a current one whose keys begin with "current_", and edits
 * may touch the confirmed one only through Finish. FullDisk makes script writes fail for as long
 * as it is in scope.
 */
#include "foundation/kxpaths.h"
#include "support/expectedboxes.h"
#include "threed/avsgenerator.h"
#include "threed/kx3deffectdialogprivate.h"
#include "threed/scriptfiles.h"
#include "wizardfixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

// The keys are spelled out here, as a host does.

namespace {

/// All that the conversion engine and the next opening go by.
QVariantMap settingOf(const WizardFixture& f)
{
    // Takes the text of the scripts instead of their paths, because restoring a setting may move
    // it to another file without changing what it means.
    QVariantMap setting{{"script", f.confirmedScript()},
                        {"model's script", fileText(f.modelValue("3deffect_avs_url").toString())},
                        {"model's flag", f.modelValue("3deffect_flag")}};
    // A key that is not set goes in as an invalid value, so a snapshot also notices a property
    // that appears or vanishes.
    for (const QString key : {"flag", "width", "height", "size", "output_type", "dest_model", "src_model"})
        setting.insert(key, f.value("3deffect_" + key));
    return setting;
}

/// While it lives, files can be made but no script fits into one.
class FullDisk
{
public:
    FullDisk()
    {
        // A write beyond the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with an error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Lowers the soft limit and keeps the hard one, as a process without privileges could not
        // raise the hard limit again in the destructor.
        const rlimit small{kBytes, m_before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_before); }
    Q_DISABLE_COPY_MOVE(FullDisk)

private:
    // The limit covers the whole process, so an instance should live just as long as the step that
    // has to fail.
    static constexpr rlim_t kBytes = 800;
    rlimit m_before{};
};

bool isUuidFile(const QString& path, const QString& prefix, const QString& suffix)
{
    // The prefix and suffix are escaped because they may hold braces and dots, which mean
    // something in a pattern. The 36 characters are the 32 digits and 4 hyphens of a UUID; braces
    // around it belong to the prefix and suffix, as in "/k/{" and "}.avs".
    const QString pattern =
        QRegularExpression::escape(prefix) + "[0-9a-f-]{36}" + QRegularExpression::escape(suffix);
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(path).hasMatch();
}

} // namespace

class StoredSettingTest : public KxTest
{
    Q_OBJECT

private slots:
    void finishStoresTheSetting()
    {
        // The accents and the percent sign must reach the script unchanged, which the comparison
        // with composeScript checks.
        WizardFixture f({1280, 720}, "auto", "/films/été 100%.mkv");
        f.item.data()->setAudioIndex(3);
        // The fixture opened the wizard before the audio index was set, so the wizard is reset to
        // start from the finished item.
        f.reopen();
        f.click("btn2dto3d btnVSplit");
        f.pickSize("720x576");
        f.click("wizardBtnFinish");
        QCOMPARE(f.quits, 1);
        QVERIFY(!f.wizard->isVisible());

        // The three generated file names are taken out and checked by pattern. The rest is
        // compared as a whole map, so an additional property fails the test as well.
        QVariantMap stored = f.item.data()->properties();
        const QString script = stored.take("3deffect_avs_url").toString();
        const QString spare = stored.take("3deffect_avs_url_backup").toString();
        const QString index = stored.take("current_3deffect_ffindex").toString();
        // After Finish the current script is the confirmed one, and the current flag is off again.
        // The requested "auto" stays in its own key beside the chosen 720x576.
        const QVariantMap expected{{"3deffect_flag", true},
                                   {"current_3deffect_flag", false},
                                   {"current_3deffect_avs_url", script},
                                   {"3deffect_org_url", f.item.url()},
                                   {"3deffect_org_vsize", "auto"},
                                   {"3deffect_size", "720x576"},
                                   {"3deffect_width", 720},
                                   {"3deffect_height", 576},
                                   {"3deffect_src_model", 13},
                                   {"3deffect_output_type", 8},
                                   {"3deffect_org_output_type", 8},
                                   {"3deffect_dest_model", 8},
                                   {"3deffect_org_dest_model", 8}};
        QCOMPARE(stored, expected);
        QCOMPARE(f.modelValue("3deffect_flag"), true);
        QCOMPARE(f.modelValue("3deffect_avs_url"), script);

        QVERIFY(isUuidFile(script, Kx::tempPath() + '/', ".avs"));
        // A name is set aside for the backup, but no file is made yet.
        QVERIFY(isUuidFile(spare, Kx::tempPath() + '/', ".avs") && !QFile::exists(spare));
        QVERIFY(isUuidFile(index, Kx::tempPath() + '/', ".ffindex"));
        // Composes the same script from plain values. The index path has to come from the item, as
        // it differs from run to run, and the thread count depends on the machine.
        QCOMPARE(fileText(script), composeScript({.output = StereoFormat::TopBottom,
                                                  .sourceSize = {1280, 720},
                                                  .viewSize = {720, 576},
                                                  .depth = 4,
                                                  .audioIndex = 3,
                                                  .threads = QThread::idealThreadCount(),
                                                  .sourcePath = "/films/été 100%.mkv",
                                                  .indexPath = index,
                                                  .applicationDir = QCoreApplication::applicationDirPath()}));
    }

    void editsKeepTheirScriptAndDropTheirIndex()
    {
        WizardFixture f;
        f.click("btn2dto3d");
        const QVariant script = f.value("current_3deffect_avs_url");
        // Creates the index by hand, so that there is a file for the next edit to delete.
        QFile index(f.value("current_3deffect_ffindex").toString());
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.close();

        f.click("btnHSplit");
        QCOMPARE(f.value("current_3deffect_avs_url"), script);
        QVERIFY(!index.exists());
        // Deleting the file is not enough: the rewritten script must name another index, or it
        // would still point to the old one.
        QVERIFY(!f.currentScript().contains(index.fileName()));
    }

    void leavingLosesNothing_data()
    {
        // The column quits tells how often sglQuit is expected: once for Cancel, and not at all
        // for the close button or Escape after a reset or in a new wizard.
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("reused");
        QTest::addColumn<int>("quits");
        QTest::newRow("Cancel") << "cancel" << false << 1;
        QTest::newRow("Cancel in a reused wizard") << "cancel" << true << 1;
        QTest::newRow("close button") << "close" << true << 0;
        QTest::newRow("Escape") << "escape" << false << 0;
    }

    void leavingLosesNothing()
    {
        QFETCH(QString, way);
        QFETCH(bool, reused);
        QFETCH(int, quits);
        const auto leave = [&way](WizardFixture& f) {
            // Clears what the earlier Finish or the previous round added, so the count covers this
            // one departure.
            f.quits = 0;
            if (way == "cancel")
                f.click("wizardBtnCancel");
            else if (way == "close")
                f.wizard->close();
            else
                QTest::keyClick(f.wizard.get(), Qt::Key_Escape);
        };

        WizardFixture f;
        f.click("btn2dto3d btnHSplit");
        f.pickSize("960x540");
        f.click("wizardBtnFinish");
        const QVariantMap confirmed = settingOf(f);

        // Twice, as the second opening starts from the backup of the first.
        for (int opening = 0; opening < 2; ++opening) {
            reused ? f.reopen() : f.openAnew();
            // Opening the wizard must not alter the setting, even though it makes a backup.
            QCOMPARE(settingOf(f), confirmed);
            f.click("btn2dto3d");
            QVERIFY(f.find<QAbstractButton>("btnHSplit")->isChecked());
            f.click("btnVSplit");
            f.pickSize("720x480");
            // Left without Return, so a size is still being typed when the wizard goes away.
            f.typeSize("1920x1080");
            leave(f);

            QVERIFY(!f.wizard->isVisible());
            QCOMPARE(f.quits, quits);
            QCOMPARE(settingOf(f), confirmed);
            // Braces mark a name from makeUniqueFileName, while Finish stored one without them.
            // The restored setting thus lives in the backup file, and the second round has to cope
            // with that.
            QVERIFY(isUuidFile(f.value("3deffect_avs_url").toString(), Kx::tempPath() + "/{", "}.avs"));
        }
    }

    void startingAfreshDropsUnconfirmedEdits()
    {
        WizardFixture f;
        f.click("btn2dto3d btnHSplit wizardBtnFinish");
        const QVariantMap confirmed = settingOf(f);
        f.reopen();
        // Leaves edits behind with neither Finish nor Cancel, so the reset that follows has to
        // drop them by itself.
        f.click("btn3dto3d wizardBtnBack");
        f.reopen();
        QCOMPARE(settingOf(f), confirmed);
        f.click("wizardBtnCancel");
        QCOMPARE(settingOf(f), confirmed);
    }

    void showingAgainWithoutAResetKeepsTheLastFinish()
    {
        WizardFixture f;
        const auto showAgain = [&f] {
            // Calls initPage without resetItem, so no new backup is taken. The one from the last
            // reset still holds the side by side setting, and leaving must not bring that back
            // over the later btnVSplit.
            f.wizard->initPage();
            showActive(*f.wizard);
        };
        f.click("btn2dto3d btnHSplit wizardBtnFinish");
        f.reopen();
        f.click("btn2dto3d btnVSplit wizardBtnFinish");
        const QVariantMap confirmed = settingOf(f);

        showAgain();
        f.click("wizardBtnCancel");
        QCOMPARE(settingOf(f), confirmed);

        showAgain();
        f.click("btn3dto3d");
        f.quits = 0;
        f.wizard->close();
        // Closing counts as one quit here, unlike in leavingLosesNothing, where the wizard was
        // reset or new.
        QCOMPARE(f.quits, 1);
        QCOMPARE(settingOf(f), confirmed);
    }

    void cancellingAFirstSettingLeavesTheItem2D()
    {
        WizardFixture f;
        f.click("btn2dto3d btnHSplit wizardBtnCancel");
        QCOMPARE(f.value("3deffect_flag"), false);
        QCOMPARE(f.modelValue("3deffect_flag").toBool(), false);
        // The keys must be absent, not just empty, as if no setting had been started.
        for (const char* key : {"3deffect_avs_url", "3deffect_size", "3deffect_dest_model"})
            QVERIFY2(!f.value(key).isValid(), key);
    }

    void editingSparesAScriptThatHasNoBackup()
    {
        WizardFixture f;
        f.click("btn2dto3d btnHSplit wizardBtnFinish");
        f.reopen();
        f.click("btn2dto3d btnVSplit wizardBtnFinish");
        const QVariantMap confirmed = settingOf(f);
        {
            const FullDisk full;
            // The reset tries to back up the confirmed script and fails. The limit ends with the
            // block, so the edits below can be written again.
            f.reopen();
        }
        QVERIFY(logText().contains("kx3deffectdialog"));

        f.click("btn2dto3d btnColorShow");
        f.pickSize("720x480");
        // MergeRGB shows that the edit did reach a file, and the next check that this was not the
        // confirmed script, which has no backup to return to.
        QVERIFY(f.currentScript().contains("MergeRGB"));
        QCOMPARE(f.confirmedScript(), confirmed["script"]);
        f.click("wizardBtnCancel");
        QCOMPARE(settingOf(f), confirmed);
    }

    void finishThatCannotSaveConfirmsNothing()
    {
        WizardFixture f;
        f.click("btn2dto3d");
        const QString saved = f.currentScript();
        {
            const FullDisk full;
            ExpectedBoxes boxes;
            boxes.message("The 3D settings could not be saved. Make sure that the temporary folder can be "
                          "written to and that its disk is not full, then try again.");
            f.click("wizardBtnFinish");
        }
        QVERIFY(f.wizard->isVisible());
        QCOMPARE(f.quits, 0);
        QVERIFY(!f.item.has3D() && !f.modelValue("3deffect_flag").toBool());
        // The failed save must leave the previous script whole, neither cut short nor empty.
        QCOMPARE(f.currentScript(), saved);
        QVERIFY(logText().contains("cannot save"));

        // The same wizard can finish once there is room again, and just this successful attempt
        // counts as a quit.
        f.click("wizardBtnFinish");
        QVERIFY(f.item.has3D());
        QCOMPARE(f.quits, 1);
    }

    void removalIsOfferedForASettingAndAsksFirst()
    {
        const QString question = "Are you sure you want to remove 3d conversion?";
        WizardFixture f;
        QVERIFY(!f.find("btnRemove3d")->isVisible());
        f.click("btn2dto3d wizardBtnFinish");
        f.reopen();

        ExpectedBoxes boxes;
        // The answers are used in this order: Cancel for the first click, which changes nothing,
        // then Ok for the second.
        boxes.message(question, QMessageBox::Cancel).message(question, QMessageBox::Ok);
        f.click("btnRemove3d");
        QVERIFY(f.wizard->isVisible() && f.item.has3D());
        f.click("btnRemove3d");
        // One quit comes from the earlier Finish and one from the confirmed removal.
        QCOMPARE(f.quits, 2);
        QVERIFY(!f.wizard->isVisible() && !f.item.has3D());
        QCOMPARE(f.modelValue("3deffect_flag").toBool(), false);
        QCOMPARE(f.value("3deffect_remove_act"), true);

        f.reopen();
        QVERIFY(!f.find("btnRemove3d")->isVisible());
    }

    void anotherItemLeavesTheFirstAlone()
    {
        WizardFixture f;
        f.click("btn2dto3d btnHSplit wizardBtnFinish");
        const QVariantMap confirmed = settingOf(f);

        KxmTaskItem other(KxmConvertTaskUtils::encodeUrl("/other.mkv"));
        other.data()->setVideoSize({960, 540});
        f.wizard->resetItem(&other);
        f.wizard->show();
        f.click("btn2dto3d");
        QCOMPARE(other.data()->propValue("3deffect_width"), 960);
        QCOMPARE(other.data()->propValue("3deffect_dest_model"), 1);
        QCOMPARE(settingOf(f), confirmed);
        // The wizard still points to the other item, which is declared after the fixture and so
        // destroyed before it. The wizard has to go first.
        f.wizard.reset();
    }

    void namesFilesAndFolders()
    {
        QVERIFY(isUuidFile(makeUniqueFileName("/k/", ".avs"), "/k/{", "}.avs"));
        QVERIFY(isUuidFile(makeUniqueFileName("c:\\", ".avs"), "c:\\{", "}.avs"));

        // An empty base falls back to the system's temporary folder, and false asks for the path
        // without creating it. The check below needs a machine where that folder does not exist
        // yet.
        const QString folder = Kx3DEffectDialogPrivate::getAVSScriptGeneratorTempPath({}, false);
        QCOMPARE(folder, QDir::tempPath() + "/avs_temp");
        QVERIFY(!QDir(folder).exists());
        const QTemporaryDir base;
        Kx3DEffectDialogPrivate::getAVSScriptGeneratorTempPath(base.path(), true);
        QVERIFY(QDir(base.filePath("avs_temp")).exists());
    }
};

KX_TEST_MAIN(StoredSettingTest)
#include "tst_storedsetting.moc"
