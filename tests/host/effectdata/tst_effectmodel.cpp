/*
 * Checks how KxEffectModel stores values per type and row, which changes it announces, and how
 * saved defaults and the picture size shape new items; displaySize is tested beside it. Values go
 * in through setData or addDataItem, and NoticeLog collects the resulting notices as text.
 * saveAsCustomDefault writes to the application's preferences, which models made later read, so
 * many tests save with one model and look at another. Rows are addressed by index, the type's own
 * values by kTypeItem.
 */
#include "effectdata/sourceinfo.h"
#include "foundation/kxapplication.h"
#include "support/kxtest.h"
#include "support/testmodel.h"

#include <QSignalSpy>

using namespace EffectType;

namespace {

/// The video effects in order, with a "+" on those that are switched on.
QString effectRows(const KxEffectModel& model)
{
    // Gives for example "+Blur Gray Sepia", so one comparison covers both the order and the check
    // states.
    QStringList rows;
    for (int row = 0; row < model.childCount(Effect); ++row) {
        const KxEffectItemData* item = model.getDataItem(Effect, row);
        rows << QString(item->isChecked() ? "+" : "") + item->internalData()->name;
    }
    return rows.join(' ');
}

// Some cases below spell out numbers that belong to this size, such as 1256 + 24 = 1280 and 696 +
// 24 = 720, and must change with it.
constexpr QSize kPicture(1280, 720);

/// Saves values as the defaults of a type, as a damaged preferences file may hold them. For the type's
/// rows, index 0.
void saveDefaults(const QString& type, int index, const QVariantMap& values)
{
    const auto model = makeModel();
    // The type's own item exists from the start, but a row has to be added before setData can
    // reach it.
    if (index != kTypeItem)
        model->addDataItem(type, {});
    // Relies on setData taking values that do not fit, since these have to get into the
    // preferences for the tests of dropped defaults.
    for (const auto& [key, value] : values.asKeyValueRange())
        model->setData(key, value, type, index);
    model->saveAsCustomDefault(type, index);
}

/// A new item of a video that the host has probed, or a new row of it.
std::unique_ptr<KxEffectModel> newItem(const QString& type, int index, const QSize& picture = kPicture)
{
    auto model = makeModel();
    // Set before the row is added, so the row's saved defaults can be held against the frame at
    // once. The type's own values are already loaded by then and are checked again when the size
    // arrives.
    model->setPictureSize(picture);
    if (index != kTypeItem)
        model->addDataItem(type, {});
    return model;
}

QVariant storedPreference(const QString& type)
{
    return KxApplication::pref()->value("custom_defaults/" + type);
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
        // Numbers, switches and whole doubles are compared by value, so 0 equals false and 2
        // equals 2.0. A mere change of the variant's type must not be announced.
        row("0 and false", 0, false, false);
        row("whole double", 2, 2.0, false);
        // Converting a word to a number also yields 0 in Qt, so a comparison by conversion alone
        // would miss this change.
        row("a word is not 0", kSourceValue, 0, true);
        // Two texts are compared as written, although both would give the number 1.
        row("texts are not numbers", "1", "1.0", true);
        row("first value", {}, 5, true);
        row("colour by name", QColor(Qt::white), "#ffffff", false);
        // Only the family counts for a font; the size of 30 makes no difference.
        row("same family", QFont("Tahoma"), QFont("Tahoma", 30), false);
        row("other family", QFont("Tahoma"), QFont("Serif"), true);
        // Qt::Checked is 2 and true converts to 1, so this key needs its own rule to treat them as
        // equal.
        row("true is checked", int(Qt::Checked), true, false, ItemKey::CheckState);
    }
    void announcesOnlyChangesOfMeaning()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        const auto model = makeModel();
        // Written before the log starts, so that only the second write can show up in it.
        model->setData(key, before, Crop, kTypeItem);
        NoticeLog notices(*model);

