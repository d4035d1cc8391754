#pragma once

#include "framework/base/kxeffectsettingbase.h"
#include "ui_effectaudiosetting.h"

#include <QTimer>

class KxAVInfoReader;
class KxEffectListWidget;

/// The panel of an item's audio tracks: the streams of its source, and the files that the user has added.
/// Row n of the list is row n of the model. The checked tracks go into the output; the current one is
/// heard in the preview.
class KxAudioSettingWidget : public KxEffectSettingBase
{
    Q_OBJECT

public:
    /// The names by which the host's skin gives a row its picture: for a stream, and for a file.
    static constexpr const char* images[] = {"effectedit_audio_embeded", "effectedit_audio_custom"};

    KxAudioSettingWidget(const char* type, QWidget* parent, const char* objectName);

    bool hasChecked() const;
    /// -1 when no track is current.
    int currentSel() const;
    bool currentIsChecked() const;
    bool currentIsFromAudioFile() const;

    void retranslateUi() override;
    void slotSetEnable(bool enable) override;

protected:
    void slotDataChanged(const QString& datatype, const QString& key, const QVariant& val, int pos) override;
    void slotdataReady() override;
    void on_restoreBtn_clicked() override;
    void on_uiRestore() override;

private slots:
    void on_addTrackBtn_clicked();
    void on_delAudioTrackBtn_clicked();
    void on_onceradioButton_clicked();
    void on_loopradioButton_clicked();

private:
    void createList();
    void setBtnTooltip();
    void readDataFromModel();
    void InsertTrack(int index);
    void showCheckState(int row, bool checked);
    void updateUI();
    void showLoop(bool loop);
    void setPropertyPanel(const KxEffectItemData* item);
    static QString getTooltip(const KxEffectItemData* item);
    void focusList();

    void on_curRowChanged(int row);
    void on_itemChecked(const QString& itemType, bool bChecked);
    void on_keyPressed(int key);
    void uncheckAllBut(int row);
    void storeLoop(bool loop);
    void restoreTracks();
    void slotDelayResetPlayer();
    void on_slotResetPlayerForAudioEffectInternal();

    void startBatch(const QStringList& files);
    void on_audioTrackInfoReady(const QString& file, const QString& xmlInfo);
    void on_addAudioTrackFinished(int nCount, int errCount);
    void endBatch();
    void deleteReader();

    int trackCount() const;
    /// Null when there is no such row.
    const KxEffectItemData* track(int row) const;
    int firstCheckedRow() const;

    Ui_EffectAudioSetting ui;
    KxEffectListWidget* m_list = nullptr;
    bool m_loading = false; ///< The list is being rebuilt, so its row changes are not the user's.
    QTimer m_delayedReset;

    KxAVInfoReader* m_reader = nullptr; ///< A child: that of the latest batch of added files.
    bool m_adding = false;              ///< Until the batch's last result arrives, which outlasts the thread.
    int m_errCount = 0;                 ///< Files of the batch that were described, but hold no sound.
    QStringList m_batch;                ///< The files of the latest batch.
};
