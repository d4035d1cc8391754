#pragma once

#include "effectdata/kxeffectmodel.h"
#include "foundation/kxwidget.h"
#include "framework/base/export.h"

class KxEffectControlPanel;
class KxEffectEditPlayer;
class KxmTaskItem;
class Ui_effectDialog;

/// The dialog in which the effects of a conversion item are edited: effect tree and settings panels on
/// the left, the preview on the right. It owns the model that it is given, and hands it back through its
/// signals, which the host must answer through direct connections and without deleting the dialog.
class KXEFFECTEDIT_EXPORT KxEffectEditDialog : public KxDialog
{
    Q_OBJECT

public:
    /// Unless closeAccepts is set, closing only hides the dialog. The task item is a KxmTaskItem, or null.
    KxEffectEditDialog(QWidget* parent, bool closeAccepts, void* taskItem);
    ~KxEffectEditDialog() override;

    /// To be called once, before the first dialog or model is made.
    static void InitEffectDataModel(const EffectControlItem* items);

    /// Shows another item, and takes over its model. The keys of the information are in SourceKey; its size
    /// and aspect ratio tell the model its picture, and the saved defaults that do not fit it are dropped.
    void UpdateEffectEdit(const QMap<QString, QVariant>& info, KxEffectModel* model);
    void selectCurrentItem(const char* type);
    void setBtnApply(bool enable);
    /// Kept for the host; the library does not read them.
    void setSourceAndProfileData(void* source, void* profile);

    QSize sizeHint() const override { return {700, 500}; }

public slots:
    void setPlayDefault();
    /// For the host to call while it answers a save that it could not make.
    void slotRejectClose() { m_rejectClose = true; }
    void slotLangChanged();
    /// Renames the item in the window's title.
    void setTitle(const QString& title);

signals:
    /// The dialog is moving on while this model has unapplied changes; it is deleted afterwards.
    void applyEffectEditData(const KxEffectModel* data);
    void saveEffectEditData(const KxEffectModel* data);
    /// nRet arrives as QDialogButtonBox::Yes; another button says that the host did not save.
    void saveEffectEditData(const KxEffectModel* data, int& nRet);
    /// Asked before closing with changes in the conversion-task mode. Without exactly one receiver the
    /// dialog closes and saves nothing.
    void ItemIsConvertting(bool& isConverting);
    /// Follows shortly after a dialog that is not modal has closed.
    void windowClosed();
    /// The host writes a script that plays the model's current audio track, and loads it.
    void resetPalyerForAudioEffect(const KxEffectModel* data, const QString& scriptFile);
    void resetPlayerForSubtitleEffect();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_close();
    void on_apply();
    void on_updateapplayui(const QString& type, const QString& key, const QVariant& value, int pos);
    void update_modelandinfo();
    void setDialogTitle();
    void slotEmitWindowClosed();

private:
    void createAndLayoutUI();
    void createPlayerWidget();
    void fitMinimumSizeToLayout();
    bool hasUnappliedChanges() const;
    bool prepareTaskItem();
    /// Returns the host's answer.
    int saveWithResult();
    void decideClose(QCloseEvent* event);
    /// False when the user wants to go on editing.
    bool offerToSave();

    std::unique_ptr<Ui_effectDialog> m_ui;
    std::unique_ptr<KxEffectControlPanel> m_panel;
    std::unique_ptr<KxEffectModel> m_model;
    std::unique_ptr<KxEffectEditPlayer> m_player; ///< Goes before the model that it draws.
    QMap<QString, QVariant> m_info;
    KxmTaskItem* m_taskItem; ///< The host owns it.
    void* m_sourceData = nullptr;
    void* m_profileData = nullptr;
    QSize m_fittedMinimum{0, 0}; ///< The minimum size that the dialog set last.
    QSize m_hostMinimum{0, 0};
    bool m_closeAccepts;
    bool m_rejectClose = false;
};
