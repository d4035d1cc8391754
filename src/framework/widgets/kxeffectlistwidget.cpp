/*
 * A list whose rows are drawn by widgets, with lookups from row to widget and back. Keys are
 * reported before the list acts on them, and a removal is announced only when the list is
 * consistent again.
 */
#include "framework/widgets/kxeffectlistwidget.h"

#include "framework/widgets/rowdelegates.h"

#include <QHBoxLayout>
#include <QKeyEvent>

KxEffectListWidget::KxEffectListWidget(QWidget* parent)
    : QListWidget(parent)
{
    setProperty("no_mac_qt_48", true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

KxEffectListWidget* KxEffectListWidget::createIn(QWidget* frame, int rowHeight)
{
    auto* list = new KxEffectListWidget(frame);
    list->setTabKeyNavigation(true);
    list->setItemDelegate(new KxListItemDelegate(rowHeight, list));

    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins({});
    layout->addWidget(list);
    return list;
}

bool KxEffectListWidget::isToggleKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

KxListItemWidget* KxEffectListWidget::rowWidget(int row) const
{
    return item(row) ? qobject_cast<KxListItemWidget*>(itemWidget(item(row))) : nullptr;
}

int KxEffectListWidget::rowOf(const QObject* rowWidget) const
{
    // Without the null test, a null argument would match the first row that has no widget.
    for (int row = 0; rowWidget && row < count(); ++row) {
        if (itemWidget(item(row)) == rowWidget)
            return row;
    }
    return -1;
}

void KxEffectListWidget::showRow(int row)
{
    scrollToItem(item(row), EnsureVisible);
    setCurrentRow(row);
}

void KxEffectListWidget::removeRow(int row)
{
    if (!item(row))
        return;
    {
        // takeItem would announce a row that is counted with the removed one still in place.
        const QSignalBlocker blocker(this);
        // takeItem gives up ownership, so the item has to be deleted here.
        delete takeItem(row);
        // Removing row 2 of 3 leaves two rows and selects min(2, 1) = 1; removing the only row
        // gives -1, no current row.
        setCurrentRow(std::min(row, count() - 1));
    }
    // Sent even if the number is unchanged, since a different item may now stand at it.
    emit currentRowChanged(currentRow());
}

void KxEffectListWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Insert)
        emit insertKeyPressed();
    else if (event->key() == Qt::Key_Backspace)
        emit delKeyPressed();
    else
        emit keyPressed(event->key());
    QListWidget::keyPressEvent(event);
}
