#pragma once

#include "app/itemlist.h"

#include <QPointer>

class KxEffectEditDialog;

/// Opens the effect dialog on an item and answers its signals. A dialog is made for one task item, so
/// each item gets a new one, and what the user declined to save goes with it.
class EffectTool : public QObject
{
    Q_OBJECT

public:
    /// The tool becomes a child of the window, as its dialogs do.
    EffectTool(ItemList& items, QWidget* window);

    /// Changes that are still unapplied in the dialog of another item are stored with that item.
    void open(KxmTaskItem& item);
    /// False when the user chose to go on editing.
    bool close();

private:
    void createDialog(KxmTaskItem& item);
    bool isOpen() const;

    ItemList& m_items;
    QWidget* m_window;
    QPointer<KxEffectEditDialog> m_dialog;
    const KxmTaskItem* m_item = nullptr;
};
