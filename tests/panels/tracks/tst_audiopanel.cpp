/*
 * Drives a KxAudioSettingWidget through its buttons, list and keys, and compares the result with
 * short strings. AudioFixture builds a model from words, binds it to the panel and logs a word for
 * each reload of the preview; tracksOf turns the model back into words, so input and expectation
 * share one notation. Files to add are answered into the file dialog by ExpectedBoxes and then
 * described by ScriptedTool, which plays a script or links the real tool. Adding goes on after the
 * click returns, so these tests wait for the panel's cursor, the model or the boxes before they
 * compare.
 */
#include "framework/base/hostmode.h"
#include "framework/base/preferences.h"
#include "framework/widgets/kxeffectlistwidget.h"
#include "panels/tracks/kxaudiosettingwidget.h"
#include "scriptedtool.h"
#include "support/expectedboxes.h"
#include "support/kxtest.h"
#include "support/refusedfiles.h"
#include "support/testmodel.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QStackedWidget>
#include <QThread>

using EffectType::Audio;

namespace {

// Expected when the batch has a single file left to load; the other text is for a batch of several
// in which some failed.
constexpr char kInvalidFile[] = "The selected file is not a valid audio file, please choose another one.";
constexpr char kSomeInvalidFiles[] = "Some files are not valid audio files and failed to load.";

// Tracks are written as words: a name, with a dot in it for a file; "+" before it when the track is
// checked, "~" after it when it loops. The name is also the track's codec, to tell whose values are shown.
std::unique_ptr<KxEffectModel> modelWith(const QString& tracks)
{
    // "+a.mp3~" becomes a checked, looping file named "a.mp3", and "en" an unchecked stream. Names
    // therefore cannot hold a space, "+" or "~". Skipping empty parts makes "" a model without
    // tracks instead of one with a nameless track.
    auto model = makeModel();
    for (const QString& word : tracks.split(' ', Qt::SkipEmptyParts)) {
        const QString name = QString(word).remove('+').remove('~');
        model->addDataItem(Audio, {{AudioKey::DisplayName, name},
                                   {AudioKey::CodecName, name},
                                   {AudioKey::IsFile, name.contains('.')},
                                   {AudioKey::PlayLoop, word.endsWith('~')},
                                   {ItemKey::CheckState, word.startsWith('+')}});
    }
    return model;
}

// Leaves out the check mark, which tracksOf adds. An empty map gives "", which is how a reload
// with nothing to play appears in the log.
QString wordFor(const QVariantMap& track)
{
    return track.value(AudioKey::DisplayName).toString()
           + (track.value(AudioKey::PlayLoop).toBool() ? "~" : "");
}

/// The selected track is in brackets.
QString tracksOf(const KxEffectModel& model)
{
    QStringList words;
    for (int row = 0; row < model.childCount(Audio); ++row) {
        const KxEffectItemData* track = model.getDataItem(Audio, row);
        const QString word = (track->isChecked() ? "+" : "") + wordFor(track->values());
        words << (track->data(ItemKey::SelectState).toBool() ? '[' + word + ']' : word);
    }
    return words.join(' ');
}

// Members are destroyed in reverse order, so the panel goes before the model it shows and before
// the log that its signal writes to.
struct AudioFixture
{
    explicit AudioFixture(const QString& tracks)
    {
        // Connected before the first binding, and the log is cleared after it, so a test sees only
        // the reloads that come after construction. The word is taken at the moment of the signal,
        // as curPlayData() may differ later.
        QObject::connect(&panel, &KxAudioSettingWidget::resetPlayerForAudioEffect,
                         [this] { reloads << wordFor(panel.model()->curPlayData()); });
        showActive(panel);
        bind(tracks);
        reloads.clear();
    }

