/*
 * Builds the first page by moving frames of labels from the form into its three tool buttons,
 * whose clicks go straight to the wizard.
 */
#include "threed/kx3dintropage.h"

#include "task/kxmtaskitem.h"
#include "threed/kx3dwizard.h"

Kx3dIntroPage::Kx3dIntroPage(KxmTaskItem* item, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
{
    ui.setupUi(this);
    initConnect();
    removeBtnSettingVisible();
}

void Kx3dIntroPage::retranslate()
{
    ui.retranslateUi(this);
}

void Kx3dIntroPage::removeBtnSettingVisible()
{
    ui.frameRemoveSetting->setVisible(m_item->has3D());
    ui.btnRemove3d->setVisible(m_item->has3D());
}

void Kx3dIntroPage::initConnect()
{
    const std::pair<QToolButton*, QFrame*> choices[] = {{ui.btn2dto3d, ui.frame2dto3d},
                                                        {ui.btn3dto3d, ui.frame3dto3d},
                                                        {ui.btnRemove3d, ui.frameRemoveSetting}};
    // Must run while the page is being constructed: the wizard later adds its page stack to a
    // frame's layout, which makes that frame the parent, and the cast would then give null.
    const auto* wizard = qobject_cast<Kx3dWizard*>(parent());
    for (const auto& [button, face] : choices) {
        connect(button, &QToolButton::clicked, wizard, &Kx3dWizard::slotChange2D3DModel);
        ui.wizard_frame->layout()->removeWidget(face);
        setButtonText(button, face);
    }
}

void Kx3dIntroPage::setButtonText(QToolButton* button, QFrame* frame)
{
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins({});
    layout->addWidget(frame);
}
