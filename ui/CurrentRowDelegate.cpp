/*
 * Paints a cell through the widget's style, giving the current row its own background in place of
 * the selection's; the subclass tells which cell is current.
 */
#include "CurrentRowDelegate.h"

#include "Fields.h"
#include "Style.h"

void CurrentRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool onCurrentRow = index.row() == currentRow();
    if (onCurrentRow) {
        // Left selected, the cell would get the style's highlight over the brush set below.
        if (opt.state & QStyle::State_Selected) {
            opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
            opt.state &= ~QStyle::State_Selected;
        }
        opt.backgroundBrush = Colors::currentRow;
    }
    const QWidget* widget = opt.widget;
    widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (onCurrentRow && index.column() == currentColumn())
        drawFocusFrame(painter, option.rect);
}
