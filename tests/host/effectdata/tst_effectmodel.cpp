#include "effectdata/sourceinfo.h"
#include "support/kxtest.h"
#include "support/testmodel.h"

#include <QSignalSpy>

using namespace EffectType;

namespace {

/// The video effects in order, with a "+" on those that are switched on.
QString effectRows(const KxEffectModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.childCount(Effect); ++row) {
        const KxEffectItemData* item = model.getDataItem(Effect, row);
        rows << QString(item->isChecked() ? "+" : "") + item->internalData()->name;
    }
    return rows.join(' ');
}

} // namespace

class EffectModelTest : public KxTest
{
    Q_OBJECT

private slots:
    void announcesOnlyChangesOfMeaning_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        QTest::addColumn<bool>("announced");

        const auto row = [](const char* name, const QVariant& before, const QVariant& after, bool announced,
                            const QString& key = "key") {
            QTest::newRow(name) << key << before << after << announced;
        };
        row("another number", 1, 2, true);
        row("0 and false", 0, false, false);
        row("whole double", 2, 2.0, false);
        row("a word is not 0", kSourceValue, 0, true);
        row("texts are not numbers", "1", "1.0", true);
        row("first value", {}, 5, true);
        row("colour by name", QColor(Qt::white), "#ffffff", false);
        row("same family", QFont("Tahoma"), QFont("Tahoma", 30), false);
        row("other family", QFont("Tahoma"), QFont("Serif"), true);
        row("true is checked", int(Qt::Checked), true, false, ItemKey::CheckState);
    }
    void announcesOnlyChangesOfMeaning()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        const auto model = makeModel();
        model->setData(key, before, Crop, kTypeItem);
        NoticeLog notices(*model);

        model->setData(key, after, Crop, kTypeItem);
        QTEST(!notices.take().isEmpty(), "announced");
    }

    void storesWhileBlocked()
    {
        const auto model = makeModel();
        const QSignalBlocker blocker(*model);
        model->setData(CropKey::Left, 7, Crop, kTypeItem);
        QCOMPARE(model->data(CropKey::Left, Crop, kTypeItem), 7);
    }

    void announcesRowOperations()
    {
        const auto model = makeModel();
        NoticeLog notices(*model);
        model->addDataItem(Watermark, {{WatermarkKey::Text, "b"}});
        model->addDataItem(Watermark, {{WatermarkKey::Text, "c"}});
        model->insertDataItem(Watermark, {{WatermarkKey::Text, "a"}, {ItemKey::CheckState, true}}, 0);
        QVERIFY(model->changeDataItemPos(Watermark, 2, 0));
        model->delDataItem(Watermark, 0);

        QCOMPARE(notices.take(),
                 QStringList({"Watermark[0] item_add=0", "Watermark[1] item_add=1", "Watermark[0] item_add=0",
                              "Watermark[2] item_move=2", "Watermark[0] item_delete=0"}));
        QCOMPARE(model->getItemIndexByKeyValue(Watermark, WatermarkKey::Text, "a"), 1);
        QCOMPARE(model->getDataItem(Watermark, 1)->childNumber(), 1);
        QCOMPARE(model->data(ItemKey::CheckState, Watermark, 1), int(Qt::Checked));
        QCOMPARE(model->data(WatermarkKey::HPosition, Watermark, 1), 30);
        QVERIFY(!model->haveSameItem(Watermark, WatermarkKey::Text, "b"));
        QCOMPARE(model->getItemIndexByKeyValue(Watermark, ItemKey::CheckState, true), 1);
    }

    void ignoresItemsThatDoNotExist()
    {
        const auto model = makeModel();
        NoticeLog notices(*model);
        model->setData("key", 1, Watermark, 0);
        model->setData("key", 1, "Unknown", kTypeItem);
        model->insertDataItem(Watermark, {}, 1);
        model->delDataItem(Effect, kTypeItem);
        model->replaceData(Audio, 3, {});
        QVERIFY(!model->changeDataItemPos(Effect, 6, 0));
        QCOMPARE(notices.take(), QStringList());
    }

    void replacingRestoresTheTableAndKeepsTheRest()
    {
        const auto model = makeModel();
        model->addDataItem(Subtitle, {{SubtitleKey::Url, "a.srt"}, {ItemKey::CheckState, true}});
        model->setOwnDefaults(Subtitle, 0, {{SubtitleKey::VPosition, 547}});
        model->setData(SubtitleKey::VPosition, 10, Subtitle, 0);
        model->setData(SubtitleKey::Transparency, 50, Subtitle, 0);
        NoticeLog notices(*model);

        model->replaceData(Subtitle, 0, {{SubtitleKey::FontSize, 40}});
        QCOMPARE(notices.take(), {"Subtitle[0] reset=2"});
        QCOMPARE(model->data(SubtitleKey::Transparency, Subtitle, 0), 0);
        QCOMPARE(model->data(SubtitleKey::VPosition, Subtitle, 0), 547);
        QCOMPARE(model->data(SubtitleKey::FontSize, Subtitle, 0), 40);
        QCOMPARE(model->data(SubtitleKey::Url, Subtitle, 0), "a.srt");
    }

    void savedDefaultsComeBeforeTheFactoryOnes()
    {
        const auto model = makeModel();
        model->addDataItem(Watermark,
                           {{WatermarkKey::Text, "mine"}, {WatermarkKey::FontColor, QColor(Qt::red)}});
        QVERIFY(!model->SingleDataIsDefault(Watermark, WatermarkKey::FontColor, 0));

        model->saveAsCustomDefault(Watermark, 0);
        model->addDataItem(Watermark, {});
        QVERIFY(model->SingleDataIsDefault(Watermark, WatermarkKey::FontColor, 0));
        QCOMPARE(model->data(WatermarkKey::FontColor, Watermark, 1), QColor(Qt::red));
        QVERIFY(!KxEffectModel::customDefaultVal(WatermarkKey::Text, Watermark).isValid());
        QCOMPARE(KxEffectModel::defaultValue(WatermarkKey::FontColor, Watermark), QColor(Qt::white));

        model->removeCustomDefault(Watermark);
        QVERIFY(!model->hasCustomDefault(Watermark));
        QVERIFY(!model->SingleDataIsDefault(Watermark, WatermarkKey::FontColor, 1));
    }

    void videoEffectsSaveAndRestoreTheirOrderAndStates()
    {
        const auto model = makeModel();
        const QString factory = "Gray Sepia Negative Blur Sharpen Noise";
        QCOMPARE(effectRows(*model), factory);
        model->setData(EffectKey::Has3D, true, Effect, kTypeItem);
        model->setData(ItemKey::CheckState, false, Effect, kTypeItem);
        QVERIFY(model->dataIsDefault(Effect));

        model->changeDataItemPos(Effect, 0, 3);
        QVERIFY(!model->dataIsDefault(Effect));
        model->setData(ItemKey::CheckState, true, Effect, 0);
        model->saveAsCustomDefault(Effect, kTypeItem);
        QVERIFY(model->dataIsDefault(Effect));
        QCOMPARE(effectRows(*makeModel()), "+Blur Gray Sepia Negative Sharpen Noise");

        model->removeCustomDefault(Effect);
        model->resetDataItem(Effect, kTypeItem);
        QCOMPARE(effectRows(*model), factory);
        QVERIFY(!model->isChecked(Effect, kTypeItem));
        QCOMPARE(model->data(EffectKey::Has3D, Effect, kTypeItem), true);
    }

    void copiedSettingsLeaveWhatDescribesTheItem()
    {
        const auto source = makeModel();
        source->setData(ItemKey::CheckState, true, Effect, 1);
        source->setData(EffectKey::Script3D, "source.avs", Effect, kTypeItem);
        const auto other = makeModel();
        other->setData(EffectKey::Script3D, "other.avs", Effect, kTypeItem);

        other->copySettings(*source, Effect);
        QCOMPARE(effectRows(*other), effectRows(*source));
        QCOMPARE(other->data(EffectKey::Script3D, Effect, kTypeItem), "other.avs");
        QCOMPARE(source->clone()->data(EffectKey::Script3D, Effect, kTypeItem), "source.avs");
    }

    void alwaysAnnouncesTheCurrentType()
    {
        const auto model = makeModel();
        model->setCurrentItem(Crop);
        const QSignalSpy spy(model.get(), &KxEffectModel::currentItemChanged);
        model->setCurrentItem(Crop);
        QCOMPARE(spy.size(), 1);
    }

    void correctsTheSizeToTheAspectRatio()
    {
        QCOMPARE(displaySize({720, 576}, 16.0 / 9), QSize(1024, 576));
        QCOMPARE(displaySize({720, 577}, 16.0 / 9), QSize(1024, 577));
        QCOMPARE(displaySize({720, 480}, 4.0 / 3), QSize(720, 540));
        QCOMPARE(displaySize({1920, 1080}, 1.7778), QSize(1920, 1080));
        QCOMPARE(displaySize({720, 576}, 0), QSize(720, 576));
        QCOMPARE(displaySize({0, 576}, 16.0 / 9), QSize(1024, 576));
        QCOMPARE(displaySize(QVariantMap{{SourceKey::AspectRatio, 1.5}}), QSize(0, 0));
    }
};

KX_TEST_MAIN(EffectModelTest)
#include "tst_effectmodel.moc"
