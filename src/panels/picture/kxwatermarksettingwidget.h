#pragma once

#include "framework/widgets/kxdefaultsmenupanel.h"

#include <memory>

class KxEffectListWidget;
class KxMoveButtons;
class KxNumberBox;
class KxSliderPair;
class QListWidgetItem;
class Ui_EffectWatermarkSetting;

/// The panel of the text and picture watermarks: a list with a row for each, topmost first, and controls
/// for the current row. It and the assistant on the preview follow each other's current row through the
/// model's current sub-item.
///
/// kxwatermarksettingwidget.cpp has the list and shows the model; kxwatermarksettingwidget_edit.cpp makes
/// new watermarks, and writes their values and defaults; kxwatermarksettingwidget_tooltips.cpp has the
/// HTML of the rows' tool tips.
class KxWatermarkSettingWidget : public KxDefaultsMenuPanel
{
    Q_OBJECT

public:
    KxWatermarkSettingWidget(const char* type, QWidget* parent, const char* objectName);
    ~KxWatermarkSettingWidget() override;

    void retranslateUi() override;
    void slotSetEnable(bool bEnable) override;

protected:
    void slotDataChanged(const QString& datatype, const QString& key, const QVariant& val, int pos) override;
    void slotdataReady() override;
    void on_restoreBtn_clicked() override;
    void on_uiRestore() override;

    MenuTexts menuTexts() const override;
    std::optional<int> indexToSave() const override;

private slots:
    void on_addTextWmBtn_clicked();
    void on_addImageWmBtn_clicked();
    void on_delWmBtn_clicked();

private:
    void createWmList();
    void connectSignalSlots();
    void Init();
    void setBtnToolTips();

    int currentRow() const;
    /// Null when there is no such row, as for -1.
    const KxEffectItemData* watermark(int row) const;
    bool IsTextWatermark(int row) const;

    void readDataFromModel(int rowToSelect);
    void insertRow(int row);
    /// A text has no url, w and h, and a picture no text. A pos of -1 appends the row.
    void insertAWatermark(bool checked, bool isText, const QString& text, const QString& url, int w, int h,
                          int pos);
    void updateToolTip(int row);
    static QString makeTextWatermarktooltop(const QString& text);
    /// Shows a thumbnail of the file, whose picture is w by h pixels.
    static QString makeImageWatermarktooltip(const QString& url, int w, int h);
    void moveItem(int from, int to);
    void on_selectedItemChanged();
    void on_watermarkItemChanged(const QString& type, int pos);
    void on_itemChecked(const QString& type, bool bChecked);
    void on_keyPressed(int key);
    void on_edit(int key);
    void on_edititem(QListWidgetItem* item);

    void updateUIState();
    void setChildrenEnable(bool enable);
    void switchPanel(bool picture);
    void switchItemParam(int row);
    void showPictureSize(const KxEffectItemData& picture);
    void setFontSizeForCombox(int size);
    /// These two set ranges only, and write nothing.
    void changeImageWmLimit(int oriw, int orih, bool keepRatio);
    void setWatermarkPosLimit(int row);

    int getEmptyTextWatermark() const;
    int getTextWMDefaultSize() const;
    QSize calcImageWMInitialSize(int w, int h) const;
    QVariantMap getDefaultTextWatermarkProp() const;
    QVariantMap getDefaultImageWatermarkProp(const QString& url, int w, int h) const;
    /// Why the picture was not added, as the message to show; empty when it was.
    QString addPicture(const QString& path);

    /// Does nothing without a current row.
    void storeCurrent(const QString& key, const QVariant& value);
    void on_transChanged(int val) { storeCurrent(WatermarkKey::Transparency, val); }
    void on_hPositionChanged(int val) { storeCurrent(WatermarkKey::HPosition, val); }
    void on_vPositionChanged(int val) { storeCurrent(WatermarkKey::VPosition, val); }
    void on_fontChanged(const QFont& font) { storeCurrent(WatermarkKey::FontName, font); }
    void on_colorChanged(const QColor& color) { storeCurrent(WatermarkKey::FontColor, color); }
    void on_fontsizeChanged(int size) { storeCurrent(WatermarkKey::FontSize, size); }
    void on_fontsyleChanged(int index);
    void on_userAddColor(const QColor& clr);
    void on_textwatermarkChanging(const QString& text);
    void on_imageWm_widthChanged(int val);
    void on_imageWm_heightChanged(int val);
    void on_keepImageRatio(int state);
    void pullIntoRange(int row, Qt::Orientations axes = Qt::Horizontal | Qt::Vertical);
    void refuseFontSize(int minimum, int maximum);

    /// The defaults that follow from the video, in place of those of the table.
    QVariantMap defaultSizeOf(const KxEffectItemData& item) const;
    bool currentWMIsDefault(int row) const;

    /// The object names under which the host's style sheet has the pictures of a text row and a picture row.
    static constexpr const char* images[] = {"effectedit_text_wm", "effectedit_image_wm"};

    const std::unique_ptr<Ui_EffectWatermarkSetting> m_ui;
    KxEffectListWidget* m_wmList = nullptr;
    KxMoveButtons* m_moveButtons = nullptr;
    KxSliderPair* m_transparency = nullptr;
    KxSliderPair* m_hPosition = nullptr;
    KxSliderPair* m_vPosition = nullptr;
    KxNumberBox* m_fontSize = nullptr;
    bool m_switchedOn = true;
};
