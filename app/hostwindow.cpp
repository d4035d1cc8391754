/*
 * Lists the items and opens one of two tools on the current row. The effect dialog and the 3D
 * wizard must not work on an item together, so open3D() first has the effect tool close and gives
 * up when the user goes on editing. Rows of the list and indexes of the items match one to one, as
 * the constructor fills the list in item order.
 */
#include "app/hostwindow.h"

#include "app/effecttool.h"
#include "app/wizardleftovers.h"
#include "effectdata/sourceinfo.h"
#include "threed/kx3dwizard.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr QSize kWizardSize(860, 680);

} // namespace

HostWindow::HostWindow(ItemList& items)
    : m_items(items)
    , m_list(new QListWidget)
    , m_effectTool(new EffectTool(items, this))
    , m_leftovers(new WizardLeftovers(this))
{
    setWindowTitle(tr("Videos"));
    resize(420, 240);

    m_list->setObjectName("itemList");
    for (int row = 0; row < items.count(); ++row)
        m_list->addItem(sourceInfoOf(items.at(row)).value(SourceKey::DisplayName).toString());
    // Gives currentItem() a valid row from the start. It passes currentRow() on unchecked, and
    // that is -1 while no row is current.
    m_list->setCurrentRow(0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto addButton = [&](const char* name, const QString& text, void (HostWindow::*open)()) {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, open);
        buttons->addWidget(button);
    };
    addButton("effectsButton", tr("&Effects..."), &HostWindow::openEffects);
    addButton("threeDButton", tr("&3D..."), &HostWindow::open3D);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

KxmTaskItem& HostWindow::currentItem() const
{
    return m_items.at(m_list->currentRow());
}

void HostWindow::openEffects()
{
    m_effectTool->open(currentItem());
}

void HostWindow::open3D()
{
    // The wizard edits the item in place, so nothing else may work on it, or quit, until it has closed.
    if (!m_effectTool->close())
        return;
    KxmTaskItem& item = currentItem();
    // Taken before the wizard is made, so that files of its own are not among them.
    const QSet<QString> filesBefore = WizardLeftovers::files();
    auto* wizard = new Kx3dWizard(&item, this);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->setWindowTitle(tr("3D - %1").arg(m_list->currentItem()->text()));
    wizard->resize(kWizardSize); // Its frame is fitted into the screen as it opens.
    // The item has been changed in place already, so there is nothing to copy back and the signal
    // alone is sent.
    connect(wizard, &Kx3dWizard::sglQuit, this,
            [this](KxmTaskItem* item) { emit m_items.itemStored(*item); });
    m_leftovers->watch(*wizard, item, filesBefore);
    wizard->open();
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    // An event that is not accepted keeps the window open.
    event->setAccepted(m_effectTool->close());
}
