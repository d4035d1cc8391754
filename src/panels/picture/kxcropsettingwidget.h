#pragma once

#include "framework/base/kxeffectsettingbase.h"

#include <memory>
#include <optional>

class QSpinBox;
class Ui_EffectCropSetting;

/// The crop panel: turns and flips the picture, and sets the size, place and ratio of the crop area.
///
/// The area is stored in the coordinates of the turned and flipped frame, or in those of the upright
/// picture while the preview compares. The panel maps it whenever either changes, and holds every area
/// that it hears of to the frame and the minimum size.
class KXEFFECTEDIT_EXPORT KxCropSettingWidget : public KxEffectSettingBase
{
    Q_OBJECT

public:
    KxCropSettingWidget(const char* type, QWidget* parent, const char* objectName);
    ~KxCropSettingWidget() override;

    void retranslateUi() override;
    void slotSetEnable(bool bEnable) override;
    void readDataFromModel();
    void updatekeepAspectRatioUi();

    /// Width over height of the area as it is displayed; always above 0.
    double getCropRatio();
    QSize getCropSize() const;
    /// Looks at the size and the ratio settings only.
    bool isDefault() const;
    /// Sets the boxes' ranges by the frame alone, and writes nothing.
    void ReloadCropLimit();
    /// Sets the ranges by the kept ratio too, shows the area, and shortens one that does not fit.
    void ChangeCropLimit();
    /// Fits the area to the ratio.
    void changeCropArea();

    /// With add, the angle is added to the present one instead of replacing it.
    void setRotation(int angle, bool add);
    void setRotationX(int angle, bool add);
    void setRotationY(int angle, bool add);
    /// Turns the picture by the source's own rotation, if the host has supplied one.
    void autoRotationAngle();
    void changeRotateCropArea(int now, int last);
    void changeRotateXCropArea();
    void changeRotateYCropArea();

    void connectSignalSlots();
    void initRotation();
    void setCropHelpText();
    void fillAspectComboBox();
    static void setSpinBoxVal(QSpinBox* box, int val);

protected:
    void slotDataChanged(const QString& datatype, const QString& key, const QVariant& val, int pos) override;
    void slotdataReady() override;
    void on_restoreBtn_clicked() override;
    void on_uiRestore() override;

private slots:
    void cropAreaChanged(int val);
    void keepAspectRatioChanged(int state);
    void slotRatioTypeChanged(int index);
    void slotRation(bool bChk);
    void slotCheckRation(bool bChk);

private:
    bool hasPicture() const;
    /// A side that is not set is the frame's.
    QRect storedArea() const;
    QSize minimumCropSize() const;
    std::optional<double> keptRatio();

    void showVideoSize(const QSize& size);
    void showArea(const QRect& area);
    void setSizeRanges(const QSize& largest);
    void setMarginRanges(const QSize& cropSize);
    QSize shownSize() const;

    /// Returns whether the area has to be mirrored.
    bool storeFlip(const char* key, int angle, bool add);
    void setUnflippedRotation(int angle);
    void mirrorFlippedAxes();
    void replayRotation();

    std::unique_ptr<Ui_EffectCropSetting> m_ui;
    QSpinBox* m_editingSpinBox = nullptr; ///< The box whose change is being stored; its range stays.
};
