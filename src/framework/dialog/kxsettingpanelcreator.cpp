/*
 * Builds the tree of effect types and the setting panels from one catalogue of nested records. The
 * type name is the key throughout: it picks the creator, names the tree row and identifies the
 * panel in its container. The tree comes from one recursive pass over the enabled records, while
 * panels are made for a single type with its children or for a whole list. Both panel paths end in
 * createPanel, which gets its widget from createWidget, so a registered creator counts in either.
 * Registering a creator later does not touch panels that are already built.
 */
#include "framework/dialog/kxsettingpanelcreator.h"

#include "framework/dialog/kxeffectsettingcontainer.h"
#include "framework/dialog/kxeffecttabitem.h"
#include "framework/dialog/kxeffecttreewidget.h"
#include "panels/picture/kxbcssettingwidget.h"
#include "panels/picture/kxcropsettingwidget.h"
#include "panels/picture/kxeffectssettingwidget.h"
#include "panels/picture/kxwatermarksettingwidget.h"
#include "panels/tracks/kxaudiosettingwidget.h"
#include "panels/tracks/kxsubtitlesettingwidget.h"

namespace {

// Gives each panel class the same plain function signature, because a constructor has no address
// that a map could store.
template <typename Panel>
KxEffectSettingBase* create(const char* type, QWidget* parent, const char* objectName)
{
    return new Panel(type, parent, objectName);
}

SettingPanelCreateFunc builtInCreator(const char* type)
{
    // Built on the first call and shared by later ones. A type that is not listed yields null,
    // which createWidget takes to mean that there is no built-in panel.
    static const QMap<QString, SettingPanelCreateFunc> creators = {
        {EffectType::Crop, create<KxCropSettingWidget>},
        {EffectType::Color, create<KxBCSSettingWidget>},
        {EffectType::Effect, create<KxEffectsSettingWidget>},
        {EffectType::Watermark, create<KxWatermarkSettingWidget>},
        {EffectType::Subtitle, create<KxSubtitleSettingWidget>},
        {EffectType::Audio, create<KxAudioSettingWidget>},
    };
    return creators.value(type);
}

} // namespace

// Constructed during static initialisation, so creators must not be registered from another file's
// static initialiser, whose order against this one is unspecified.
KxSettingPanelCreator KxSettingPanelCreator::m_instance;

void KxSettingPanelCreator::Init(const EffectControlItem* items)
{
    KxEffectModel::InitEffectModel(items);
}

bool KxSettingPanelCreator::registerCreator(const char* type, SettingPanelCreateFunc fn)
{
    if (!type || !*type || !fn)
        return false;
    m_creators.insert(type, fn);
    return true;
}

KxEffectSettingBase* KxSettingPanelCreator::createWidget(const char* type, QWidget* parent) const
{
    if (!type || !*type)
        return nullptr;
    // The built-in creator is only the fallback value of the lookup: one registered for
    // EffectType::Crop hides KxCropSettingWidget. A null that the creator returns goes on to the
    // caller.
    if (const SettingPanelCreateFunc creator = m_creators.value(type, builtInCreator(type)))
        return creator(type, parent, nullptr);
    qDebug("unsupport item");
    return nullptr;
}

KxEffectTreeWidget* KxSettingPanelCreator::createTabs(QWidget* parent) const
{
    auto* tree = new KxEffectTreeWidget(parent);
    tree->setRootIsDecorated(false);
    tree->setColumnCount(1);
    createTabs(KxEffectModel::s_EffectItems, tree->invisibleRootItem(), tree);
    return tree;
}

void KxSettingPanelCreator::createTabs(const EffectControlItem* items, QTreeWidgetItem* parentItem,
                                       KxEffectTreeWidget* tree) const
{
    if (!parentItem || !tree)
        return;
    for (const EffectControlItem& record : Catalogue::enabledRecords(items)) {
        auto* item = new QTreeWidgetItem(parentItem);
        KxEffectTreeWidget::setRecord(item, &record);

        auto* row =
            new KxEffectTabItem(record.name, record.images, EffectControlItem::kImageCount, tree, nullptr);
        row->createChild(record.checkable, record.extraFlag, record.text);
        QObject::connect(row, &KxEffectTabItem::checkStateChanged, tree,
                         &KxEffectTreeWidget::slotitemChecked);
        // Every row hears this signal for every type, so the name it carries is what tells the
        // rows apart.
        QObject::connect(tree, &KxEffectTreeWidget::checkedItem, row, &KxEffectTabItem::slotItemChecked);

        tree->AddItemPair(record.name, item);
        // The item is already in the tree through its parent, which gives it a valid index;
        // parentItem must therefore belong to this tree. The view takes ownership of the row
        // widget.
        tree->setIndexWidget(tree->indexFromItem(item, 0), row);
        // Only enabled records get here, so a disabled record hides its whole branch, enabled
        // children included.
        createTabs(record.children, item, tree);
    }
}

KxEffectSettingContainer* KxSettingPanelCreator::createContainer(QWidget* parent, bool window) const
{
    return new KxEffectSettingContainer(parent, window, nullptr);
}

void KxSettingPanelCreator::createSetting(const EffectControlItem* items, KxEffectSettingContainer* container,
                                          const QString& type) const
{
    if (!container)
        return;
    // Searches this level only: a type that occurs just among the children creates nothing. The
    // first match ends the search.
    for (const EffectControlItem& record : Catalogue::records(items)) {
        if (type == record.name) {
            createPanel(record, container);
            return createSettings(record.children, container);
        }
    }
}

void KxSettingPanelCreator::createSettings(const EffectControlItem* items,
                                           KxEffectSettingContainer* container) const
{
    if (!container)
        return;
    for (const EffectControlItem& record : Catalogue::enabledRecords(items)) {
        // A parent without a panel is tried again and again; its children must not pile up meanwhile.
        if (!container->findItem(record.name))
            createPanel(record, container);
        // Runs whether or not the record itself has a panel, so the children of a mere grouping
        // record still get theirs.
        createSettings(record.children, container);
    }
}

void KxSettingPanelCreator::createPanel(const EffectControlItem& record,
                                        KxEffectSettingContainer* container) const
{
    KxEffectSettingBase* panel = createWidget(record.name, nullptr);
    if (!panel)
        return;
    container->addItem(record.name, panel);
    panel->setText(record.text);

    // As a QString the name is compared by its text, not by its address.
    const QString type = record.name;
    if (type == EffectType::Audio) {
        QObject::connect(panel, &KxEffectSettingBase::resetPlayerForAudioEffect, container,
                         &KxEffectSettingContainer::resetPlayerForAudioEffect);
    } else if (type == EffectType::Subtitle) {
        QObject::connect(panel, &KxEffectSettingBase::resetPlayerForSubtitle, container,
                         &KxEffectSettingContainer::resetPlayerForSubtitle);
    }
}
