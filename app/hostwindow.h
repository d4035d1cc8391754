#pragma once

#include "app/itemlist.h"

#include <QWidget>

class EffectTool;
class WizardLeftovers;
class QListWidget;

/// The list of the given videos, with a button for each of the library's tools.
class HostWindow : public QWidget
{
    Q_OBJECT

public:
    /// The items must outlive the window.
    explicit HostWindow(ItemList& items);

    void openEffects();
    void open3D();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    KxmTaskItem& currentItem() const;

    ItemList& m_items;
    QListWidget* m_list;
    EffectTool* m_effectTool;
    WizardLeftovers* m_leftovers;
};
