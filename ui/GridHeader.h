#pragma once

#include <QHash>
#include <QHeaderView>

class QTableView;

// A grid's header that measures each title once for its font. The grid's
// model is reset at every reload, after which a plain header measures all its
// sections again (for its own height and for the columns' least widths),
// which cost more than reading a short table's rows.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation orientation, QWidget* parent);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void changeEvent(QEvent* event) override;

private:
    mutable QHash<QString, QSize> sizes_;
};

// What every grid of the window shares: these headers, titles centred, rows
// of the font's height that the user cannot resize, one cell current at a
// time, and a cell edited by typing, F2 or a double click.
void setUpGrid(QTableView& grid);
