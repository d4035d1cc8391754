/*
 * Tests that the editor's preview plays the sound chosen on the audio panel. PreviewFixture opens
 * a clip in the edit dialog through EffectTool, and the tests press its buttons by name. toneAt
 * then measures the pitch of the sound that the player holds, and frameShown reads the frame
 * number out of the picture. Changes of sound are awaited with QTRY macros, because they may
 * arrive after the click has returned.
 */
#include "app/effecttool.h"
#include "foundation/kxpaths.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "framework/widgets/kxeffectlistwidget.h"
#include "panels/tracks/kxaudiosettingwidget.h"
#include "preview/kxeffecteditplayer.h"
#include "support/expectedboxes.h"
#include "support/kxtest.h"
#include "support/testclips.h"

#include <QCheckBox>

using namespace std::chrono_literals;
using EffectType::Audio;

namespace {

// To 100 Hz: the two streams of counter.mp4, and song.wav, which lasts half a second.
constexpr int kFirstTone = 400;
constexpr int kSecondTone = 900;
constexpr int kSongTone = 1000;
// toneAt gives this too when the player has no sound source or it cannot be opened.
constexpr int kSilence = 0;

struct PreviewFixture
{
    explicit PreviewFixture(const char* clip = "counter.mp4")
        : items({probeVideo(clipPath(clip), nullptr).value()})
    {}

    KxmTaskItemData& stored() const { return *items.at(0).data(); }
    KxEffectEditDialog& dialog() const { return *child<KxEffectEditDialog>(window); }
    KxEffectEditPlayer& player() const { return *child<KxEffectEditPlayer>(window); }
    KxAudioSettingWidget& panel() const { return *child<KxAudioSettingWidget>(window); }
    KxEffectListWidget& list() const { return *child<KxEffectListWidget>(panel()); }
    void click(const char* name) const { child<QAbstractButton>(window, name)->click(); }

    void open() const { tool->open(items.at(0)); }
    void openPanel() const
    {
        open();
        dialog().selectCurrentItem(Audio);
    }

    void addSong() const
    {
        ExpectedBoxes boxes;
        boxes.files({clipPath("song.wav")});
        click("addTrackBtn");
    }

    /// Decodes the sound that the player has for that time of the picture.
    int toneAt(std::chrono::milliseconds time) const
    {
        // A separate reader decodes the sound, so the result does not depend on the player's
        // position or on whether it is playing.
        const std::optional<SoundSource> source = player().sound();
        const auto sound = source ? SoundReader::open(*source) : nullptr;
        if (!sound)
            return kSilence;
        sound->seek(time);
        return nextPitch(*sound);
    }

    int frameShown() const
    {
        KxGlVideoPlayer& surface = *player().editablePlayer();
        return surface.frame() ? counterFrame(surface.grab(surface.frameRect()).toImage()) : -1;
    }

    // The order matters: tool is made from items and window, and destruction runs the other way,
    // so window goes before the items.
    ItemList items;
    QWidget window;
    EffectTool* tool = new EffectTool(items, &window);
};

} // namespace

class AudioPreviewTest : public KxTest
{
    Q_OBJECT

private slots:
    void theSourcesStreamsAreListedWithTheirProperties()
    {
        const PreviewFixture host("twotones.mkv");
        host.openPanel();
        QCOMPARE(host.list().count(), 2);
        // The bit rate is 44,100 samples x 16 bits x 1 channel = 705,600 bits per second, shown as
        // 705 kbps.
        QCOMPARE(host.list().item(0)->toolTip().remove(QRegularExpression("</?b>")),
                 "Type: Embedded Audio<hr>Audio Codec: pcm_s16le<br>Channels: 1 Channels<br>"
                 "Sample Rate: 44,100 Hz<br>Bit Rate: 705 kbps<br>Duration: 00:00:02");
        QVERIFY(!child(host.window, "buttonApply")->isEnabled());
    }

