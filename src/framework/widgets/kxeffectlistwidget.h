#pragma once

#include "framework/widgets/kxlistitemwidget.h"

#include <QListWidget>

/// The list of a settings panel. It reports each key as a signal, and then handles it as any list does.
class KXEFFECTEDIT_EXPORT KxEffectListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit KxEffectListWidget(QWidget* parent = nullptr);

    /// A list with rows of that height, which fills the frame and belongs to it.
    static KxEffectListWidget* createIn(QWidget* frame, int rowHeight);
    /// Whether the key switches the current row on or off.
    static bool isToggleKey(int key);

    /// Null when there is no such row.
    KxListItemWidget* rowWidget(int row) const;
    /// The row that the widget draws, or -1.
    int rowOf(const QObject* rowWidget) const;

    /// Scrolls to the row and makes it current.
    void showRow(int row);
    /// Deletes the row and makes the one in its place current, or else the last. currentRowChanged is
    /// emitted once, when the removal is over.
    void removeRow(int row);

signals:
    void insertKeyPressed();
    /// Backspace, which is labelled "delete" on a Mac.
    void delKeyPressed();
    void keyPressed(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
