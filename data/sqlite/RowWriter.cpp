/*
 * Builds and runs the SQL that stores, changes or deletes one row. Statement text and bound values
 * are made separately and meet only by parameter number, so rowCondition and bindRow must count
 * alike: the rowid first, then the columns in table order. update and remove end in runOnRow,
 * while insert commits by itself. The value vectors are indexed without a check and need an entry
 * for every column.
 */
#include "RowWriter.h"

#include <QStringList>

#include "Error.h"

namespace {

// A quote within the name is doubled, so a"b becomes "a""b".
QString identifier(const QString& name)
{
    QString inner = name;
    return u'"' + inner.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}

QString RowWriter::tableName() const
{
    return identifier(table_.table);
}

QString RowWriter::columnName(int column) const
{
    return identifier(table_.columns[column].name);
}

// With first as 1 and two columns, ?1 is the rowid and ?2 and ?3 are the old values.
QString RowWriter::rowCondition(int first) const
{
    QString condition = QStringLiteral("rowid = ?%1").arg(first);
    for (int c = 0; c < table_.columnCount(); ++c)
        condition += QStringLiteral(" and %1 is ?%2").arg(columnName(c)).arg(first + 1 + c);
    return condition;
}

void RowWriter::bindRow(Statement& statement, int first, qint64 rowid, const std::vector<Value>& before) const
{
    statement.bind(first, rowid);
    for (int c = 0; c < table_.columnCount(); ++c)
        statement.bind(first + 1 + c, before[c]);
}

void RowWriter::runOnRow(Statement& statement, Transaction& transaction)
{
    statement.step();
    // Checked before the commit, which the throw then skips.
    if (db_.changes() != 1)
        throw MavoError(QStringLiteral("%1 の行が見つかりません(ほかの操作で変更または削除されています)").arg(table_.table));
    transaction.commit();
}

qint64 RowWriter::insert(const std::vector<Value>& values)
{
    QStringList columns;
    QStringList parameters;
    for (int c = 0; c < table_.columnCount(); ++c) {
        columns << columnName(c);
        parameters << QStringLiteral("?%1").arg(c + 1);
    }
    // Declared before the statement, so that on an exception the statement is destroyed first.
    Transaction transaction(db_);
    Statement statement(db_.handle(), QStringLiteral("insert into %1 (%2) values (%3)")
                                          .arg(tableName(), columns.join(QStringLiteral(", ")),
                                               parameters.join(QStringLiteral(", "))));
    // SQLite numbers parameters from 1, while the columns are counted from 0.
    for (int c = 0; c < table_.columnCount(); ++c)
        statement.bind(c + 1, values[c]);
    statement.step();
    const qint64 rowid = db_.lastInsertRowid();
    transaction.commit();
    return rowid;
}

void RowWriter::update(qint64 rowid, const std::vector<Value>& before, const std::vector<Value>& after)
{
    QStringList assignments;
    for (int c = 0; c < table_.columnCount(); ++c)
        assignments << QStringLiteral("%1 = ?%2").arg(columnName(c)).arg(c + 1);
    // The new values take the first numbers: with three columns they are ?1 to ?3, the rowid is ?4
    // and the old values are ?5 to ?7.
    const int first = table_.columnCount() + 1;
    Transaction transaction(db_);
    Statement statement(db_.handle(), QStringLiteral("update %1 set %2 where %3")
                                          .arg(tableName(), assignments.join(QStringLiteral(", ")),
                                               rowCondition(first)));
    for (int c = 0; c < table_.columnCount(); ++c)
        statement.bind(c + 1, after[c]);
    bindRow(statement, first, rowid, before);
    runOnRow(statement, transaction);
}

void RowWriter::remove(qint64 rowid, const std::vector<Value>& before)
{
    Transaction transaction(db_);
    Statement statement(db_.handle(), QStringLiteral("delete from %1 where %2").arg(tableName(), rowCondition(1)));
    bindRow(statement, 1, rowid, before);
    runOnRow(statement, transaction);
}
