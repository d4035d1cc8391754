#pragma once

#include <QItemDelegate>
#include <QStyledItemDelegate>

/// Gives every row of a list one height; the rows are drawn by their widgets.
class KxListItemDelegate : public QStyledItemDelegate
{
public:
    KxListItemDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_height(height)
    {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, m_height}; }

private:
    int m_height;
};

/// The same for a tree, where it leaves even the selection to the row's widget.
class KxEffectTreeWidgetDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    KxEffectTreeWidgetDelegate(int height, QObject* parent)
        : QItemDelegate(parent)
        , m_height(height)
    {}

    void setItemHeight(int height) { m_height = height; }

    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, m_height}; }

private:
    int m_height;
};
