// The least that a host does: a catalogue, here with a panel of its own beside a built-in one, and a
// dialog whose result it takes. It then plays the user, and succeeds when the edit comes back.

#include <effectdata/sourceinfo.h>
#include <foundation/kxapplication.h>
#include <framework/base/effecttables.h>
#include <framework/dialog/kxeffecteditdialog.h>
#include <framework/dialog/kxsettingpanelcreator.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

namespace {

// The setting starts as false, so one click on the check box makes it true. The empty entry closes
// the list.
const EffectItemDefaultVal kDeinterlaceSettings[] = {{"double_rate", false}, {}};

// The name "Deinterlace" ties the parts together: the same string registers the panel, goes into
// the model, selects the entry and reads the value back.
const EffectControlItem kCatalogue[] = {
    {.name = EffectType::Color, .text = "Color", .enabled = true, .defaults = BCSDefaultVal},
    {.name = "Deinterlace", .text = "Deinterlace", .enabled = true, .defaults = kDeinterlaceSettings},
    {},
};

class DeinterlacePanel : public KxEffectSettingBase
{
public:
    DeinterlacePanel(const char* type, QWidget* parent, const char* objectName)
        : KxEffectSettingBase(type, parent, objectName)
    {
        m_doubleRate.setObjectName("doubleRate");
        // Listens to clicked and not to toggled, because setChecked() in slotdataReady() emits
        // toggled as well and showing a stored value would then write it again.
        connect(&m_doubleRate, &QCheckBox::clicked, this, [this](bool on) { store("double_rate", on); });
    }

protected:
    void slotdataReady() override { m_doubleRate.setChecked(stored("double_rate").toBool()); }

private:
    // The check box is both a member and a child of the panel. Members are destroyed before the
    // QWidget base, so it has left the list of children when the base deletes them.
    QCheckBox m_doubleRate{"Double the frame rate", this};
};

} // namespace

int main(int argc, char** argv)
{
    const KxApplication application(argc, argv);
    // Catalogue, mode and panel creator are set before the dialog is constructed, which is handed
    // none of them.
    KxEffectEditDialog::InitEffectDataModel(kCatalogue);
    KxSettingPanelCreator::s_appfor = KxHostMode::Movies;
    KxSettingPanelCreator::getInstance()->registerCreator(
        "Deinterlace", [](const char* type, QWidget* parent, const char* name) -> KxEffectSettingBase* {
            return new DeinterlacePanel(type, parent, name);
        });

    // Declared before the dialog, so that it outlives the connection that writes to it. The signal
    // passes a const model, of which a clone is kept.
    std::unique_ptr<KxEffectModel> saved;
    KxEffectEditDialog dialog(nullptr, true, nullptr);
    QObject::connect(&dialog, qOverload<const KxEffectModel*>(&KxEffectEditDialog::saveEffectEditData),
                     [&saved](const KxEffectModel* edited) { saved = edited->clone(); });
    dialog.UpdateEffectEdit({{SourceKey::Path, KxApplication::arguments().last()},
                             {SourceKey::Width, 1280},
                             {SourceKey::Height, 720}},
                            new KxEffectModel({EffectType::Color, "Deinterlace"}));
    dialog.show();

    dialog.findChild<QSlider*>("brightnessSlider")->setValue(20);
    dialog.selectCurrentItem("Deinterlace");
    dialog.findChild<QCheckBox*>("doubleRate")->click();
    // No event loop is started in main(), so the signal has to be emitted before click() returns.
    dialog.findChild<QPushButton*>("buttonApply")->click();

    // The pointer stays null if nothing was saved, which counts as failure. Otherwise the values
    // of both panels have to be in the same model.
    const bool cameBack = saved && saved->data("double_rate", "Deinterlace", kTypeItem).toBool()
                          && saved->data(ColorKey::Brightness, EffectType::Color, kTypeItem) == 20;
    return cameBack ? EXIT_SUCCESS : EXIT_FAILURE;
}
