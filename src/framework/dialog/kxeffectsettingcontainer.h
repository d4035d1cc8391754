#pragma once

#include "foundation/kxwidget.h"
#include "framework/base/kxeffectsettingbase.h"

class QStackedWidget;

/// The stack of settings panels beside the effect tree. So that the dialog opens at once, the panels
/// are created one by one after it has; a type that is selected before its turn gets its panel then.
class KXEFFECTEDIT_EXPORT KxEffectSettingContainer : public KxWidget
{
    Q_OBJECT

public:
    KxEffectSettingContainer(QWidget* parent, bool window, const char* objectName);

    /// The panel becomes a page of the stack.
    bool addItem(const char* type, QWidget* panel);
    /// Takes the type's panel out of the stack without deleting it.
    QWidget* takeAt(const char* type);
    QWidget* findItem(const QString& type) const { return m_panels.value(type); }

    void setTitle(QWidget* panel);
    void updateModelAndSourceInfo(KxEffectModel* model, const QMap<QString, QVariant>& info);

    QSize sizeHint() const override { return {210, 460}; }

public slots:
    void slotdataChanged(const QString& /*key*/, const QVariant& /*val*/) {}
    void slotChangeItem(const QString& newitem_type, const QString& olditem_type);
    void slotItemChecked(const QString& type, bool bChecked);
    void slotLangChanged();
    void slotEnable(bool bEnable);
    /// Does nothing when the type has its panel.
    void slotCreateItem(const QString& item_type);

signals:
    void changeToItem(const QString& type);
    void resetPlayerForAudioEffect();
    void resetPlayerForSubtitle();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void slotDelayCreateItems();

private:
    void bind(QWidget* panel);

    QMap<QString, QWidget*> m_panels; ///< The stack owns them.
    QStackedWidget* m_stack;
    bool m_window;
    QString m_displayName;
    QPointer<KxEffectModel> m_model; ///< The dialog owns it.
    QMap<QString, QVariant> m_sourceInfo;
};
