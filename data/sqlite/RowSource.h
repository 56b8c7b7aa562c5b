#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "BuiltStatement.h"
#include "RowStore.h"
#include "Sqlite.h"

struct BuiltSelect;

// Where a row stands in a result read by its key: its CNT, then its rowid.
struct RowKey {
    Value count;
    qint64 rowid = 0;
};

// The engine's order of two keys: NULL first, then numbers by value, then
// texts by their UTF-8 bytes, and the rowid where the CNTs are equal.
int compareKeys(const RowKey& a, const RowKey& b);

// Where a cursor's rows come from, a page at a time.
//
// Any text is read forward, in the engine's own order, by one statement that
// stays open between the pages. A SELECT the builder made whose text ends in
// "order by CNT" is read by its key instead, CNT and then rowid, which is the
// order the engine gives it (over the CNT index, and its sort keeps the rowid
// order of equal CNTs): pages from either end, after or before a key, and the
// rows of one CNT, each by a statement of its own. The last rows are then
// reached without reading the ones before them, and rows written between two
// pages are read as they are stored.
class RowSource {
public:
    RowSource(Connection& db, const BuiltSelect* built, const BuiltStatement& select);
    ~RowSource();
    RowSource(const RowSource&) = delete;
    RowSource& operator=(const RowSource&) = delete;

    const QStringList& names() const { return names_; }
    bool byKey() const { return keyColumn_ >= 0; }
    // The position of CNT among the fields of a result read by its key.
    int keyColumn() const { return keyColumn_; }
    RowKey keyOf(const RowStore& rows, int row) const;

    // Each reads up to count rows into page and is true when it reached the
    // end of the result in its direction. next continues where the last page
    // ended: after the given key where the result is read by its key.
    bool first(RowStore& page, int count);
    bool next(RowStore& page, int count, const RowKey& after);
    // By key only, the rows in reverse order.
    bool last(RowStore& page, int count);
    bool before(RowStore& page, int count, const RowKey& key);
    // By key only: every row whose CNT equals the given text, in order.
    void withCount(RowStore& page, const QString& count);

private:
    // Reads the rows of base narrowed by condition in the given order, up to
    // count of them; the number read.
    int readWhere(RowStore& page, int count, const QString& condition, const QString& order, const RowKey& key);
    bool readForward(RowStore& page, int count);
    int readOn(Statement& statement, RowStore& page, int count);

    Connection& db_;
    QString sql_;
    std::vector<Value> values_;
    bool withRowid_ = false;
    QStringList names_;
    int keyColumn_ = -1;
    // The builder's statement without its ordering, read by key.
    QString base_;
    // The statement that reads forward where there is no key, until it is
    // read to its end.
    std::unique_ptr<Statement> forward_;
};
