#pragma once

#include "framework/widgets/kxdefaultsmenupanel.h"
#include "panels/tracks/subtitlestyleeditor.h"
#include "ui_effectsubtitlesetting.h"

class KxEffectListWidget;

/// The panel of the item's subtitle tracks: streams of the source, which come with the model, and files
/// that the user adds. Row n of the list is the model's row n. The checked track is the one that goes into
/// the output; the current one is what the style editor and the Settings menu work on.
class KxSubtitleSettingWidget : public KxDefaultsMenuPanel
{
    Q_OBJECT

public:
    /// The names of the rows' pictures: for a stream, and for a file.
    static constexpr const char* images[] = {"effectedit_subtitle_embeded", "effectedit_subtitle_custom"};

    KxSubtitleSettingWidget(const char* type, QWidget* parent, const char* objectName);

    void retranslateUi() override;
    /// Leaves the panel itself, and so its labels, enabled.
    void slotSetEnable(bool bEnable) override;

    bool hasChecked() const { return getCheckedPos() != -1; }
    /// The row of the first checked track, or -1.
    int getCheckedPos() const;
    bool currentIsDefault(int row) const;

protected:
    void slotdataReady() override;
    void slotDataChanged(const QString& datatype, const QString& key, const QVariant& val, int pos) override;
    void on_restoreBtn_clicked() override;
    void on_uiRestore() override;

    MenuTexts menuTexts() const override;
    std::optional<int> indexToSave() const override;
    void defaultsSaved() override { updateUI(); }
    void customDefaultRemoved() override { updateUI(); }
    bool canApply() const override { return currentTrack(); }
    void applyToOthers(KxEffectModel::Scope scope) override;

private slots:
    void on_addSubFileBtn_clicked();
    void on_delSubtitleBtn_clicked();

private:
    /// Both are null when there is no such track.
    const KxEffectItemData* track(int row) const;
    const KxEffectItemData* currentTrack() const;

    void createList();
    void readDataFromModel();
    void InsertASubtitle(const KxEffectItemData* item, bool = false);
    static QString getToolTip(const KxEffectItemData* item);
    void setBtnTooltips();
    void showCheckState(int row);

    void on_curRowChanged(int curRow);
    void on_itemChecked(const QString& itemType, bool bChecked);
    void on_keyPressed(int key);

    /// Why the file was refused, as the message to show; empty when it was added or is there already.
    QString addFile(const QString& path);
    /// The values of a track for that file; empty when it is no subtitle file.
    QVariantMap getSubtitleProp(const QString& path) const;

    void storeInCurrentTrack(const QString& key, const QVariant& value);
    void reportRefusedNumber(const QString& key, int minimum, int maximum);
    void switchItemParam(int row);
    /// Shows the current track, and enables what can be done with it in the running product line.
    void updateUI();
    void updateQvlUI();
    void updateTklUI();

    bool m_enabled = true; ///< The effect is switched on.
    KxEffectListWidget* m_list = nullptr;
    Ui_EffectSubtitleSetting m_ui;
    /// Goes before the controls do, as a number box still commits when it loses the focus then.
    std::unique_ptr<SubtitleStyleEditor> m_style;
};
