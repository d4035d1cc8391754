#pragma once

#include "effectdata/kxeffectmodel.h"
#include "framework/base/export.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QWidget>

#include <functional>

/// The base of every settings panel, and all that the container and the registry know of one. A panel
/// writes to the bound model and shows only what the model announces.
///
/// Override the virtual slots as plain members: declared as slots again, they are connected twice.
class KXEFFECTEDIT_EXPORT KxEffectSettingBase : public QWidget
{
    Q_OBJECT

public:
    KxEffectSettingBase(const char* type, QWidget* parent, const char* objectName);

    const QString& type() const { return m_type; }
    /// The catalogue's label of the type, untranslated.
    const char* text() const { return m_text; }
    void setText(const char* text) { m_text = text; }

    KxEffectModel* model() const { return m_model; }
    /// Runs on_uiRestore while the previous model is still bound, then slotdataReady with the new one.
    void setModel(KxEffectModel* model);

    void setSourceInfo(const QMap<QString, QVariant>& info) { m_sourceInfo = info; }
    QVariant SourceInfo(const QString& key) const { return m_sourceInfo.value(key); }
    /// The video's size, corrected to its display aspect ratio.
    QSize getVideoSize() const;
    QSize videoRealSize(int w, int h, double ratio) const;

    /// The panel's own catalogue record; null when there is none.
    const EffectControlItem* getItem() const;
    const EffectControlItem* getItem(const EffectControlItem* items) const;

    QWidget* msgBoxParent();
    static QString getMyDocment();
    static QString getMyPicture();
    static QString getMyMusic();

    /// Runs a modal dialog. False when the host has moved on to another item meanwhile, for which the
    /// user's answer was not meant.
    bool staysOnItemDuring(const std::function<void()>& dialog);

    virtual void retranslateUi() {}

public slots:
    virtual void slotSetEnable(bool bEnable);

signals:
    void dataReady(const QString& type);
    void resetPlayerForAudioEffect();
    void resetPlayerForAudioEffectInternal();
    void resetPlayerForSubtitle();

protected slots:
    virtual void slotDataChanged(const QString& datatype, const QString& key, const QVariant& val, int pos);
    virtual void slotdataReady() {}
    virtual void on_restoreBtn_clicked();
    virtual void on_selectItem(const QString& type);
    virtual void on_uiRestore() {}

protected:
    /// Has the bound model's notices delivered to slotDataChanged.
    void followModel();

    /// A value of the panel's type; invalid without a model.
    QVariant stored(const QString& key, int index = kTypeItem) const;
    /// Does nothing without a model. A value that is stored already is not announced again.
    void store(const QString& key, const QVariant& value, int index = kTypeItem);
    bool isChecked(int index = kTypeItem) const;

    /// Asks, with the refusal as the default. An agreement holds only for the item that it was asked about.
    bool confirm(const QString& question, QDialogButtonBox::StandardButton yes = QDialogButtonBox::Yes,
                 QDialogButtonBox::StandardButton no = QDialogButtonBox::No);

    const QString m_type;

private:
    friend class KxEffectSettingContainer; // Connects to on_selectItem.

    const char* m_text = nullptr;
    QPointer<KxEffectModel> m_model; ///< The dialog owns it.
    QMap<QString, QVariant> m_sourceInfo;
};
