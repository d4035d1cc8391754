#include "app/hostwindow.h"
#include "app/skin/skin.h"
#include "drive/hostdriver.h"
#include "drive/trend.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "support/kxtest.h"
#include "threed/kx3dwizard.h"

#include <QAbstractButton>
#include <QLabel>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The heap in use is told by glibc's own allocator only, and the address sanitizer brings its own.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapIsTold = true;
/// Large blocks are mapped by themselves, and counted apart from the chunks of the arenas.
size_t heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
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
        const auto run = wizard ? HostDriver::runWizardToFinish : HostDriver::openAndCloseDialog;
        SkinnedHost host;
        // A reading may catch frames that are still being let go, more often on a busy machine, so the figure
        // is the trend of a reading after every run rather than the difference of two.
        QList<QPointF> readings;
        try {
            for (int number = 1; number <= kLastRun; ++number) {
                run(host.window);
                if (number >= kFirstCountedRun)
                    readings.append({double(number), double(heapInUse()) / 1024});
            }
        } catch (const std::runtime_error& error) {
            QFAIL(error.what());
        }
        const double growth = slope(readings);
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

    void theSkinReachesTheToolsOfAHostThatOnlyAppliesItOnce()
    {
        SkinnedHost host;
        KxEffectEditDialog dialog(nullptr, true, nullptr);
        Kx3dWizard wizard(&host.items.at(0), nullptr);
        dialog.show();
        wizard.show();
        // The sheet's widths and heights, which the widgets do not have of themselves.
        QTRY_COMPARE(child(dialog, "effectSettingTab")->width(), 150);
        QTRY_VERIFY(child(wizard, "btn2dto3d")->height() >= 92);
    }
};

KX_TEST_MAIN(ReopeningTest)
#include "tst_reopening.moc"
