#pragma once

#include <vector>

#include <QHash>
#include <QString>

class CursorModel;
class QTableView;

// Sizes the columns of a grid over a cursor. A column whose field has a
// display width is that many digits wide; one without is as wide as its
// widest value among the first rows, and such columns give way, the widest
// first, until every column fits the grid, none narrower than its title.
//
// A page sets its columns' display widths one by one right after a reload,
// and a reload mostly shows the texts shown before: each column is measured
// once per reload, and each text's width kept for the grid's font.
class ColumnWidths {
public:
    ColumnWidths(QTableView& grid, const CursorModel& model);

    // The cursor's display widths changed.
    void apply();
    // The rows were replaced: the columns sized by their values are measured
    // again.
    void rowsReplaced();
    // The grid's font changed: every text is measured again.
    void fontChanged();
    // The grid was resized. Widths a page set stay as the user may have
    // dragged them.
    void gridResized();

private:
    // A column's width as its field asks for it, and the least it may be
    // given to fit the grid.
    struct ColumnWidth {
        int natural;
        int least;
    };

    int fieldWidth(int column, int field);
    int textWidth(const QString& text);
    void fit();

    QTableView& grid_;
    const CursorModel& model_;
    std::vector<ColumnWidth> widths_;
    // Some column is sized by its values, and refitted as the grid resizes.
    bool byFields_ = false;
    // What each column measured since the rows were last replaced (-1 not
    // yet), and the width of each text measured in the grid's font.
    std::vector<int> measured_;
    QHash<QString, int> textWidths_;
};
