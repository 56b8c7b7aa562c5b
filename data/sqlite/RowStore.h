#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <QByteArray>

#include "Sqlite.h"

// The rows of a cursor, kept compact: each row is one record of its values
// as the engine gives them in UTF-8, one after the other in a single buffer,
// and a value becomes a Value only when it is read. A ledger of a million
// rows then needs little more memory than its text, where a Value per field
// would need several times that.
//
// A changed or new row is written as a new record at the end of the buffer;
// the old record stays unused until the rows are loaded again.
// A store that many pages were read into is one buffer all the same: each
// page's records are copied to its end.
class RowStore {
public:
    // The rowid of a row a result shows that its table does not hold (the
    // select read none for it): an edit of it stores a new row.
    static constexpr qint64 notStored = std::numeric_limits<qint64>::min();

    int size() const { return int(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    // Drops every row; the rows to come have the given number of fields.
    void reset(int columns);
    void swap(RowStore& other) noexcept;

    // Appends the current row of a statement, its columns from firstColumn
    // on; the rowid is the row's identity for writing.
    void appendFrom(const Statement& statement, int firstColumn, qint64 rowid);

    Value value(int row, int column) const;
    std::vector<Value> values(int row) const;
    qint64 rowid(int row) const { return rows_.at(row).rowid; }

    void setValues(int row, const std::vector<Value>& values);
    void setRowid(int row, qint64 rowid) { rows_.at(row).rowid = rowid; }
    void insert(int at, const std::vector<Value>& values);
    // Inserts the given rows of another store, in that order, at a position.
    void insertRows(int at, const RowStore& other, const std::vector<int>& rows);
    void remove(int at);

private:
    struct Row {
        qsizetype offset;
        qint64 rowid;
    };

    qsizetype writeRecord(const std::vector<Value>& values);
    void writeField(Value::Kind kind, QByteArrayView utf8, double real);
    // The position of a column's field within its row's record.
    const char* fieldOf(int row, int column) const;

    int columns_ = 0;
    QByteArray buffer_;
    std::vector<Row> rows_;
};
