/*
 * Tests the player that shows a clip while its effects are edited, alone or with the original
 * above the output. Each test builds a shown player with its own effect model and waits for the
 * first frame, as pictures arrive some time after they are asked for. The tests then click the two
 * mode buttons, change the model or reset the source, and look at geometry, grabbed pictures and
 * stored settings. The layout calculation is checked on its own first, and its result then serves
 * as the expected geometry of the real widgets.
 */
#include "foundation/kxpaths.h"
#include "framework/base/preferences.h"
#include "preview/comparinglayout.h"
#include "preview/kxeffecteditplayer.h"
#include "support/kxtest.h"
#include "support/testclips.h"
#include "support/testmodel.h"

namespace {

// The model is a member, so it exists once the base is constructed and before the constructor's
// body hands it over.
struct Player : KxEffectEditPlayer
{
    Player()
        : KxEffectEditPlayer(nullptr, {}, false, false)
    {
        setupLayout();
        resize(500, 700);
        // The window has to be visible before captions are read, because a label in a hidden
        // window does not count as visible.
        showActive(*this);
        UpdateEffectEdit(quadrantsInfo(), effects.get());
        // Waits for a decoded frame, so that the tests can grab the picture at once.
        QTRY_VERIFY(editablePlayer()->frame());
    }

    QAbstractButton* editButton() const { return child<QAbstractButton>(*this, "qvl_preview_edit_btn"); }
    QAbstractButton* compareButton() const
    {
        return child<QAbstractButton>(*this, "qvl_preview_compare_btn");
    }

    /// The visible ones, from top to bottom.
    QStringList captions() const
    {
        // The map sorts by y, which gives the order from top to bottom. Two labels at the same
        // height would leave only one entry.
        QMap<int, QString> texts;
        for (const QLabel* label : editablePlayer()->parentWidget()->findChildren<QLabel*>()) {
            if (label->isVisible())
                texts.insert(label->y(), label->text());
        }
        return texts.values();
    }

    const std::unique_ptr<KxEffectModel> effects = makeModel();
};

QString quartersOn(KxGlVideoPlayer* surface)
{
    // Moves the sample points 40 pixels inwards, away from the picture's edges. The letters come
    // in the order top left, top right, bottom left, bottom right.
    const QRect frame = surface->frameRect().adjusted(40, 40, -40, -40);
    return colorsAt(surface->grab().toImage(),
                    {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()});
}

} // namespace

class EditPlayerTest : public KxTest
{
    Q_OBJECT

private slots:
    void theComparingLayoutFitsTheContainer();
    void comparingShowsTheOriginalAboveTheOutput();
    void theModeIsRecorded();
    void theAssistantWorksOnTheSurfaceOfTheMode();
    void anAudioResetLetsTheHostSwapTheSource();
    void aResetReopensTheLastSource();
};

void EditPlayerTest::theComparingLayoutFitsTheContainer()
{
    const auto pieces = [](const QSize& container) {
        const ComparingLayout layout = comparingLayout(container, 20);
        return QList{layout.originalCaption, layout.original, layout.outputCaption, layout.output};
    };
    // The height decides here: 600 less four gaps of 8 and two captions of 20 leaves 528, or 264
    // for each picture. The width is 264 * 4 / 3 = 352, centred at (656 - 352) / 2 = 152.
    QCOMPARE(
        pieces({656, 600}),
        QList<QRect>({{152, 8, 352, 20}, {152, 36, 352, 264}, {152, 308, 352, 20}, {152, 336, 352, 264}}));
    // The width decides here: 416 - 2 * 8 = 400 gives a height of 300, and the spare height is
    // divided above and below.
    QCOMPARE(pieces({416, 900}),
             QList<QRect>({{8, 114, 400, 20}, {8, 142, 400, 300}, {8, 450, 400, 20}, {8, 478, 400, 300}}));
    // 117 - 16 = 101 wide, and 101 * 3 / 4 = 75.75 is cut to 75.
    QCOMPARE(pieces({117, 222})[1], QRect(8, 28, 101, 75));
}

void EditPlayerTest::comparingShowsTheOriginalAboveTheOutput()
{
    Player player;
    KxGlVideoPlayer* output = player.editablePlayer();
    const QWidget* container = output->parentWidget();
    // A mirrored output lets the colours tell the two pictures apart.
    player.effects->setData(CropKey::FlipX, 180, EffectType::Crop, kTypeItem);
    QCOMPARE(output->geometry(), container->rect());
    // The second surface does not exist until comparing is first switched on.
    QVERIFY(!player.primitivePlayer() && player.captions().isEmpty());

    player.compareButton()->click();
    KxGlVideoPlayer* original = player.primitivePlayer();
    QVERIFY(original->isVisible());
    QCOMPARE(player.captions(), QStringList({"Original Image", "Output Image"}));
    QCOMPARE(quartersOn(original), "rgbw");
    // Left and right have changed places against the original's rgbw, so the effect reaches the
    // output alone.
    QCOMPARE(quartersOn(output), "grwb");

    player.resize(700, 600);
    player.setPos(1000);
    // Seeking finishes later, so the time is polled; the two frames can be compared only after
    // that.
    QTRY_COMPARE(original->frame().time().count(), 1000);
    QVERIFY2(original->frame() == output->frame(), "Both show the same decoded frame");
    // The caption's height depends on the font, so it is taken from a real label.
    const ComparingLayout layout = comparingLayout(container->size(), child<QLabel>(*container)->height());
    QCOMPARE(original->geometry(), layout.original);
    QCOMPARE(output->geometry(), layout.output);

    player.editButton()->click();
    QCOMPARE(output->geometry(), container->rect());
    // Going back to editing hides the original but keeps it, so the pointer is still valid.
    QVERIFY(!original->isVisible() && player.captions().isEmpty());
}

