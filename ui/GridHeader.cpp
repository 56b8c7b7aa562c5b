#include "GridHeader.h"

#include <QEvent>

GridHeader::GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    // As the table view's own headers are.
    setSectionsClickable(true);
}

// A section's size depends only on its title here: the titles keep one
// alignment and carry no icon and no sort indicator.
QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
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
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        sizes_.clear();
    QHeaderView::changeEvent(event);
}
