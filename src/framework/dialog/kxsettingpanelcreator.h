#pragma once

#include "framework/base/hostmode.h"
#include "framework/base/kxeffectsettingbase.h"

class KxEffectSettingContainer;
class KxEffectTreeWidget;
class QTreeWidgetItem;

/// Returns a new panel of that type, or null.
using SettingPanelCreateFunc = KxEffectSettingBase* (*)(const char* type, QWidget* parent,
                                                        const char* objectName);

/// Knows which panel belongs to which effect type, and builds the tree and the panels from the
/// catalogue. A creator that the host registers comes before the built-in panel of the same name.
class KXEFFECTEDIT_EXPORT KxSettingPanelCreator : public KxHostMode
{
public:
    static KxSettingPanelCreator* getInstance() { return &m_instance; }
    static void Init(const EffectControlItem* items);

    /// Replaces an earlier creator of that type. False when the name or the function is missing.
    bool registerCreator(const char* type, SettingPanelCreateFunc fn);
    /// The registered creator, or null.
    SettingPanelCreateFunc findCreator(const char* type) const { return m_creators.value(type); }
    KxEffectSettingBase* createWidget(const char* type, QWidget* parent) const;

    KxEffectTreeWidget* createTabs(QWidget* parent) const;
    void createTabs(const EffectControlItem* items, QTreeWidgetItem* parentItem,
                    KxEffectTreeWidget* tree) const;

    KxEffectSettingContainer* createContainer(QWidget* parent, bool window) const;
    /// Creates the panels of the list's record of that type, enabled or not, and of its children.
    void createSetting(const EffectControlItem* items, KxEffectSettingContainer* container,
                       const QString& type) const;
    /// Creates the panels of the list's enabled records that the container lacks, and of their children.
    void createSettings(const EffectControlItem* items, KxEffectSettingContainer* container) const;

private:
    void createPanel(const EffectControlItem& record, KxEffectSettingContainer* container) const;

    static KxSettingPanelCreator m_instance;

    QMap<QString, SettingPanelCreateFunc> m_creators;
};
