#pragma once

#include <QTableView>

#include "CursorModel.h"

// A grid bound to a cursor: the grid's current row and the cursor's current
// row are one, and every cell of the current row is drawn on blue.
class DataGrid : public QTableView {
    Q_OBJECT

public:
    DataGrid(const QString& name, Cursor& cursor, QList<GridColumn> columns, QWidget* parent);

    Cursor& cursor() const { return model_->cursor(); }
    // Makes the column of the field the selected one, on the current row.
    void selectField(const QString& field);
    int selectedColumn() const { return currentIndex().column(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyWidths();
    void followCursor();

    CursorModel* model_;
};
