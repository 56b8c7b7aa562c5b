/*
 * Gives table views headers that remember measured section sizes, and applies the settings the
 * grids share. The sizes are kept by title and dropped when the font or the style changes.
 */
#include "GridHeader.h"

#include <QEvent>
#include <QTableView>

GridHeader::GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    // As the table view's own headers are.
    setSectionsClickable(true);
}

// A section's size depends only on its title here: the titles keep one
// alignment and carry no icon and no sort indicator.
QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    // Sections with the same title share one entry; without a model the key is the empty title.
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const auto found = sizes_.constFind(title);
    if (found != sizes_.cend())
        return found.value();
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    sizes_.insert(title, size);
    return size;
}

void GridHeader::changeEvent(QEvent* event)
{
    // Cleared before the base class handles the change, so that a measurement it triggers cannot
    // return a size of the old font.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        sizes_.clear();
    QHeaderView::changeEvent(event);
}

void setUpGrid(QTableView& grid)
{
    // The headers are replaced before anything is set on them: settings made on the previous
    // headers would be lost with them.
    grid.setHorizontalHeader(new GridHeader(Qt::Horizontal, &grid));
    grid.setVerticalHeader(new GridHeader(Qt::Vertical, &grid));
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    grid.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::AnyKeyPressed);
    QHeaderView* columns = grid.horizontalHeader();
    QHeaderView* rows = grid.verticalHeader();
    columns->setFont(grid.font());
    rows->setFont(grid.font());
    // Six pixels are added to the font's height: a height of 16 gives rows of 22.
    rows->setDefaultSectionSize(grid.fontMetrics().height() + 6);
    columns->setDefaultAlignment(Qt::AlignCenter);
    columns->setHighlightSections(false);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setHighlightSections(false);
}
