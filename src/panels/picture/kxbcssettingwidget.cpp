/*
 * Each of the three settings has a slider pair, filed in m_pairs under its model key. The user's
 * change goes from the pair to the slot for that key, which passes it to store. A change in the
 * model arrives in slotDataChanged and is set on the pair, which stays silent, so it does not go
 * round in a circle. When the data is ready, the controls are filled from the item before the
 * panel starts to follow the model.
 */
#include "panels/picture/kxbcssettingwidget.h"

#include "framework/base/kxlog.h"
#include "framework/widgets/kxsliderpair.h"

namespace {

constexpr char kLogSource[] = "kxcolorsettingwidget";

} // namespace

KxBCSSettingWidget::KxBCSSettingWidget(const char* type, QWidget* parent, const char* objectName)
    : KxDefaultsMenuPanel(type, parent, objectName)
{
    m_ui.setupUi(this);
    // The order counts: Init and on_uiRestore work through m_pairs, which this call fills, and the
    // ranges set by Init must be there before the values, which would otherwise be clamped to the
    // old ones.
    connectSignalSlots();
    Init();
    createAction(m_ui.restoreBtn);
    setActionText();
    KxBCSSettingWidget::on_uiRestore();
}

void KxBCSSettingWidget::connectSignalSlots()
{
    using Panel = KxBCSSettingWidget;
    // The key given here must be the one that the slot stores to, or the model's changes would
    // move another pair than the user's.
    const auto link = [this](const char* key, QSlider* slider, QSpinBox* spinBox, void (Panel::*slot)(int)) {
        auto* pair = new KxSliderPair(slider, spinBox);
        connect(pair, &KxSliderPair::valueChanged, this, slot);
        m_pairs.insert(key, pair);
    };
    link(ColorKey::Brightness, m_ui.brightnessSlider, m_ui.brightnessSpinBox, &Panel::brightnessChanged);
    link(ColorKey::Contrast, m_ui.ContrastSlider, m_ui.ContrastSpinBox, &Panel::contrastChanged);
    link(ColorKey::Saturation, m_ui.SaturationSlider, m_ui.SaturationSpinBox, &Panel::saturationChanged);
}

void KxBCSSettingWidget::Init()
{
    const EffectControlItem* record = getItem();
    if (!record)
        return KX_LOG(kLogSource);
    for (const EffectItemDefaultVal& setting : Catalogue::settings(record)) {
        // The catalogue may list settings that have no control here; the lookup then gives null
        // and they are passed over.
        if (KxSliderPair* pair = m_pairs.value(setting.key))
            pair->setRange(setting.minValue.toInt(), setting.maxValue.toInt());
    }
}

void KxBCSSettingWidget::retranslateUi()
{
    setActionText();
    m_ui.retranslateUi(this);
}

void KxBCSSettingWidget::slotSetEnable(bool bEnable)
{
    // std::as_const keeps the loop from detaching the hash, which would copy it if it were shared.
    for (KxSliderPair* pair : std::as_const(m_pairs))
        pair->setEnabled(bEnable);
    // Restoring resets the model's item, so without a model the button stays disabled.
    m_ui.restoreBtn->setEnabled(bEnable && model());
    if (bEnable)
        updateUI();
}

void KxBCSSettingWidget::on_uiRestore()
{
    // Only the controls go to the defaults. KxSliderPair::setValue emits nothing, so no slot
    // stores these values in the model.
    for (const auto& [key, pair] : m_pairs.asKeyValueRange())
        pair->setValue(KxEffectModel::defaultValue(key, m_type).toInt());
}

void KxBCSSettingWidget::slotdataReady()
{
    readDataFromModel();
    followModel();
    updateUI();
}

void KxBCSSettingWidget::readDataFromModel()
{
    if (!model())
        return;
    // When the model has no such item, the controls keep both their values and their enabled
    // state.
    if (!model()->getDataItem(m_type, kTypeItem))
        return KX_LOG(kLogSource);
    for (const auto& [key, pair] : m_pairs.asKeyValueRange())
        pair->setValue(stored(key).toInt());
    slotSetEnable(isChecked());
}

void KxBCSSettingWidget::slotDataChanged(const QString& datatype, const QString& key, const QVariant&, int)
{
    // The check state belongs to none of the pairs, so its notice is passed over here.
    if (datatype != m_type || key == ItemKey::CheckState)
        return;
    // A reset names no single setting, so all pairs are read again. Any other key moves its own
    // pair, and a key without one moves none, but the actions are updated in each case.
    if (key == Notice::Reset)
        readDataFromModel();
    else if (KxSliderPair* pair = m_pairs.value(key))
        pair->setValue(stored(key).toInt());
    updateUI();
}

void KxBCSSettingWidget::on_restoreBtn_clicked()
{
    if (model())
        model()->resetDataItem(m_type, kTypeItem);
    KxDefaultsMenuPanel::on_restoreBtn_clicked();
}

KxDefaultsMenuPanel::MenuTexts KxBCSSettingWidget::menuTexts() const
{
    // Designated initialisers must stand in the order in which MenuTexts declares its members, so
    // a new text has to go in at its declared place.
    return {
        .restore = tr("Restore Defaults"),
        .save = tr("Save As Default Settings"),
        .factory = tr("Restore Factory Defaults"),
        .applyToMovie = tr("Apply to Current Movie"),
        .applyToAllMovies = tr("Apply to All Movies"),
        .applyToAllItems = tr("Apply to All Items"),
        .restoreQuestion = tr("Are you sure you want to restore the image settings to defaults?"),
        .saveQuestion = tr("Are you sure you want to save the image settings as defaults?"),
        .factoryQuestion = tr("Are you sure you want to restore the image settings to factory defaults?"),
        .movieQuestion =
            tr("Are you sure you want to apply these image settings to all videos of the current movie?"),
        .allMoviesQuestion = tr("Are you sure you want to apply these image settings to all movies?"),
        .allItemsQuestion = tr("Are you sure you want to apply these image settings to all items?"),
        .cannotBeUndone = tr("(Note: the action cannot be undone!)"),
    };
}