void EditPlayerTest::theModeIsRecorded()
{
    KxApplication::pref()->setValue(PrefKey::Compare, true);
    Player player;
    // The stored setting does not choose the opening mode: the player starts in editing, where
    // only the other mode's button can be clicked.
    QVERIFY(player.compareButton()->isEnabled() && !player.editButton()->isEnabled());

    for (const bool comparing : {true, false, true}) {
        (comparing ? player.compareButton() : player.editButton())->click();
        // A switch is recorded in the preferences, in the model and in the surface's object name,
        // and all three must agree.
        QCOMPARE(isComparingPreview(), comparing);
        QCOMPARE(player.effects->data(CropKey::Compare, EffectType::Crop, kTypeItem).toBool(), comparing);
        QCOMPARE(player.editablePlayer()->objectName(),
                 comparing ? "effectEdidtPreview2" : "effectEdidtPreview");
        QCOMPARE(player.editButton()->isEnabled(), comparing);
        QCOMPARE(player.compareButton()->isEnabled(), !comparing);
    }
}

void EditPlayerTest::theAssistantWorksOnTheSurfaceOfTheMode()
{
    Player player;
    KxEffectModel& model = *player.effects;
    // A crop narrower than the picture leaves room for the Right key to move it.
    model.setData(CropKey::Width, 100, EffectType::Crop, kTypeItem);
    const auto assistanceOn = [&model](KxGlVideoPlayer* surface) {
        const QString type = model.currentItem();
        const QImage picture = surface->grab().toImage();
        model.setCurrentItem(EffectType::Color);
        // Handles belong to the crop type, so they show as a difference between the picture before
        // and after switching to another type.
        const bool hasHandles = surface->grab().toImage() != picture;
        // Restored before the key is sent, because the current type decides who receives it.
        model.setCurrentItem(type);

        const QVariant left = model.data(CropKey::Left, EffectType::Crop, kTypeItem);
        QTest::keyClick(surface, Qt::Key_Right);
        const bool moves = model.data(CropKey::Left, EffectType::Crop, kTypeItem) != left;
        return QString(hasHandles ? "handles" : "") + (moves ? "+keys" : "");
    };

    model.setCurrentItem(EffectType::Crop);
    QCOMPARE(assistanceOn(player.editablePlayer()), "handles+keys");
    player.compareButton()->click();
    QCOMPARE(assistanceOn(player.primitivePlayer()), "handles+keys");
    // While comparing, the crop is edited on the original, so the output has neither handles nor
    // keys.
    QCOMPARE(assistanceOn(player.editablePlayer()), "");

    // Stands for a cursor left over from hovering a handle, which must not outlive the change of
    // type.
    player.primitivePlayer()->setCursor(Qt::SizeHorCursor);
    model.setCurrentItem(EffectType::Audio);
    QCOMPARE(player.primitivePlayer()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(assistanceOn(player.primitivePlayer()), "");

    player.editButton()->click();
    model.setCurrentItem(EffectType::Crop);
    QCOMPARE(assistanceOn(player.editablePlayer()), "handles+keys");
    QTest::mouseClick(player.editablePlayer(), Qt::LeftButton);
    QVERIFY2(!player.isPlaying(), "A click on the picture is the assistant's");
}

void EditPlayerTest::anAudioResetLetsTheHostSwapTheSource()
{
    Player player;
    QStringList scripts;
    connect(&player, &Player::resetPalyerForAudioEffect, this,
            [&](const KxEffectModel* model, const QString& script) {
                QCOMPARE(model, player.effects.get());
                // NewOnly fails if the file exists. The second reset uses the same path, so the
                // first script must be gone by then.
                QVERIFY(QFile(script).open(QIODevice::NewOnly));
                scripts << script;
                // Swaps the source from within the signal, as a host would; the reset has to cope
                // with that and then restore the playing state.
                player.addUrl(clipPath("counter.mp4"), {}, 0, 0, 0, false, {});
            });

    player.slotResetPlayerForAudioEffect();
    QVERIFY(!player.isPlaying());
    player.play();
    player.slotResetPlayerForAudioEffect();
    QVERIFY(player.isPlaying());

    // The name is the player's address, so both resets of one player give the same path.
    const QString path = QString("%1/%2.avs").arg(Kx::tempPath()).arg(quintptr(&player));
    QCOMPARE(scripts, QStringList({path, path}));
}

void EditPlayerTest::aResetReopensTheLastSource()
{
    Player player;
    player.addUrl(clipPath("counter.mp4"), {}, 0, 0, 0, false, {});
    player.setPos(1000);
    player.slotResetPlayer();
    // The clip shows its frame number, so 0 means that it was reopened at the start and the
    // position of 1000 was not kept.
    QTRY_COMPARE(counterFrame(player.editablePlayer()->grab().toImage()), 0);
    QVERIFY(!player.isPlaying());

    player.play();
    player.slotResetPlayer();
    // A player that was playing goes on after the reset, which shows once the counter leaves 0.
    QTRY_VERIFY(counterFrame(player.editablePlayer()->grab().toImage()) > 0);
}

KX_TEST_MAIN(EditPlayerTest)
#include "tst_editplayer.moc"
