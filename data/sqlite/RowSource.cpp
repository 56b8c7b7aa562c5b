/*
 * Reads a query's rows in pages by one of two routes, which the constructor picks. A built SELECT
 * ordered by CNT loses that tail and becomes base_, which readWhere wraps in a new statement for
 * each page. Anything else keeps forward_ open, and readForward goes on stepping it. Both end in
 * readOn, which appends to the page. last, before and withCount have only base_ to read from, so
 * they need byKey to be true.
 */
#include "RowSource.h"

#include <algorithm>

#include <QRegularExpression>

#include "BuiltSelects.h"

namespace {

const QString countOrder = QStringLiteral("CNT, rowid");
const QString reversedOrder = QStringLiteral("CNT desc, rowid desc");
// Named, so that they follow the values of the statement they narrow.
const QString keyCount = QStringLiteral(":cnt");
const QString keyRowid = QStringLiteral(":rowid");

// The tail that makes a built SELECT one read by its key.
const QRegularExpression& orderedByCount()
{
    static const QRegularExpression tail(QStringLiteral("\\s+order\\s+by\\s+CNT\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return tail;
}

qint64 rowidOf(const Statement& statement)
{
    return statement.raw(0).kind == Value::Kind::Null ? RowStore::notStored : statement.integer(0);
}

}

int compareKeys(const RowKey& a, const RowKey& b)
{
    if (const int byCount = Value::compare(a.count, b.count))
        return byCount;
    return a.rowid < b.rowid ? -1 : (b.rowid < a.rowid ? 1 : 0);
}

RowSource::RowSource(Connection& db, const BuiltSelect* built, const BuiltStatement& select)
    : db_(db), sql_(built ? built->sqlWithRowid : select.text), values_(select.values), withRowid_(built != nullptr)
{
    // Prepared on both routes for the column names; a result read by key lets it go unstepped when
    // the constructor ends.
    auto statement = std::make_unique<Statement>(db_.handle(), sql_);
    bindValues(*statement, values_);
    for (int c = withRowid_ ? 1 : 0; c < statement->columnCount(); ++c)
        names_ << statement->columnName(c);
    const auto isCount = [](const QString& name) { return name.compare(u"CNT", Qt::CaseInsensitive) == 0; };
    const int count = int(std::find_if(names_.cbegin(), names_.cend(), isCount) - names_.cbegin());
    if (built && count < names_.size() && orderedByCount().match(built->sql).hasMatch()) {
        // Counted without the leading rowid: for columns rowid, A, CNT this is 1, not 2.
        keyColumn_ = count;
        base_ = QString(sql_).remove(orderedByCount());
    } else {
        forward_ = std::move(statement);
    }
}

RowSource::~RowSource() = default;

RowKey RowSource::keyOf(const RowStore& rows, int row) const
{
    return {rows.value(row, keyColumn_), rows.rowid(row)};
}

bool RowSource::first(RowStore& page, int count)
{
    if (!byKey())
        return readForward(page, count);
    // Fewer rows than asked for means the end. A result of exactly count rows gives false here,
    // and the following next reads none and gives true.
    return readWhere(page, count, {}, countOrder, {}) < count;
}

bool RowSource::next(RowStore& page, int count, const RowKey& after)
{
    if (!byKey())
        return readForward(page, count);
    if (!after.count.isNull()) {
        // After the key (5, 12), rows (5, 13) and (6, 1) pass and (5, 12) does not. The first term
        // follows from the second and serves as a plain lower bound to search by.
        const QString later = QStringLiteral("CNT >= :cnt and (CNT > :cnt or rowid > :rowid)");
        return readWhere(page, count, later, countOrder, after) < count;
    }
    // Rows without a CNT come first, by rowid; every row with one follows.
    const int read = readWhere(page, count, QStringLiteral("CNT is null and rowid > :rowid"), countOrder, after);
    // Fills up the same page: with count 50 and 20 rows left without a CNT, 30 are read here. With
    // nothing left to fill, readWhere returns at once and the result is false.
    return read + readWhere(page, count - read, QStringLiteral("CNT is not null"), countOrder, after) < count;
}

bool RowSource::last(RowStore& page, int count)
{
    return readWhere(page, count, {}, reversedOrder, {}) < count;
}

bool RowSource::before(RowStore& page, int count, const RowKey& key)
{
    if (key.count.isNull())
        return readWhere(page, count, QStringLiteral("CNT is null and rowid < :rowid"), reversedOrder, key) < count;
    const QString earlier = QStringLiteral("CNT <= :cnt and (CNT < :cnt or rowid < :rowid)");
    // In reverse order the rows without a CNT come last, so they are read only once those with one
    // run short.
    const int read = readWhere(page, count, earlier, reversedOrder, key);
    return read + readWhere(page, count - read, QStringLiteral("CNT is null"), reversedOrder, key) < count;
}

void RowSource::withCount(RowStore& page, const QString& count)
{
    Value text;
    text.kind = Value::Kind::Text;
    text.text = count;
    // A negative count sets no limit, and the rowid of 0 is not bound because the condition does
    // not name it.
    readWhere(page, -1, QStringLiteral("CNT = :cnt"), countOrder, {text, 0});
}

int RowSource::readWhere(RowStore& page, int count, const QString& condition, const QString& order,
                         const RowKey& key)
{
    if (count == 0)
        return 0;
    QString sql = QStringLiteral("select * from (%1)").arg(base_);
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    sql += QStringLiteral(" order by ") + order;
    if (count > 0)
        sql += QStringLiteral(" limit %1").arg(count);
    Statement statement(db_.handle(), sql);
    bindValues(statement, values_);
    // Only the parameters the condition names exist in the statement, so each is looked up only
    // then.
    if (condition.contains(keyCount))
        statement.bind(statement.parameter(keyCount), key.count);
    if (condition.contains(keyRowid))
        statement.bind(statement.parameter(keyRowid), key.rowid);
    return readOn(statement, page, count);
}

// A statement read to its end is let go at once: an open one keeps the
// connection, and the ledger's lock with it, from closing.
bool RowSource::readForward(RowStore& page, int count)
{
    if (!forward_)
        return true;
    const bool end = readOn(*forward_, page, count) < count;
    // Later calls then find no statement and report the end without adding rows.
    if (end)
        forward_.reset();
    return end;
}

int RowSource::readOn(Statement& statement, RowStore& page, int count)
{
    const int firstField = withRowid_ ? 1 : 0;
    int read = 0;
    // The count is tested before step: a row stepped to but not appended would be missing from the
    // next page of a forward read.
    while ((count < 0 || read < count) && statement.step()) {
        page.appendFrom(statement, firstField, withRowid_ ? rowidOf(statement) : 0);
        ++read;
    }
    return read;
}
