// The cursor and its write-back over whatever another program may have
// stored: any SQLite type in any column, NULLs, huge texts, invalid UTF-8 and
// blobs. Reading a field as text or as an integer works or raises the
// program's error; any sequence of moves and grid edits either works or
// raises it; and whenever no edit is pending the cursor holds exactly the
// rows the table holds.

#include <algorithm>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <QStringList>

#include "Cursor.h"
#include "Error.h"
#include "FuzzCheck.h"
#include "FuzzText.h"
#include "ScratchLedger.h"

using fuzzcheck::require;

namespace {

// Column names come from the position, so they stay distinct: position 3 gives C3. The type is one
// of six plain names, but the length may be NULL or run from -1 to 20, and the last entry may be
// any stored value, so the structure the builder reads can be damaged.
StructureRow consumeColumn(FuzzedDataProvider& in, int position)
{
    static const char* const types[] = {"nchar", "varchar", "Integer", "Real", "text", "NCHAR"};
    const QString name = QStringLiteral("C%1").arg(position);
    const StoredValue length = in.ConsumeBool() ? StoredValue{} : StoredValue::whole(in.ConsumeIntegralInRange(-1, 20));
    return {name, StoredValue::text(QString::fromLatin1(in.PickValueInArray(types))), length, StoredValue::consume(in)};
}

// Writes with SQLite directly, past the cursor and its conversions, so a cell can hold a value
// that typing would not produce. For three columns the statement is "insert into FZT values
// (?1,?2,?3)". Zero rows is a valid outcome and gives the cursor an empty table.
void fillTable(ScratchLedger& ledger, FuzzedDataProvider& in, int columns)
{
    QStringList parameters;
    for (int c = 1; c <= columns; ++c)
        parameters << QStringLiteral("?%1").arg(c);
    const QByteArray sql = QStringLiteral("insert into FZT values (%1)").arg(parameters.join(u',')).toUtf8();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(ledger.db(), sql.constData(), -1, &insert, nullptr);
    for (int rows = in.ConsumeIntegralInRange(0, 10); rows > 0; --rows) {
        for (int c = 1; c <= columns; ++c)
            StoredValue::consume(in).bind(insert, c);
        require(sqlite3_step(insert) == SQLITE_DONE, QStringLiteral("a stored row was refused"));
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the next
        // row depends on this.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

QString shown(const Value& value)
{
    // The quotes keep a NULL apart from an empty text and from the text NULL.
    return value.isNull() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(value.text);
}

// The rows of the table as the data layer reads them, in no particular order.
QStringList tableRows(ScratchLedger& ledger, const QString& select)
{
    Statement statement(ledger.db(), select);
    QStringList rows;
    while (statement.step()) {
        QStringList values;
        for (int c = 0; c < statement.columnCount(); ++c)
            values << shown(statement.column(c));
        rows << values.join(u',');
    }
    // Sorting drops the order but keeps duplicates, so two equal rows on one side do not match one
    // on the other.
    rows.sort();
    return rows;
}

// Formats and sorts as tableRows does, since checkRows compares the two lists exactly. It reads by
// index and leaves the current row where it is.
QStringList cursorRows(const Cursor& cursor)
{
    QStringList rows;
    for (int r = 0; r < cursor.recordCount(); ++r) {
        QStringList values;
        for (int c = 0; c < cursor.fieldCount(); ++c)
            values << shown(cursor.value(r, c));
        rows << values.join(u',');
    }
    rows.sort();
    return rows;
}

void readCurrent(const Cursor& cursor)
{
    for (int c = 0; c < cursor.fieldCount(); ++c) {
        const Field field = cursor.fieldAt(c);
        field.asString();
        // Caught for each column, so one value that is no integer does not stop the columns after
        // it from being read.
        try {
            field.asInteger();
        } catch (const MavoError&) {
        }
    }
}

void readAll(const Cursor& cursor)
{
    for (int r = 0; r < cursor.recordCount(); ++r) {
        for (int c = 0; c < cursor.fieldCount(); ++c) {
            try {
                Field(cursor.value(r, c)).asInteger();
            } catch (const MavoError&) {
            }
        }
    }
}

// Close has to stay last: operate draws a number from 0 to Close, and an entry placed after it
// would never be picked.
enum class Operation {
    Read, First, Last, Next, Prior, MoveTo, Locate, Type, Insert, Append, Post, Cancel, Remove, Reopen, ReadAll, Close
};

void run(Cursor& cursor, FuzzedDataProvider& in, const std::vector<StructureRow>& columns, Operation operation)
{
    switch (operation) {
    case Operation::Read: return readCurrent(cursor);
    case Operation::First: return cursor.first();
    case Operation::Last: return cursor.last();
    case Operation::Next: return cursor.next();
    case Operation::Prior: return cursor.prior();
    // Reaches past both ends on purpose: with 3 rows it draws -2 to 4, while only 0 to 2 are rows.
    case Operation::MoveTo: return cursor.moveTo(in.ConsumeIntegralInRange(-2, cursor.recordCount() + 1));
    case Operation::Locate: {
        const int column = in.ConsumeIntegralInRange(0, int(columns.size()) - 1);
        cursor.locate(columns[size_t(column)].name, fuzztext::consumeText(in));
        return;
    }
    case Operation::Type: {
        // Unlike Locate, this may draw one column beyond the structure at either end: -1 or 3 when
        // there are three.
        const int column = in.ConsumeIntegralInRange(-1, int(columns.size()));
        cursor.setFieldText(column, in.ConsumeBool() ? fuzztext::consumeNumberText(in) : fuzztext::consumeText(in));
        // A typed cell is usually left at once, which writes it.
        if (in.ConsumeBool())
            cursor.post();
        return;
    }
    case Operation::Insert: return cursor.insert();
    case Operation::Append: return cursor.append();
    case Operation::Post: return cursor.post();
    case Operation::Cancel: return cursor.cancel();
    case Operation::Remove: return cursor.remove();
    case Operation::Reopen: return cursor.open();
    case Operation::ReadAll: return readAll(cursor);
    case Operation::Close: return cursor.close();
    }
}

// Runs one operation; true when it may have written to the table.
bool operate(Cursor& cursor, FuzzedDataProvider& in, const std::vector<StructureRow>& columns)
{
    // Taken before the operation, because a post, a move or a reopen may settle the edit and leave
    // the state at Browse, which would hide that a write was possible.
    const bool pending = cursor.isOpen() && cursor.state() != Cursor::State::Browse;
    const auto operation = Operation(in.ConsumeIntegralInRange(0, int(Operation::Close)));
    try {
        run(cursor, in, columns, operation);
    } catch (const MavoError&) {
    }
    // Type may post within the same operation, and Remove needs no earlier edit. Insert and Append
    // only count through the operation that follows them, once the state is no longer Browse.
    return pending || operation == Operation::Type || operation == Operation::Remove;
}

// An open cursor without rows must stand at -1, and one with 4 rows at 0 to 3. A closed cursor is
// not checked.
void checkPosition(const Cursor& cursor)
{
    const int current = cursor.recNo();
    const int rows = cursor.recordCount();
    require(!cursor.isOpen() || (rows == 0 ? current == -1 : current >= 0 && current < rows),
            QStringLiteral("current row %1 of %2").arg(current).arg(cursor.recordCount()));
}

void checkRows(ScratchLedger& ledger, const Cursor& cursor, const QString& select)
{
    // During an edit the cursor may hold values the table has not received, so the two are
    // compared only in Browse.
    if (cursor.isOpen() && cursor.state() == Cursor::State::Browse)
        require(cursorRows(cursor) == tableRows(ledger, select), QStringLiteral("the cursor and the table disagree"));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once and kept for all inputs, so each input has to set its own structure, table,
    // select and cursor state below.
    static ScratchLedger ledger;
    FuzzedDataProvider in(data, size);
    std::vector<StructureRow> columns;
    for (int c = in.ConsumeIntegralInRange(1, 8); c > 0; --c)
        columns.push_back(consumeColumn(in, int(columns.size()) + 1));
    ledger.setStructure(columns);
    Builder& b = ledger.b;
    b.stnm = ScratchLedger::table();
    try {
        b.ucSql(SqlKind::CreateTable);
    } catch (const MavoError& e) {
        // A damaged catalogue is named in one message and never built from.
        require(e.message().startsWith(QStringLiteral("カタログ")), QStringLiteral("refused: ") + e.message());
        return 0;
    }
    require(b.uexSql(), QStringLiteral("the scratch table was not created: ") + b.lastError());
    fillTable(ledger, in, int(columns.size()));

    b.swh = QStringLiteral(" order by rowid ");
    b.ucSql(SqlKind::Select);
    // A copy, so that checkRows keeps reading with the cursor's own select whatever the builder
    // makes later.
    const QString select = b.sqw;
    Cursor& cursor = ledger.dm.qgg;
    cursor.close();
    cursor.setSql(select);
    cursor.open();
    require(cursor.canModify(), QStringLiteral("a cursor on the builder's select cannot be edited"));
    // Reading every row again costs; it follows only what may have written.
    for (int op = 0; op < 64 && in.remaining_bytes() > 0; ++op) {
        const bool written = operate(cursor, in, columns);
        checkPosition(cursor);
        if (written)
            checkRows(ledger, cursor, select);
    }
    // Catches a difference left by operations that operate does not count as writing, such as a
    // reopen from Browse.
    checkRows(ledger, cursor, select);
    cursor.close();
    return 0;
}
