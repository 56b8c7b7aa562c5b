#pragma once

#include <vector>

#include <QString>

#include "Sqlite.h"
#include "Structure.h"

// Writes one row of a table the way a grid edit leaves it: an INSERT, an
// UPDATE or a DELETE with bound values, each in a transaction of its own that
// is committed at once. A stored row is found by its rowid and by every value
// it held before the change (a NULL matched with IS NULL): rows equal in
// every column stay apart, and a row that changed in the meantime is left
// alone and reported instead of overwritten.
class RowWriter {
public:
    RowWriter(Connection& db, const TableStructure& table) : db_(db), table_(table) {}

    // The rowid of the new row.
    qint64 insert(const std::vector<Value>& values);
    void update(qint64 rowid, const std::vector<Value>& before, const std::vector<Value>& after);
    void remove(qint64 rowid, const std::vector<Value>& before);

private:
    QString tableName() const;
    QString columnName(int column) const;
    // "rowid = ?first and C1 is ?first+1 and ..."
    QString rowCondition(int first) const;
    void bindRow(Statement& statement, int first, qint64 rowid, const std::vector<Value>& before) const;
    // Runs the statement, which must change exactly one row, and commits.
    void runOnRow(Statement& statement, Transaction& transaction);

    Connection& db_;
    const TableStructure& table_;
};
