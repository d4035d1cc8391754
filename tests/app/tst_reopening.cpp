#include "app/hostwindow.h"
#include "app/skin/skin.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "player/kxmediapreviewwidget.h"
#include "support/kxtest.h"
#include "threed/kx3dwizard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The heap in use is told by glibc's own allocator only, and the address sanitizer brings its own.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapIsTold = true;
size_t heapInUse()
{
    return mallinfo2().uordblks;
}
#else
constexpr bool kHeapIsTold = false;
size_t heapInUse()
{
    return 0;
}
#endif

constexpr int kFirstCountedRun = 10;
constexpr int kLastRun = 30;
constexpr double kMostKibibytesPerRun = 4;

/// kxhost on the sample clip, in its skin.
struct SkinnedHost
{
    SkinnedHost() { applySkin(); }

    ItemList items{{probeVideo(KX_SAMPLE, nullptr).value()}};
    HostWindow window{items};
};

bool isBlank(QWidget& widget)
{
    const QImage picture = widget.grab().toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                return false;
        }
    }
    return true;
}

void waitForPicture(const QWidget& tool)
{
    const auto* preview = child<KxMediaPreviewWidget>(tool);
    QTRY_VERIFY(preview->receiverThread()->isSettled());
    QVERIFY(preview->isOpened());
}

/// With every panel made, and nothing changed.
void openAndCloseDialog(HostWindow& window)
{
    window.openEffects();
    const QPointer<KxEffectEditDialog> dialog = child<KxEffectEditDialog>(window);
    waitForPicture(*dialog);
    for (const EffectControlItem& record : Catalogue::enabledRecords(KxEffectModel::s_EffectItems))
        dialog->selectCurrentItem(record.name);
    dialog->close();
    QTRY_VERIFY(dialog.isNull());
}

void runWizardToFinish(HostWindow& window)
{
    window.open3D();
    const QPointer<Kx3dWizard> wizard = child<Kx3dWizard>(window);
    child<QAbstractButton>(*wizard, "btn2dto3d")->click();
    waitForPicture(*wizard);
    child<QAbstractButton>(*wizard, "wizardBtnFinish")->click();
    QTRY_VERIFY(wizard.isNull());
}

} // namespace

class ReopeningTest : public KxTest
{
    Q_OBJECT

private slots:
    void reopeningAToolKeepsNothingOfTheLastRun_data()
    {
        QTest::addColumn<bool>("wizard");
        QTest::newRow("effect dialog") << false;
        QTest::newRow("3D wizard") << true;
    }

    void reopeningAToolKeepsNothingOfTheLastRun()
    {
        if (!kHeapIsTold)
            QSKIP("The heap in use is told by glibc's own allocator only");
        QFETCH(bool, wizard);
        const auto run = wizard ? runWizardToFinish : openAndCloseDialog;
        SkinnedHost host;
        size_t first = 0;
        for (int number = 1; number <= kLastRun && !QTest::currentTestFailed(); ++number) {
            run(host.window);
            if (number == kFirstCountedRun)
                first = heapInUse();
        }
        const double growth = (double(heapInUse()) - double(first)) / 1024 / (kLastRun - kFirstCountedRun);
        QVERIFY2(growth <= kMostKibibytesPerRun, qPrintable(QString("%1 KiB a run").arg(growth)));
    }

    void theSkinGivesTheLibrarysButtonsAndRowPicturesTheirFaces()
    {
        SkinnedHost host;
        host.window.openEffects();
        auto& dialog = *child<KxEffectEditDialog>(host.window);
        dialog.selectCurrentItem(EffectType::Audio);
        for (const char* button : {"btnRotation", "qvl_preview_compare_btn", "previewPlayButton"})
            QVERIFY2(!child<QAbstractButton>(dialog, button)->icon().isNull(), button);
        QTRY_VERIFY(!isBlank(*child<QLabel>(dialog, "effectedit_audio_embeded")));
    }
};

KX_TEST_MAIN(ReopeningTest)
#include "tst_reopening.moc"
