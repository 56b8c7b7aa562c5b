#pragma once

#include <vector>

#include <QObject>
#include <QString>

#include "RowCheck.h"
#include "Structure.h"
#include "Value.h"

class Connection;
class RowStretch;

// The edit of a cursor's current row: browsed, edited or inserted. A typed
// text is checked against its column and put into the row held; posting
// writes the row through RowWriter, or drops a new row left untouched, and
// cancelling puts back what the row held before. The rows and the current
// one are the stretch's; the buffer keeps the state and the row as it was.
class EditBuffer : public QObject {
    Q_OBJECT

public:
    enum class State { Browse, Edit, Insert };

    EditBuffer(Connection& db, RowStretch& rows) : db_(db), rows_(rows) {}

    // The table the rows are written to, none for rows that cannot be, and
    // what it asks of a row before it is written.
    void setTable(const TableStructure& table, RowCheck check = {})
    {
        table_ = table;
        check_ = std::move(check);
    }
    const TableStructure& table() const { return table_; }
    bool canWrite() const { return !table_.columns.empty(); }
    State state() const { return state_; }
    // The pending row differs from what it was when its editing began.
    bool isModified() const;
    // True while the buffer writes a row: the change then told is its own.
    bool isWriting() const { return writing_; }

    // Into a field of the current row; a refused text changes nothing.
    void setFieldText(int index, const QString& text);
    // A new empty row, made current, at a position of the rows held.
    void add(int at);
    // Writes the pending row, or drops a new row left untouched; the
    // position of a dropped row, -1 when none was dropped. A row the table
    // does not hold is stored as a new one.
    int post();
    void cancel();
    // Deletes the current row from the table; a row it does not hold is only
    // dropped.
    void remove();
    // Forgets the edit with the rows it was made on.
    void clear();

signals:
    // The values or the editing state of a row changed.
    void rowChanged(int row);

private:
    void drop();
    void endEdit();
    // The rowid the current row is stored under; none for a new row.
    std::optional<qint64> storedRowid() const;

    Connection& db_;
    RowStretch& rows_;
    TableStructure table_;
    RowCheck check_;
    State state_ = State::Browse;
    // The current row as it was when its editing began.
    std::vector<Value> before_;
    bool writing_ = false;
};
