/*
 * Opens the effect dialog on the sample clip, makes it as small as it goes and lets layoutFaults()
 * list what is wrong with the layout. HostDialog opens the tool in its constructor, but the panels
 * follow later, so both tests wait for hasAllPanels() before they resize. The first test runs
 * through the panels and preview states, the second plays a host that sets too small a minimum.
 */
#include "app/effecttool.h"
#include "app/skin/skin.h"
#include "framework/base/kxeffectsettingbase.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "framework/dialog/kxeffecttabitem.h"
#include "support/kxtest.h"
#include "support/layoutfaults.h"

#include <QAbstractButton>

namespace {

/// The narrowest screen that kxhost is made for.
constexpr int kNarrowScreen = 800;

/// kxhost's effect dialog on the sample clip.
struct HostDialog
{
    HostDialog()
    {
        tool->open(items.at(0));
        dialog = child<KxEffectEditDialog>(window);
    }

    /// The panels are made one by one after the dialog has opened.
    bool hasAllPanels() const
    {
        return dialog->findChildren<KxEffectSettingBase*>().size()
               == dialog->findChildren<KxEffectTabItem*>().size();
    }

    // The order counts: the tool takes the items and the window, so both must exist before it is
    // made.
    ItemList items{{probeVideo(KX_SAMPLE, nullptr).value()}};
    QWidget window;
    EffectTool* tool = new EffectTool(items, &window);
    KxEffectEditDialog* dialog;
};

} // namespace

class DialogLayoutTest : public KxTest
{
    Q_OBJECT

private slots:
    void init()
    {
        KxTest::init();
        applySkin();
    }

    void nothingLiesOnAnythingElseAtTheSmallestSize_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QStringList>("previewButtons");
        const QString compare = "qvl_preview_compare_btn";
        for (const char* panel : {"Crop", "Color", "Effect", "Watermark", "Subtitle", "Audio"}) {
            QTest::addRow("%s", panel) << panel << QStringList();
            QTest::addRow("%s, comparing", panel) << panel << QStringList{compare};
            // Two clicks, so that the layout is measured again after the compare view has come and
            // gone.
            QTest::addRow("%s, back from comparing", panel)
                << panel << QStringList{compare, "qvl_preview_edit_btn"};
        }
    }

    void nothingLiesOnAnythingElseAtTheSmallestSize()
    {
        QFETCH(QString, panel);
        QFETCH(QStringList, previewButtons);
        HostDialog host;
        QTRY_VERIFY(host.hasAllPanels());
        for (const QString& button : previewButtons)
            child<QAbstractButton>(*host.dialog, button)->click();
        host.dialog->selectCurrentItem(qPrintable(panel));

        host.dialog->resize(host.dialog->minimumSize());
        // Both sides are read anew on each try, so a minimum that still changes while the layout
        // settles is followed.
        QTRY_COMPARE(host.dialog->size(), host.dialog->minimumSize());
        QTRY_VERIFY2(layoutFaults(*host.dialog).isEmpty(), qPrintable(layoutFaults(*host.dialog).join('\n')));
        QVERIFY2(host.dialog->width() <= kNarrowScreen, qPrintable(QString::number(host.dialog->width())));
    }

    void aHostCannotSqueezeTheDialogBelowWhatItsLayoutNeeds()
    {
        HostDialog host;
        host.dialog->hide();
        // In Qt an explicit minimum overrides that of a layout, so the dialog itself has to hold
        // out against 300 by 200.
        host.dialog->setMinimumSize(300, 200);
        host.dialog->show();
        QTRY_VERIFY(host.hasAllPanels());
        host.dialog->resize(300, 200);
        QTRY_VERIFY2(layoutFaults(*host.dialog).isEmpty(), qPrintable(layoutFaults(*host.dialog).join('\n')));
    }
};

KX_TEST_MAIN(DialogLayoutTest)
#include "tst_dialoglayout.moc"
