#include "app/hostwindow.h"

#include "app/effecttool.h"
#include "effectdata/sourceinfo.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>

HostWindow::HostWindow(ItemList& items)
    : m_items(items)
    , m_list(new QListWidget)
    , m_effectTool(new EffectTool(items, this))
{
    setWindowTitle(tr("Videos"));
    resize(420, 240);

    m_list->setObjectName("itemList");
    for (int row = 0; row < items.count(); ++row)
        m_list->addItem(sourceInfoOf(items.at(row)).value(SourceKey::DisplayName).toString());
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

void HostWindow::closeEvent(QCloseEvent* event)
{
    event->setAccepted(m_effectTool->close());
}