    /// Returns the model that was bound before.
    std::unique_ptr<KxEffectModel> bind(const QString& tracks)
    {
        // The old model has to live until setModel() has returned, since the panel is still bound
        // to it up to then. A caller that drops the result destroys the old model right there; one
        // that keeps it can check that nothing more was written to it.
        auto previous = std::exchange(model, modelWith(tracks));
        panel.setModel(model.get());
        return previous;
    }

    QString tracks() const { return tracksOf(*model); }
    // Empties the log as well, so the next comparison starts from here.
    QStringList takeReloads() { return std::exchange(reloads, {}); }
    QAbstractButton* button(const char* name) const { return child<QAbstractButton>(panel, name); }
    void click(const char* name) const { button(name)->click(); }
    void clickBox(int row) const { child<QCheckBox>(*list->rowWidget(row))->click(); }
    void press(Qt::Key key) const { QTest::keyClick(list, key); }
    // The wait cursor on the panel is the sign that a batch is running.
    bool isBusy() const { return panel.cursor().shape() == Qt::WaitCursor; }

    void add(const QStringList& files) const
    {
        // The boxes live only until the click returns, so they answer the file dialog but no
        // message that comes later in the batch. A test that expects such a message sets up its
        // own ExpectedBoxes.
        ExpectedBoxes boxes;
        boxes.files(files);
        click("addTrackBtn");
    }

    // One sign per row, such as "-+-", read from the widgets and not from the model, to show that
    // the two agree.
    QString checkBoxes() const
    {
        QString boxes;
        for (int row = 0; row < list->count(); ++row)
            boxes += child<QCheckBox>(*list->rowWidget(row))->isChecked() ? '+' : '-';
        return boxes;
    }

    // Codec, channels, sample rate, bit rate and duration, joined by "|"; a value that is not
    // known reads "-".
    QString properties() const
    {
        QStringList texts;
        for (const char* name :
             {"AcodecLabel", "ChannelsLabel", "samplerateLabel", "bitrateLabel", "durationLabel"})
            texts << child<QLabel>(panel, name)->text();
        return texts.join('|');
    }

    // The first three letters of each enabled button, so "add res" means that only addTrackBtn and
    // restoreBtn can be used.
    QString enabledButtons() const
    {
        QStringList names;
        for (const char* name :
             {"addTrackBtn", "delAudioTrackBtn", "loopradioButton", "onceradioButton", "restoreBtn"}) {
            if (button(name)->isEnabled())
                names << QString(name).first(3);
        }
        return names.join(' ');
    }

    std::unique_ptr<KxEffectModel> model;
    QStringList reloads; ///< The track that was prepared for each reload of the preview.
    KxAudioSettingWidget panel{Audio, nullptr, nullptr};
    KxEffectListWidget* list = child<KxEffectListWidget>(panel);
};

} // namespace

