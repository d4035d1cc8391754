/*
 * Checks the values that subtitle tracks start with, how the panel restores them, and how a style
 * is converted when it is applied to a video of another size. The videos are made up from a
 * MediaInfo, so no file is read. Edits go into the copy from copyForEditing(), and
 * applySomePropertytoOther() carries them to the other items, whose own models are then compared.
 */
#include "app/itemlist.h"
#include "panels/tracks/kxsubtitlesettingwidget.h"
#include "support/kxtest.h"
#include "task/converttaskproductinfo.h"

#include <QMenu>

using namespace SubtitleKey;
using EffectType::Subtitle;

namespace {

// Two subtitle streams: number 2 has no title and an undetermined language, number 5 has both. The
// numbers differ from the rows 0 and 1, so a mix-up of the two would show.
VideoFile videoWithSubtitles(const QSize& size, double aspectRatio = 16.0 / 9)
{
    StreamInfo plain;
    plain.kind = StreamInfo::Kind::Subtitle;
    plain.index = 2;
    plain.language = "und";
    StreamInfo named = plain;
    named.index = 5;
    named.title = "Comments";
    named.language = "fre";
    MediaInfo media;
    media.videoSize = size;
    media.displayAspectRatio = aspectRatio;
    media.streams = {plain, named};
    return {"/videos/a.mkv", media};
}

} // namespace

class SubtitleTracksTest : public KxTest
{
    Q_OBJECT

private slots:
    void streamsStartAtTheirDefaultsAndReturnToThem_data()
    {
        QTest::addColumn<bool>("disc");
        QTest::newRow("file line") << false;
        QTest::newRow("disc line") << true;
    }
    void streamsStartAtTheirDefaultsAndReturnToThem()
    {
        QFETCH(bool, disc);
        // Set before the items are made, so that their defaults are worked out under this line.
        if (disc)
            ConvertTaskProductInfo::instance()->setLine(ConvertTaskProductInfo::Line::DiscRipping);
        ItemList items({videoWithSubtitles({720, 576})});
        const auto model = items.copyForEditing(items.at(0));
        KxSubtitleSettingWidget panel(Subtitle, nullptr, nullptr);
        panel.setSourceInfo(sourceInfoOf(items.at(0)));
        panel.setModel(model.get());
        const QVariantMap original = model->getDataItem(Subtitle, 0)->values();

        QCOMPARE(original[DisplayName], "Subtitle 1");
        // The middle of the picture as displayed, not as stored: 576 lines at 16:9 are 1024 wide,
        // and half of that is 512.
        QCOMPARE(original[HPosition], 512);
        QCOMPARE(model->data(DisplayName, Subtitle, 1), "Comments (fre)");
        QCOMPARE(model->data(StreamIndex, Subtitle, 1), 5);
        QVERIFY(panel.currentIsDefault(0));

        model->setData(VPosition, 100, Subtitle, 0);
        QVERIFY(!panel.currentIsDefault(0));
        child<QPushButton>(panel, "restoreBtn")->menu()->actions().first()->trigger();
        // The whole map is compared, so restoring must also undo whatever was changed along with
        // the position.
        QCOMPARE(model->getDataItem(Subtitle, 0)->values(), original);
    }

    void anAppliedStyleSuitsTheOtherPicture()
    {
        ItemList items({videoWithSubtitles({640, 360}), videoWithSubtitles({1920, 1080})});
        const auto model = items.copyForEditing(items.at(0));
        model->replaceData(Subtitle, 0, {{VPosition, 100}, {LineMargin, 4}, {FontColor, QColor(Qt::red)}});

        model->applySomePropertytoOther(Subtitle, 0, KxEffectModel::AllItems);

        const KxEffectItemData& track = *items.at(1).data()->effectData()->getDataItem(Subtitle, 1);
        // The picture is three times as large, so 100 becomes 300 and 4 becomes 12. HPosition is
        // the middle of 1920. The stream index remains that of the track itself, and so does its
        // unchecked state below.
        const QVariantMap expected{{VPosition, 300},
                                   {LineMargin, 12},
                                   {FontColor, QColor(Qt::red)},
                                   {FontSize, 37},
                                   {HPosition, 960},
                                   {Height, 1080},
                                   {StreamIndex, 5},
                                   {PositionEditedByUser, true},
                                   {FontSizeEditedByUser, false}};
        for (const auto& [key, value] : expected.asKeyValueRange())
            QCOMPARE(track.data(key), value);
        QVERIFY(!track.isChecked());
    }

    void aPlaceOfItsOwnKeepsToTheSidesOfAPictureOfAnotherShape()
    {
        ItemList items({videoWithSubtitles({1280, 720}), videoWithSubtitles({640, 480}, 4.0 / 3)});
        const auto model = items.copyForEditing(items.at(0));
        model->replaceData(Subtitle, 0, {{HPosition, 400}, {VPosition, 100}});

        model->applySomePropertytoOther(Subtitle, 0, KxEffectModel::AllItems);

        // Half as wide, two thirds as high.
        const KxEffectItemData& track = *items.at(1).data()->effectData()->getDataItem(Subtitle, 0);
        // Each direction has its own factor: 400 * 640 / 1280 is 200, and 100 * 480 / 720 is 66.7,
        // rounded to 67.
        QCOMPARE(track.data(HPosition), 200);
        QCOMPARE(track.data(VPosition), 67);
        QCOMPARE(track.data(PositionEditedByUser), true);
    }
};

KX_TEST_MAIN(SubtitleTracksTest)
#include "tst_subtitletracks.moc"
