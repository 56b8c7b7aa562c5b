#pragma once

#include <QStyledItemDelegate>

// Draws every grid's cells the same way: the current row on blue and a frame
// round the current cell, whether or not the grid has the focus. The text
// keeps the colour the view chose, the selection's text colour for the
// focused cell.
class CurrentRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    virtual int currentRow() const = 0;
    virtual int currentColumn() const = 0;
};