        model->setData(key, after, Crop, kTypeItem);
        QTEST(!notices.take().isEmpty(), "announced");
    }

    void storesWhileBlocked()
    {
        const auto model = makeModel();
        // Blocking silences the signals only; the value must still arrive in the model.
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
        // The target comes first and the source second: row 0 moves to row 2, turning a, b, c into
        // b, c, a. Deleting row 0 then removes b and leaves c, a, which is why a is found at 1
        // below.
        QVERIFY(model->changeDataItemPos(Watermark, 2, 0));
        model->delDataItem(Watermark, 0);

        QCOMPARE(notices.take(),
                 QStringList({"Watermark[0] item_add=0", "Watermark[1] item_add=1", "Watermark[0] item_add=0",
                              "Watermark[2] item_move=2", "Watermark[0] item_delete=0"}));
        QCOMPARE(model->getItemIndexByKeyValue(Watermark, WatermarkKey::Text, "a"), 1);
        // The row's own idea of its position has to follow moves and deletions.
        QCOMPARE(model->getDataItem(Watermark, 1)->childNumber(), 1);
        // The item was inserted with true, but the state is kept as a Qt::CheckState number. The
        // search by true further down must still find it.
        QCOMPARE(model->data(ItemKey::CheckState, Watermark, 1), int(Qt::Checked));
        // No position was given on insertion, so this comes from the type's table of defaults.
        QCOMPARE(model->data(WatermarkKey::HPosition, Watermark, 1), 30);
        QVERIFY(!model->haveSameItem(Watermark, WatermarkKey::Text, "b"));
        QCOMPARE(model->getItemIndexByKeyValue(Watermark, ItemKey::CheckState, true), 1);
    }

    void ignoresItemsThatDoNotExist()
    {
        const auto model = makeModel();
        NoticeLog notices(*model);
        // A fresh model has no watermark rows, so row 0 does not exist yet and inserting at 1
        // would leave a gap.
        model->setData("key", 1, Watermark, 0);
        model->setData("key", 1, "Unknown", kTypeItem);
        model->insertDataItem(Watermark, {}, 1);
        model->delDataItem(Effect, kTypeItem);
        model->replaceData(Audio, 3, {});
        // The six effects occupy rows 0 to 5, so 6 is no valid target.
        QVERIFY(!model->changeDataItemPos(Effect, 6, 0));
        QCOMPARE(notices.take(), QStringList());
    }

    void replacingRestoresTheTableAndKeepsTheRest()
    {
        const auto model = makeModel();
        model->addDataItem(Subtitle, {{SubtitleKey::Url, "a.srt"}, {ItemKey::CheckState, true}});
        // A default of this one row, which takes precedence over the table when the row is reset.
        model->setOwnDefaults(Subtitle, 0, {{SubtitleKey::VPosition, 547}});
        model->setData(SubtitleKey::VPosition, 10, Subtitle, 0);
        model->setData(SubtitleKey::Transparency, 50, Subtitle, 0);
        NoticeLog notices(*model);

        model->replaceData(Subtitle, 0, {{SubtitleKey::FontSize, 40}});
        // The whole replacement gives one reset notice, not one for each value that changes.
        QCOMPARE(notices.take(), {"Subtitle[0] reset=2"});
        // Four sources meet here: transparency falls back to the table, the position to the row's
        // own default instead of the edited 10, the font size comes from the call, and the address
        // stays because it identifies the row.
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
        // Red is compared with the factory white here. Once red is saved, the same value counts as
        // the default, and a new row starts with it.
        QVERIFY(!model->SingleDataIsDefault(Watermark, WatermarkKey::FontColor, 0));

        model->saveAsCustomDefault(Watermark, 0);
        model->addDataItem(Watermark, {});
        QVERIFY(model->SingleDataIsDefault(Watermark, WatermarkKey::FontColor, 0));
        QCOMPARE(model->data(WatermarkKey::FontColor, Watermark, 1), QColor(Qt::red));
        // The text belongs to the one watermark, so saving leaves it out although the row had one.
        QVERIFY(!KxEffectModel::customDefaultVal(WatermarkKey::Text, Watermark).isValid());
        // defaultValue keeps giving the factory value, whatever has been saved.
        QCOMPARE(KxEffectModel::defaultValue(WatermarkKey::FontColor, Watermark), QColor(Qt::white));

        model->removeCustomDefault(Watermark);
        QVERIFY(!model->hasCustomDefault(Watermark));
        // Without the saved default the row keeps its red, which is judged against white again.
        QVERIFY(!model->SingleDataIsDefault(Watermark, WatermarkKey::FontColor, 1));
    }

    void savedDefaultsThatDoNotFitTheirTableAreDropped_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("saved");

        const auto row = [](const char* name, const char* type, int index, const char* key,
                            const QVariant& saved) { QTest::newRow(name) << type << index << key << saved; };
        row("above the maximum", Color, kTypeItem, ColorKey::Brightness, 99999);
        // One step below the minimum; -50 itself is among the values that are kept.
        row("below the minimum", Color, kTypeItem, ColorKey::Contrast, -51);
        row("a list for a number", Color, kTypeItem, ColorKey::Saturation, QVariantList{10, 20});
        // As a number 10 would be in range, so this is dropped for its type alone.
        row("a text for a number", Color, kTypeItem, ColorKey::Saturation, "10");
        row("a fraction for a whole number", Color, kTypeItem, ColorKey::Saturation, 10.5);
        row("a text not offered", Crop, kTypeItem, CropKey::AspectRatio, "5:4");
        row("a number for a text", Crop, kTypeItem, CropKey::AspectRatio, 999);
        row("a word for a size", Crop, kTypeItem, CropKey::Width, "wide");
        row("a number for a switch", Crop, kTypeItem, CropKey::KeepAspectRatio, 7);
        row("left of the frame", Crop, kTypeItem, CropKey::Left, -500);
        row("above the frame", Crop, kTypeItem, CropKey::Top, -1);
        row("wider than the frame", Crop, kTypeItem, CropKey::Width, kPicture.width() + 2);
        // The smallest area that the kept cases use is 24 by 24.
        row("below the smallest area", Crop, kTypeItem, CropKey::Height, 4);
        // One below the bottom edge; a position equal to the height, 720, is still kept.
        row("below the frame", Watermark, 0, WatermarkKey::VPosition, kPicture.height() + 1);
        row("a size above the largest", Watermark, 0, WatermarkKey::FontSize, 99999);
        row("a colour that is none", Watermark, 0, WatermarkKey::FontColor, QColor());
        // Announcing treats a colour and its text as equal, but a saved colour has to be a real
        // QColor.
        row("a name for a colour", Watermark, 0, WatermarkKey::FontColor, "red");
        row("a text for a font", Subtitle, 0, SubtitleKey::FontName, "Serif");
        row("a style not offered", Subtitle, 0, SubtitleKey::FontStyle, "Wavy");
    }
    void savedDefaultsThatDoNotFitTheirTableAreDropped()
    {
        QFETCH(QString, type);
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QVariant, saved);
        saveDefaults(type, index, {{key, saved}});
        // Read before the new item is made, so the last comparison can show that dropping a value
        // leaves the preferences as they were.
        const QVariant preference = storedPreference(type);

        const auto model = newItem(type, index);
        const QVariant factory = KxEffectModel::defaultValue(key, type);
        QCOMPARE(model->data(key, type, index), factory);
        // The dropped value must not linger as the yardstick either: the factory value in use has
        // to count as the default.
        QVERIFY(model->SingleDataIsDefault(type, key, index));
        QVERIFY(logText().contains(QString("%1 %2").arg(type, key)));
        QCOMPARE(storedPreference(type), preference);
    }

    void savedDefaultsThatFitAreKept_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("index");
        QTest::addColumn<QVariantMap>("saved");

        const auto row = [](const char* name, const char* type, int index, const QVariantMap& saved) {
            QTest::newRow(name) << type << index << saved;
        };
        row("at the maximum", Color, kTypeItem, {{ColorKey::Brightness, 50}});
        row("at the minimum", Color, kTypeItem, {{ColorKey::Contrast, -50}});
        row("a text offered", Crop, kTypeItem, {{CropKey::AspectRatio, CropRatio::Wide}});
        row("a switch off", Crop, kTypeItem, {{CropKey::KeepAspectRatio, false}});
        // A switch is accepted where the table holds a number, whereas the number 7 for a switch
        // is dropped.
        row("a switch for a number", Crop, kTypeItem, {{CropKey::Compare, true}});
        row("a turn", Crop, kTypeItem, {{CropKey::Rotation, 270}});
        row("the whole width", Crop, kTypeItem, {{CropKey::Width, kPicture.width()}});
        // The four values are judged together as one area: 1256 + 24 = 1280 and 696 + 24 = 720, so
        // it just touches the right and bottom edges.
        row("the smallest area in the corner", Crop, kTypeItem,
            {{CropKey::Left, 1256}, {CropKey::Width, 24}, {CropKey::Top, 696}, {CropKey::Height, 24}});
        row("at the bottom", Watermark, 0, {{WatermarkKey::VPosition, kPicture.height()}});
        // A watermark may stick out on the left, unlike the crop area, for which -500 is dropped.
        row("partly off the frame", Watermark, 0, {{WatermarkKey::HPosition, -400}});
        row("a fraction", Watermark, 0, {{WatermarkKey::VPosFactor, 0.5}});
        row("a colour", Watermark, 0, {{WatermarkKey::FontColor, QColor(Qt::red)}});
        row("a font", Subtitle, 0, {{SubtitleKey::FontName, QFont("Serif", 30)}});
        row("a style offered", Subtitle, 0, {{SubtitleKey::FontStyle, FontStyleName::BoldItalic}});
    }
    void savedDefaultsThatFitAreKept()
    {
        QFETCH(QString, type);
        QFETCH(int, index);
        QFETCH(QVariantMap, saved);
        saveDefaults(type, index, saved);

        const auto model = newItem(type, index);
        for (const auto& [key, value] : saved.asKeyValueRange()) {
            QCOMPARE(model->data(key, type, index), value);
            QCOMPARE(KxEffectModel::customDefaultVal(key, type), value);
        }
        // Values that fit must leave no message, just as dropped ones must leave one.
        QCOMPARE(logText(), QString());
    }

    void aSavedDefaultReadWithoutAnItemIsCheckedToo()
    {
        saveDefaults(Watermark, 0,
                     {{WatermarkKey::FontSize, 99999}, {WatermarkKey::FontColor, QColor(Qt::red)}});
        // Checked without a model and so without a picture size. The unfit font size comes back as
        // an invalid variant, while the colour saved beside it survives.
        QCOMPARE(KxEffectModel::customDefaultVal(WatermarkKey::FontSize, Watermark), QVariant());
        QCOMPARE(KxEffectModel::customDefaultVal(WatermarkKey::FontColor, Watermark), QColor(Qt::red));
    }

    void theSavedCropAreaMustLieInTheFrameOnceItIsKnown()
    {
        // No picture size is set here, so the area from 1000 to 1200 is saved without a frame to
        // compare it with.
        const auto saved = makeModel();
        saved->setData(CropKey::Left, 1000, Crop, kTypeItem);
        saved->setData(CropKey::Width, 200, Crop, kTypeItem);
        saved->saveAsCustomDefault(Crop, kTypeItem);
        const auto left = [](const KxEffectModel& model) {
            return model.data(CropKey::Left, Crop, kTypeItem);
        };

        const auto wide = makeModel();
        // Until the size is known the saved value is used as it is.
        QCOMPARE(left(*wide), 1000);
        NoticeLog wideNotices(*wide);
        // 1000 + 200 = 1200 fits into 1280, so nothing changes and nothing may be announced.
        wide->setPictureSize(kPicture);
        QCOMPARE(wideNotices.take(), QStringList());

        const auto narrow = makeModel();
        NoticeLog narrowNotices(*narrow);
        // 1200 exceeds 1120, so the left edge falls back to 0 and is announced. The width of 200
        // fits from there and stays.
        narrow->setPictureSize({1120, 630});
        QCOMPARE(narrowNotices.take(), {"Crop[-1] crop_left=0"});
        QCOMPARE(narrow->data(CropKey::Width, Crop, kTypeItem), 200);
        QCOMPARE(narrow->clone()->pictureSize(), QSize(1120, 630));
        QVERIFY(logText().contains("Crop crop_left"));

        const auto edited = makeModel();
        // The saved 1000 cannot fit into a width of 640, but this item has its own value by now,
        // which the check must leave alone.
        edited->setData(CropKey::Left, 5, Crop, kTypeItem);
        edited->setPictureSize({640, 360});
        QCOMPARE(left(*edited), 5);
    }

    void videoEffectsSaveAndRestoreTheirOrderAndStates()
    {
        const auto model = makeModel();
        const QString factory = "Gray Sepia Negative Blur Sharpen Noise";
        QCOMPARE(effectRows(*model), factory);
        // These two values sit on the type itself, and dataIsDefault has to look past them, since
        // only the order and the states of the rows count.
        model->setData(EffectKey::Has3D, true, Effect, kTypeItem);
        model->setData(ItemKey::CheckState, false, Effect, kTypeItem);
        QVERIFY(model->dataIsDefault(Effect));

        // Takes Blur from row 3 to row 0 and shifts the three before it down by one, so the check
        // state set next lands on Blur.
        model->changeDataItemPos(Effect, 0, 3);
        QVERIFY(!model->dataIsDefault(Effect));
        model->setData(ItemKey::CheckState, true, Effect, 0);
        model->saveAsCustomDefault(Effect, kTypeItem);
        QVERIFY(model->dataIsDefault(Effect));
        // A fresh model shows that the order and the states come from the preferences, not from
        // the model that saved them.
        QCOMPARE(effectRows(*makeModel()), "+Blur Gray Sepia Negative Sharpen Noise");

        model->removeCustomDefault(Effect);
        // The saved default has to go first, or the reset would bring back its order instead of
        // the factory one.
        model->resetDataItem(Effect, kTypeItem);
        QCOMPARE(effectRows(*model), factory);
        QVERIFY(!model->isChecked(Effect, kTypeItem));
        // The reset covers the rows but leaves this value of the type untouched.
        QCOMPARE(model->data(EffectKey::Has3D, Effect, kTypeItem), true);
    }

    void copiedSettingsLeaveWhatDescribesTheItem()
    {
        const auto source = makeModel();
        source->setData(ItemKey::CheckState, true, Effect, 1);
        source->setData(EffectKey::Script3D, "source.avs", Effect, kTypeItem);
        const auto other = makeModel();
        other->setData(EffectKey::Script3D, "other.avs", Effect, kTypeItem);

        // Copying settings takes over the rows with their states but keeps the script of the
        // receiving item; a clone carries the script along.
        other->copySettings(*source, Effect);
        QCOMPARE(effectRows(*other), effectRows(*source));
        QCOMPARE(other->data(EffectKey::Script3D, Effect, kTypeItem), "other.avs");
        QCOMPARE(source->clone()->data(EffectKey::Script3D, Effect, kTypeItem), "source.avs");
    }

    void alwaysAnnouncesTheCurrentType()
    {
        const auto model = makeModel();
        // The type is already current when the spy starts, so the one signal comes from setting it
        // again unchanged.
        model->setCurrentItem(Crop);
        const QSignalSpy spy(model.get(), &KxEffectModel::currentItemChanged);
        model->setCurrentItem(Crop);
        QCOMPARE(spy.size(), 1);
    }

    void correctsTheSizeToTheAspectRatio()
    {
        // The height stays and the width grows: 576 * 16 / 9 = 1024.
        QCOMPARE(displaySize({720, 576}, 16.0 / 9), QSize(1024, 576));
        // 577 * 16 / 9 is about 1025.8, yet 1024 is expected, so the result is not simply rounded
        // to the nearest number.
        QCOMPARE(displaySize({720, 577}, 16.0 / 9), QSize(1024, 577));
        // At 4:3 a height of 480 would need only 640 columns. The width is not reduced; the height
        // grows to 720 * 3 / 4 = 540.
        QCOMPARE(displaySize({720, 480}, 4.0 / 3), QSize(720, 540));
        // The rounded ratio gives 1920.02, which must not alter a size that is already right.
        QCOMPARE(displaySize({1920, 1080}, 1.7778), QSize(1920, 1080));
        // A ratio of 0 means no correction, while a missing width, as in the next case, is worked
        // out from height and ratio.
        QCOMPARE(displaySize({720, 576}, 0), QSize(720, 576));
        QCOMPARE(displaySize({0, 576}, 16.0 / 9), QSize(1024, 576));
        QCOMPARE(displaySize(QVariantMap{{SourceKey::AspectRatio, 1.5}}), QSize(0, 0));
    }
};

KX_TEST_MAIN(EffectModelTest)
#include "tst_effectmodel.moc"
