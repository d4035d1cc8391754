/*
 * Puts the tree of effect types beside the container of their settings panels and connects the
 * two. What the user selects or ticks in the tree goes to the container by signals, and a new
 * model is handed to both. The constructor creates and connects the parts but does not arrange
 * them; that is left to setupLayout().
 */
#include "framework/dialog/kxeffectcontrolpanel.h"

#include "framework/dialog/kxsettingpanelcreator.h"

#include <QApplication>
#include <QBoxLayout>

namespace {

constexpr int kTreeWidth = 130;

} // namespace

KxEffectControlPanel::KxEffectControlPanel(QWidget* parent)
    : KxWidget(parent)
    , m_tree(KxSettingPanelCreator::getInstance()->createTabs(this))
    , m_container(KxSettingPanelCreator::getInstance()->createContainer(this, false))
{
    m_tree->setStyleSheet(qApp->styleSheet());
    connectSignalslot();
}

void KxEffectControlPanel::connectSignalslot()
{
    connect(m_tree, &KxEffectTreeWidget::itemChanged, m_container, &KxEffectSettingContainer::slotChangeItem);
    connect(m_tree, &KxEffectTreeWidget::itemChecked, m_container,
            &KxEffectSettingContainer::slotItemChecked);
}

void KxEffectControlPanel::selectItem(const char* type)
{
    m_tree->selectItem(type);
}

void KxEffectControlPanel::updateModelAndSourceInfo(KxEffectModel* model, const QMap<QString, QVariant>& info)
{
    // The panels first: binding the tree switches them on and off.
    m_container->updateModelAndSourceInfo(model, info);
    m_tree->setModel(model);
}

// To be called once, since a widget accepts no second layout. The tree's height is fixed from its
// ideal height at this moment and does not follow later changes.
void KxEffectControlPanel::setupLayout()
{
    m_tree->setFixedSize(kTreeWidth, m_tree->idealHeight());
    auto* treeColumn = new QVBoxLayout;
    treeColumn->setContentsMargins({});
    treeColumn->addWidget(m_tree);
    // Takes up the spare height, which keeps the tree at the top.
    treeColumn->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addLayout(treeColumn);
    layout->addWidget(m_container);
}
