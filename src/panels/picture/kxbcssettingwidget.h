#pragma once

#include "framework/widgets/kxdefaultsmenupanel.h"
#include "ui_effectbcssetting.h"

class KxSliderPair;

/// The colour panel: brightness, contrast and saturation, each with a slider and a spin box.
class KxBCSSettingWidget : public KxDefaultsMenuPanel
{
    Q_OBJECT

public:
    KxBCSSettingWidget(const char* type, QWidget* parent, const char* objectName);

    void retranslateUi() override;
    void slotSetEnable(bool bEnable) override;

protected:
    void slotDataChanged(const QString& datatype, const QString& key, const QVariant& val, int pos) override;
    void slotdataReady() override;
    void on_restoreBtn_clicked() override;
    void on_uiRestore() override;
    MenuTexts menuTexts() const override;

private slots:
    void brightnessChanged(int val) { store(ColorKey::Brightness, val); }
    void contrastChanged(int val) { store(ColorKey::Contrast, val); }
    void saturationChanged(int val) { store(ColorKey::Saturation, val); }

private:
    void connectSignalSlots();
    /// Takes the ranges from the catalogue.
    void Init();
    void readDataFromModel();
    void updateUI() { updateDefaultsActions(); }

    Ui_EffectBCSSetting m_ui;
    QHash<QString, KxSliderPair*> m_pairs; ///< By model key; each belongs to its slider.
};