    void anotherTrackChangesTheToneAndNothingElse()
    {
        const PreviewFixture host;
        host.openPanel();
        host.player().setPos(500);
        QTRY_COMPARE(host.frameShown(), 15);
        QCOMPARE(host.toneAt(500ms), kFirstTone);

        KxEffectModel& model = *host.panel().model();
        model.setData(ColorKey::Brightness, 20, EffectType::Color, kTypeItem);
        // Brightening the picture raises the number that counterFrame reads. Finding the same
        // raised number after the change of track shows that neither the frame nor the color edit
        // was lost.
        const int brightened = host.frameShown();
        QVERIFY(brightened > 15);

        host.list().setCurrentRow(1);
        QTRY_COMPARE(host.toneAt(500ms), kSecondTone);
        QCOMPARE(host.player().posPoint(), 500);
        QVERIFY(!host.player().isPlaying());
        QCOMPARE(host.frameShown(), brightened);

        host.player().play();
        host.list().setCurrentRow(0);
        QVERIFY(host.player().isPlaying());
        QTRY_COMPARE(host.toneAt(500ms), kFirstTone);
    }

    void anAddedFileSoundsOnceOrAgainAndAgain()
    {
        const PreviewFixture host("soundless.mkv");
        host.openPanel();
        host.addSong();
        QTRY_COMPARE_WITH_TIMEOUT(host.toneAt(100ms), kSongTone, 60000);
        // The song ends at 500 ms, so 100 ms lies within it and 700 ms after it. Looped, 700 ms
        // falls 200 ms into the second round.
        QCOMPARE(host.toneAt(700ms), kSilence);

        host.click("loopradioButton");
        QTRY_COMPARE(host.toneAt(700ms), kSongTone);
        host.click("delAudioTrackBtn");
        QTRY_COMPARE(host.toneAt(100ms), kSilence);
        QVERIFY(host.player().isOpened());
    }

    void theStoredChoiceIsHeardFromTheStart()
    {
        const PreviewFixture host;
        host.openPanel();
        child<QCheckBox>(*host.list().rowWidget(1))->click();
        // Row 0 of the list is stored as index 1 and row 1 as index 2. The stored index changes
        // with Apply, not with the click.
        QCOMPARE(host.stored().audioIndex(), 1);
        host.click("buttonApply");
        QCOMPARE(host.stored().audioIndex(), 2);
        QVERIFY(host.tool->close());

        host.open();
        // The comparison below does not wait, so the sound must be there first.
        QTRY_VERIFY(host.player().sound());
        QCOMPARE(host.toneAt(500ms), kSecondTone);

        delete &host.dialog();
        QCOMPARE(QDir(Kx::tempPath()).entryList(QDir::Files), QStringList());
    }

    void theAudioIndexNamesAStreamOfTheSourceOnly()
    {
        PreviewFixture host;
        const auto edited = host.items.copyForEditing(host.items.at(0));
        edited->setData(ItemKey::CheckState, false, Audio, 0);
        edited->addDataItem(Audio, {{AudioKey::IsFile, true}, {ItemKey::CheckState, true}});
        host.items.store(host.items.at(0), *edited);
        // The checked item is an added file, which is no stream of the source, hence -1.
        QCOMPARE(host.stored().audioIndex(), -1);

        edited->setData(ItemKey::CheckState, true, Audio, 1);
        // The second stream is checked but the Audio type as a whole is not, so the first stream,
        // index 1, is expected.
        edited->setData(ItemKey::CheckState, false, Audio, kTypeItem);
        host.items.store(host.items.at(0), *edited);
        QCOMPARE(host.stored().audioIndex(), 1);
    }

    void aDialogThatMovesOnAsksOnlyForTheNewItemsSound()
    {
        const PreviewFixture host;
        const QVariantMap info = sourceInfoOf(host.items.at(0));
        KxEffectEditDialog dialog(nullptr, true, nullptr);
        dialog.UpdateEffectEdit(info, host.stored().effectData()->clone().release());
        dialog.selectCurrentItem(Audio);

        QList<int> streamsAskedFor;
        // Connected after the first item was loaded, so requests made during that call are not
        // counted.
        connect(&dialog, &KxEffectEditDialog::resetPalyerForAudioEffect, [&](const KxEffectModel* data) {
            streamsAskedFor << data->curPlayData().value(AudioKey::TrackId).toInt();
        });
        auto next = host.stored().effectData()->clone();
        next->setData(ItemKey::CheckState, false, Audio, 0);
        next->setData(ItemKey::CheckState, true, Audio, 1);
        dialog.UpdateEffectEdit(info, next.release());
        // The wait ends once stream 2 has been asked for; comparing the whole list then rules out
        // an earlier request for stream 1 or a repeated one.
        QTRY_VERIFY(streamsAskedFor.contains(2));
        QCOMPARE(streamsAskedFor, QList{2});
    }
};

KX_TEST_MAIN(AudioPreviewTest, "kxminfo")
#include "tst_audiopreview.moc"
