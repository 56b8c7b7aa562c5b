#include "EntryBook.h"

#include "BoundStatement.h"
#include "Builder.h"
#include "Cursor.h"
#include "Numbers.h"
#include "Sqlite.h"

namespace {

const QString inCountOrder = QStringLiteral(" order by CNT ");

// A row with a numeric text that is no number builds no statement; it is
// refused in the words the engine's refusal of an empty statement took.
NotStored nothingToRun()
{
    return NotStored(QStringLiteral("実行するSQL文がありません"));
}

}

EntryBook::EntryBook(Connection& db, Builder& builder, const QString& table, const QString& paidOutField,
                     const QString& receivedField)
    : db_(db), builder_(builder), columns_{table, std::nullopt, paidOutField, receivedField}
{
}

BalanceRows EntryBook::rows(const std::optional<Value>& account) const
{
    BalanceRows rows = columns_;
    rows.account = account;
    return rows;
}

const TableStructure* EntryBook::structure()
{
    return builder_.structureOf(table());
}

BuiltStatement EntryBook::select(const std::optional<Value>& account)
{
    const SqlTail where = rows(account).where();
    return builder_.select(table(), {where.text + inCountOrder, where.values});
}

// The search has always put the text into its pattern as it stands, with no
// escape character: "%" and "_" match any characters, as users know them to.
// The engine reads a pattern only up to a NUL, which would search for less
// than was typed.
BuiltStatement EntryBook::search(const std::optional<Value>& account, const QString& text)
{
    if (text.contains(QChar(0)))
        throw MavoError(QStringLiteral("文字 NUL を含む値はデータベースに渡せません"));
    const SqlTail where = rows(account).where(QStringLiteral("TYO like ?"), {textValue(u'%' + text + u'%')});
    return builder_.select(table(), {where.text + inCountOrder, where.values});
}

// A CNT stored as text sorts after every number, so the highest may be no
// number at all: that is named rather than numbered over.
int EntryBook::nextCount()
{
    Statement max(db_.handle(), QStringLiteral("select max(CNT) from ") + table());
    max.step();
    const Field highest(max.column(0));
    return highest.asString().isEmpty() ? 1 : Numbers::checked(qint64(highest.asInteger()) + 1);
}

// A balance stored as the empty text counts as 0, as a NULL does.
int EntryBook::previousBalance(const std::optional<Value>& account, std::optional<int> before)
{
    const BalanceRows book = rows(account);
    const SqlTail where = before ? book.where(QStringLiteral("CNT < ?"), {integerValue(*before)}) : book.where();
    BoundStatement last(db_, {QStringLiteral("select ZG from ") + table() + where.text
                                  + QStringLiteral(" order by CNT desc limit 1"),
                              where.values});
    const Field zg = last.step() ? Field(last.column(0)) : Field();
    return zg.asString().isEmpty() ? 0 : zg.asInteger();
}

void EntryBook::add(const QStringList& row)
{
    const BuiltStatement insert = builder_.insert(table(), row);
    if (insert.isEmpty())
        throw nothingToRun();
    try {
        Transaction transaction(db_);
        run(db_, insert);
        transaction.commit();
    } catch (const MavoError& e) {
        throw NotStored(e.message());
    }
}

// A corrected amount leaves no stale balance behind it: the rows after it
// take their balances in the same transaction, all or nothing.
std::optional<int> EntryBook::modify(const QStringList& row, int count, const std::optional<Value>& account)
{
    const BuiltStatement update =
        builder_.update(table(), row, {QStringLiteral(" where CNT = ?"), {integerValue(count)}});
    if (update.isEmpty())
        throw nothingToRun();
    try {
        Transaction transaction(db_);
        // An UPDATE that finds no row succeeds without storing anything: the
        // row was deleted (in the grid, or by an import) after it was taken.
        if (run(db_, update) == 0)
            return std::nullopt;
        const int carried = Balances::carryForward(db_, rows(account), QString::number(count));
        transaction.commit();
        return carried;
    } catch (const EngineError& e) {
        throw NotStored(e.message());
    }
}
