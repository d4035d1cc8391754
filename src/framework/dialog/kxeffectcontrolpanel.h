#pragma once

#include "foundation/kxwidget.h"
#include "framework/dialog/kxeffectsettingcontainer.h"
#include "framework/dialog/kxeffecttreewidget.h"

/// Builds the effect tree and the settings container, and wires the one to the other. The dialog moves
/// both into its own layout, and never shows this widget.
class KxEffectControlPanel : public KxWidget
{
    Q_OBJECT

public:
    explicit KxEffectControlPanel(QWidget* parent = nullptr);

    KxEffectTreeWidget* tree() const { return m_tree; }
    KxEffectSettingContainer* container() const { return m_container; }

    void selectItem(const char* type);
    void updateModelAndSourceInfo(KxEffectModel* model, const QMap<QString, QVariant>& info);

    /// For showing the control panel by itself.
    void setupLayout();
    /// The constructor has done this; a further call makes each signal arrive twice.
    void connectSignalslot();

private:
    KxEffectTreeWidget* m_tree;
    KxEffectSettingContainer* m_container;
};