class AudioPanelTest : public KxTest
{
    Q_OBJECT

private slots:
    // The reloads are listed in order: the first comes during the binding, the second after a
    // delay. Only a checked first stream does with one.
    void bindingSelectsTheFirstCheckedTrack_data()
    {
        QTest::addColumn<QString>("tracks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("reloads");
        QTest::newRow("first stream") << "+en fr"
                                      << "[+en] fr" << QStringList{"en"};
        QTest::newRow("another stream") << "en +fr +de"
                                        << "en [+fr] +de" << QStringList{"fr", "fr"};
        QTest::newRow("none checked") << "en fr"
                                      << "[en] fr" << QStringList{"en", "en"};
        QTest::newRow("file first") << "+a.mp3"
                                    << "[+a.mp3]" << QStringList{"a.mp3", "a.mp3"};
        QTest::newRow("no tracks") << ""
                                   << "" << QStringList();
    }

    void bindingSelectsTheFirstCheckedTrack()
    {
        QFETCH(QString, tracks);
        QFETCH(QString, expected);
        QFETCH(QStringList, reloads);
        // The second stream is checked here, a case with a delayed reload. The new binding has to
        // drop that one, or "older" or an extra entry would turn up in the log.
        AudioFixture audio("old +older");
        const auto model = modelWith(tracks);
        // The selection starts on the last track, so for "+en fr" the binding has to move it from
        // fr to en.
        model->setData(ItemKey::SelectState, true, Audio, model->childCount(Audio) - 1);
        NoticeLog notices(*model);

        audio.panel.setModel(model.get());
        QCOMPARE(tracksOf(*model), expected);
        // The filter keeps the notices without "_selectstate" in them, so this says that binding
        // changes nothing in the model but the selection.
        QCOMPARE(notices.take().filter(QRegularExpression("^(?!.*_selectstate)")), QStringList());
        // mid(0, 1) is the part that must be there without any event being handled; for an empty
        // list it is empty too.
        QCOMPARE(audio.reloads, reloads.mid(0, 1));

        // Timers fire in the order in which they are due, however late that is.
        bool delayIsOver = false;
        QTimer::singleShot(400, &audio.panel, [&] { delayIsOver = true; });
        QTRY_VERIFY(delayIsOver);
        QCOMPARE(audio.reloads, reloads);
    }

    void bindingOutOfSightLeavesTheFocusAlone()
    {
        // Declared before the pages, so it outlives the panel, which the stacked widget owns and
        // deletes.
        const auto model = modelWith("+en");
        QStackedWidget pages;
        auto* editor = new QLineEdit;
        auto* panel = new KxAudioSettingWidget(Audio, nullptr, nullptr);
        pages.addWidget(editor);
        pages.addWidget(panel);
        showActive(pages);
        editor->setFocus();
        // The editor's page is the current one, so the panel is hidden when it gets its model and
        // must not pull the focus to its list.
        panel->setModel(model.get());
        QVERIFY(editor->hasFocus());
    }

    // The checks of the whole list decide about "res": "en +fr" has it on both rows, "+en fr" on
    // neither. "del", "loo" and "onc" depend on the current track being a file.
    void controlsFollowTheCurrentTrack_data()
    {
        QTest::addColumn<QString>("tracks");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("no tracks") << "" << -1 << "add";
        QTest::newRow("first stream checked") << "+en fr" << 0 << "add";
        QTest::newRow("first stream unchecked") << "en +fr" << 0 << "add res";
        QTest::newRow("second stream checked") << "en +fr" << 1 << "add res";
        QTest::newRow("second stream unchecked") << "+en fr" << 1 << "add";
        QTest::newRow("file") << "a.mp3" << 0 << "add del loo onc";
        QTest::newRow("checked file") << "+a.mp3" << 0 << "add del loo onc res";
        QTest::newRow("looping file") << "+en a.mp3~" << 1 << "add del loo onc res";
    }

    void controlsFollowTheCurrentTrack()
    {
        QFETCH(QString, tracks);
        QFETCH(int, row);
        QFETCH(QString, enabled);
        // Starts with a looping, checked file, for which all five buttons are enabled, so a state
        // left over from the earlier model would show.
        AudioFixture audio("+old.mp3~");
        audio.bind(tracks);
        audio.list->setCurrentRow(row);
        QCOMPARE(audio.enabledButtons(), enabled);
        // Looking at the end of the string works because the looping track in the table is both
        // the last one and the current row. A new row of data has to keep to that.
        QCOMPARE(audio.button("loopradioButton")->isChecked(), tracks.endsWith('~'));
        QCOMPARE(audio.properties().section('|', 0, 0),
                 row < 0 ? "-" : audio.model->data(AudioKey::CodecName, Audio, row).toString());

        audio.panel.slotSetEnable(false);
        QCOMPARE(audio.enabledButtons(), "");
        QVERIFY(!audio.list->isEnabled());
        // Enabling again must bring back the state that fits the track, not switch on all the
        // buttons: "+en fr" goes from "add" to "" and back to "add".
        audio.panel.slotSetEnable(true);
        QCOMPARE(audio.enabledButtons(), enabled);
    }

    void fixedTracksHideAddAndDelete()
    {
        // Set before the fixture, since the panel is constructed with it.
        KxHostMode::s_appfor = KxHostMode::FixedTracks;
        const AudioFixture audio("+en");
        QVERIFY(audio.button("addTrackBtn")->isHidden());
        QVERIFY(audio.button("delAudioTrackBtn")->isHidden());
    }

    void rowsAndPropertiesSurviveALanguageChange()
    {
        // The name looks like markup, and it is the codec too, so it shows whether the label takes
        // a file's values as plain text.
        AudioFixture audio("+<b>en a.mp3");
        QVERIFY(audio.list->rowWidget(0)->findChild<QLabel*>("effectedit_audio_embeded"));
        QVERIFY(audio.list->rowWidget(1)->findChild<QLabel*>("effectedit_audio_custom"));
        audio.list->item(1)->setToolTip("in the old language");
        audio.panel.retranslateUi();
        QVERIFY(audio.list->item(1)->toolTip().startsWith("Type: <b>Audio File</b>"));
        QCOMPARE(audio.properties(), "<b>en|-|-|-|-");
        QCOMPARE(child<QLabel>(audio.panel, "AcodecLabel")->textFormat(), Qt::PlainText);
    }

    void checkingATrackUnchecksTheOthers()
    {
        // Two tracks start out checked, so the click on fr has to clear both en and de.
        AudioFixture audio("+en fr +de");
        audio.clickBox(1);
        QCOMPARE(audio.tracks(), "en [+fr] de");
        QCOMPARE(audio.checkBoxes(), "-+-");
        QCOMPARE(audio.takeReloads(), QStringList("fr"));

        audio.model->multiTrackSelection = true;
        audio.clickBox(2);
        QCOMPARE(audio.tracks(), "en +fr [+de]");
        // Unchecking fr neither moves the selection from de nor reloads: the log below holds only
        // the entry of the click before.
        audio.clickBox(1);
        QCOMPARE(audio.tracks(), "en fr [+de]");
        QCOMPARE(audio.takeReloads(), QStringList("de"));
    }

    void theKeyboardChecksOneTrackOnly()
    {
        AudioFixture audio("+en fr +de");
        // Several checked tracks are allowed here, yet Space on fr still unchecks de. Return on en
        // only takes away its own check, without a reload.
        audio.model->multiTrackSelection = true;
        audio.press(Qt::Key_Return);
        QCOMPARE(audio.tracks(), "[en] fr +de");
        audio.press(Qt::Key_Down);
        audio.press(Qt::Key_Space);
        QCOMPARE(audio.tracks(), "en [+fr] de");
        QCOMPARE(audio.checkBoxes(), "-+-");
        QCOMPARE(audio.reloads, QStringList("fr"));
    }

    void loopReloadsOnlyWhenItChanges()
    {
        AudioFixture audio("+a.mp3");
        // The track starts without a loop, so the first click changes nothing, the second turns
        // the loop on, the third repeats it and the fourth turns it off: two reloads for four
        // clicks.
        for (const char* name : {"onceradioButton", "loopradioButton", "loopradioButton", "onceradioButton"})
            audio.click(name);
        QCOMPARE(audio.reloads, QStringList({"a.mp3~", "a.mp3"}));
    }

    // The track that moves up into the row is selected, or the one before it when the last was
    // deleted. It is played without being checked. QStringList("") is one reload with nothing to
    // play, while QStringList() is no reload at all.
    void deletingSelectsAndPlaysTheTrackThatIsLeft_data()
    {
        QTest::addColumn<QString>("tracks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("reloads");
        QTest::newRow("middle") << "en +a.mp3 b.mp3 c.mp3"
                                << "en [b.mp3] c.mp3" << QStringList("b.mp3");
        QTest::newRow("first") << "+a.mp3 b.mp3"
                               << "[b.mp3]" << QStringList("b.mp3");
        QTest::newRow("last") << "en +a.mp3"
                              << "[en]" << QStringList("en");
        QTest::newRow("only") << "+a.mp3"
                              << "" << QStringList("");
        QTest::newRow("a stream stays") << "+en a.mp3"
                                        << "[+en] a.mp3" << QStringList();
    }

    void deletingSelectsAndPlaysTheTrackThatIsLeft()
    {
        QFETCH(QString, tracks);
        QFETCH(QString, expected);
        QFETCH(QStringList, reloads);
        AudioFixture audio(tracks);
        // Binding has selected the first checked track, so that is the one the key acts on. In the
        // last row of data this is a stream, which stays.
        audio.press(Qt::Key_Backspace);
        QCOMPARE(audio.tracks(), expected);
        QCOMPARE(audio.list->count(), audio.model->childCount(Audio));
        QCOMPARE(audio.reloads, reloads);
    }

    void restoringChecksOnlyTheFirstStream()
    {
        AudioFixture audio("en +a.mp3~ +b.mp3~");
        audio.click("restoreBtn");
        // Only a.mp3, which was selected, loses its loop; b.mp3 keeps its own. The button is
        // disabled afterwards all the same, as the current track is now en, which does not loop.
        QCOMPARE(audio.tracks(), "[+en] a.mp3 b.mp3~");
        QCOMPARE(audio.checkBoxes(), "+--");
        QCOMPARE(audio.reloads.last(), "en");
        QVERIFY(!audio.button("restoreBtn")->isEnabled());
    }

    void restoringAsksWhereItemsAreMovies()
    {
        KxHostMode::s_appfor = KxHostMode::Movies;
        const QString question = "Are you sure you want to restore the audio settings to defaults?";
        AudioFixture audio("+a.mp3~");
        ExpectedBoxes boxes;
        boxes.message(question, QMessageBox::Cancel).message(question, QMessageBox::Ok);

        audio.click("restoreBtn");
        QCOMPARE(audio.tracks(), "[+a.mp3~]");
        QVERIFY(audio.button("restoreBtn")->isEnabled());
        audio.click("restoreBtn");
        // The file loses its check and its loop, and nothing is checked in its place because there
        // is no stream.
        QCOMPARE(audio.tracks(), "[a.mp3]");
        QCOMPARE(audio.reloads.last(), "a.mp3");
    }

    void addsRealFiles()
    {
        const ScriptedTool tool;
        tool.useRealTool();
        AudioFixture audio("");
        audio.add({clipPath("song.wav"), clipPath("song.mp3"), clipPath("song.flac")});
        QTRY_VERIFY_WITH_TIMEOUT(!audio.isBusy(), 60000);
        // With no track to begin with, the first file gets the check, and the last one is selected
        // when the batch ends.
        QCOMPARE(audio.tracks(), "+song.wav song.mp3 [song.flac]");
        QCOMPARE(audio.reloads.last(), "song.flac");
        QVERIFY(audio.properties().contains(
            QRegularExpression(R"(^flac\|1 Channels\|96,000 Hz\|\d+ kbps\|00:00:02$)")));
        audio.press(Qt::Key_Up);
        QCOMPARE(audio.properties(), "mp3|2 Channels|44,100 Hz|128 kbps|00:00:01");
        audio.press(Qt::Key_Up);
        // The codec has 16 bits per sample, so 8,000 Hz on one channel gives 8,000 * 16 = 128,000
        // bits per second.
        QCOMPARE(audio.properties(), "pcm_s16le|1 Channels|8,000 Hz|128 kbps|00:00:00");
    }

    void keepsTheGoodFilesAndTellsOfTheOthers()
    {
        const ScriptedTool tool;
        tool.useRealTool();
        // A leading dash, a non-ASCII letter, a colon, a space and an apostrophe: the name must
        // reach the tool as one argument and not be taken for an option.
        const QString good = tool.path("-é: it's.mp3");
        const QString video = tool.path("soundless.mkv");
        QVERIFY(QFile::copy(clipPath("song.mp3"), good) && QFile::copy(clipPath("soundless.mkv"), video));
        AudioFixture audio("+en");
        audio.model->multiTrackSelection = true;

        // The second time the good file is a track already, which leaves a batch of one.
        for (const auto& [bad, message] :
             {std::pair(tool.file("text.flac"), kSomeInvalidFiles), std::pair(video, kInvalidFile)}) {
            ExpectedBoxes boxes;
            boxes.files({bad, good}).message(message);
            audio.press(Qt::Key_Insert);
            QTRY_VERIFY_WITH_TIMEOUT(boxes.allAnswered(), 60000);
            QCOMPARE(audio.tracks(), "+en [+-é: it's.mp3]");
            QVERIFY(!audio.isBusy());
        }

        // Neither a file that is a track already nor an earlier failure is worth a word.
        ExpectedBoxes boxes;
        boxes.files({good}).files({clipPath("song.wav")});
        audio.click("addTrackBtn");
        // Checked straight after the click: a file that is a track already must not even start a
        // batch.
        QVERIFY(!audio.isBusy());
        audio.click("addTrackBtn");
        QTRY_VERIFY_WITH_TIMEOUT(!audio.isBusy(), 60000);
    }

    void aFileThatIsNoRegularFileIsRefusedForWhatItIs()
    {
        const ScriptedTool tool;
        tool.useRealTool();
        const RefusedFiles refused;
        AudioFixture audio("");
        for (const RefusedFiles::File& file : refused.specialFiles()) {
            ExpectedBoxes boxes;
            boxes.files({file.path}).message(file.reason);
            audio.click("addTrackBtn");
            QTRY_VERIFY_WITH_TIMEOUT(boxes.allAnswered(), 20000);
            QCOMPARE(audio.tracks(), "");
        }
    }

    void theFileDialogReturnsToTheLastFolder()
    {
        const ScriptedTool tool;
        AudioFixture audio("");
        audio.add({tool.file("a.wav")});
        QTRY_VERIFY(!audio.isBusy());
        QCOMPARE(KxApplication::pref()->value(PrefKey::SoundFolder), QFileInfo(tool.path("a.wav")).path());

        // Changes the stored folder by hand, so the dialog has to open where the preference says
        // and not where it was last.
        KxApplication::pref()->setValue(PrefKey::SoundFolder, QFileInfo(clipPath("song.wav")).path());
        ExpectedBoxes boxes;
        boxes.dialog([](QDialog& dialog) {
            // The cast to a reference throws if another kind of dialog opens.
            const auto& chooser = dynamic_cast<QFileDialog&>(dialog);
            QVERIFY(chooser.directory().exists("song.wav"));
            QCOMPARE(chooser.nameFilters().size(), 16);
            QCOMPARE(chooser.nameFilters().at(2), "Audio Interchange File Format (*.aiff *.aif)");
        });
        audio.click("addTrackBtn");
    }

    void switchingTheEffectOffEndsTheBatchAfterTheCurrentFile()
    {
        const ScriptedTool tool;
        AudioFixture audio("+en");
        audio.add({tool.file("a.wav"), tool.slowFile("b.wav"), tool.file("c.wav")});
        // While the batch runs, a.wav is in the model but the selection there stays on en. The
        // properties already show a.wav.
        QTRY_COMPARE(audio.tracks(), "[+en] a.wav");
        QTRY_VERIFY(tool.hasStartedOn("b.wav"));
        QVERIFY(audio.isBusy());
        QCOMPARE(audio.properties(), "a.wav|-|-|-|-");

        const ExpectedBoxes none;
        // A second request during a batch must not open the file dialog; no box is expected from
        // here on.
        audio.press(Qt::Key_Insert);
        // kTypeItem in place of a row means the effect itself and not a track, so en keeps its
        // check. The file in progress is still added after its release, but c.wav is never begun.
        audio.model->setData(ItemKey::CheckState, false, Audio, kTypeItem);
        tool.release("b.wav");
        QTRY_VERIFY(!audio.isBusy());
        QCOMPARE(audio.tracks(), "+en a.wav [b.wav]");
    }

    void anotherItemGetsNothingOfTheBatch()
    {
        const ScriptedTool tool;
        AudioFixture audio("+en");
        audio.add({tool.slowFile("a.wav"), tool.file("b.wav", ScriptedTool::kHang)});
        // No event is handled meanwhile, so the result for a.wav is on its way when the item changes.
        tool.release("a.wav");
        // This loop has no time limit. It ends only because the next file is started without the
        // event loop of this thread; were that to change, the test would hang here.
        while (!tool.hasStartedOn("b.wav"))
            QThread::yieldCurrentThread();

        // The old model is kept to prove that the waiting result for a.wav reaches neither it nor
        // the new one. The tool still sleeps on b.wav, which must not hold up c.wav.
        const auto previous = audio.bind("+fr");
        QVERIFY(!audio.isBusy());
        audio.add({tool.file("c.wav")});
        const ExpectedBoxes none;
        QTRY_VERIFY(!audio.isBusy());
        QCOMPARE(audio.tracks(), "+fr [c.wav]");
        QCOMPARE(tracksOf(*previous), "[+en]");
    }

    void theItemMayChangeWhileADialogIsOpen()
    {
        const ScriptedTool tool;
        AudioFixture audio("+en");
        ExpectedBoxes boxes;
        // The text is no XML, so the file fails and a message follows the file dialog. The item
        // changes while that message is open, and the old model is destroyed at once because the
        // result of bind() is dropped.
        boxes.files({tool.file("rubbish.wav", "echo rubbish >&2")}).dialog([&](QDialog&) {
            audio.bind("+fr");
        });
        audio.click("addTrackBtn");
        QTRY_VERIFY(boxes.allAnswered());

        // Now the item changes in the file dialog itself, before a file is accepted. The choice
        // was meant for the item that is gone, so no batch starts and +de gets no track.
        boxes.dialog([&](QDialog& dialog) {
            audio.bind("+de");
            child<QLineEdit>(dialog, "fileNameEdit")->setText(tool.file("a.wav"));
            dialog.done(QDialog::Accepted);
        });
        audio.click("addTrackBtn");
        QVERIFY(!audio.isBusy());
        QCOMPARE(audio.tracks(), "[+de]");
    }

    void thePanelMayBeDestroyedDuringABatch()
    {
        // Outlives the fixture in the inner block, so the script and its marker files are still
        // there after the panel is gone.
        const ScriptedTool tool;
        {
            const AudioFixture audio("+en");
            audio.add({tool.file("a.wav", ScriptedTool::kHang), tool.file("b.wav")});
            QTRY_VERIFY(tool.hasStartedOn("a.wav"));
        }
        // Delivers what the batch may have left in the event queue, which must neither touch the
        // destroyed panel nor start b.wav.
        QCoreApplication::processEvents();
        QVERIFY(!tool.hasStartedOn("b.wav"));
    }

    void withoutAModelNothingIsListedOrAdded()
    {
        AudioFixture audio("+a.mp3");
        // The fixture keeps its model, so tracks() can still show that the keys left it alone. Its
        // only track is a checked file, which Backspace would delete and Space uncheck if the
        // panel still used it.
        audio.panel.setModel(nullptr);
        QCOMPARE(audio.list->count(), 0);
        QCOMPARE(audio.properties(), "-|-|-|-|-");
        const ExpectedBoxes none;
        for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Backspace, Qt::Key_Space})
            audio.press(key);
        QCOMPARE(audio.tracks(), "[+a.mp3]");
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its meta-object code has to be included
// after it; the name of that include follows the name of the file.
KX_TEST_MAIN(AudioPanelTest)
#include "tst_audiopanel.moc"
