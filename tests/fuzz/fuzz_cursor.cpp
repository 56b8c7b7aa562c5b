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

StructureRow consumeColumn(FuzzedDataProvider& in, int position)
{
    static const char* const types[] = {"nchar", "varchar", "Integer", "Real", "text", "NCHAR"};
    const QString name = QStringLiteral("C%1").arg(position);
    const StoredValue length = in.ConsumeBool() ? StoredValue{} : StoredValue::whole(in.ConsumeIntegralInRange(-1, 20));
    return {name, StoredValue::text(QString::fromLatin1(in.PickValueInArray(types))), length, StoredValue::consume(in)};
}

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
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

QString shown(const Value& value)
{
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
    rows.sort();
    return rows;
}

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
                Field(&cursor.value(r, c)).asInteger();
            } catch (const MavoError&) {
            }
        }
    }
}

void operate(Cursor& cursor, FuzzedDataProvider& in, const std::vector<StructureRow>& columns)
{
    switch (in.ConsumeIntegralInRange(0, 15)) {
    case 0: return readCurrent(cursor);
    case 1: return cursor.first();
    case 2: return cursor.last();
    case 3: return cursor.next();
    case 4: return cursor.prior();
    case 5: return cursor.moveTo(in.ConsumeIntegralInRange(-2, cursor.recordCount() + 1));
    case 6: {
        const int column = in.ConsumeIntegralInRange(0, int(columns.size()) - 1);
        cursor.locate(columns[size_t(column)].name, fuzztext::consumeText(in));
        return;
    }
    case 7: {
        const int column = in.ConsumeIntegralInRange(-1, int(columns.size()));
        cursor.setFieldText(column, in.ConsumeBool() ? fuzztext::consumeNumberText(in) : fuzztext::consumeText(in));
        return;
    }
    case 8: return cursor.insert();
    case 9: return cursor.append();
    case 10: return cursor.post();
    case 11: return cursor.cancel();
    case 12: return cursor.remove();
    case 13: return cursor.open();
    case 14: return readAll(cursor);
    default: return cursor.close();
    }
}

void checkCursor(ScratchLedger& ledger, const Cursor& cursor, const QString& select)
{
    if (!cursor.isOpen())
        return;
    const int current = cursor.recNo();
    require(cursor.recordCount() == 0 ? current == -1 : current >= 0 && current < cursor.recordCount(),
            QStringLiteral("current row %1 of %2").arg(current).arg(cursor.recordCount()));
    if (cursor.state() == Cursor::State::Browse)
        require(cursorRows(cursor) == tableRows(ledger, select), QStringLiteral("the cursor and the table disagree"));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchLedger ledger;
    FuzzedDataProvider in(data, size);
    std::vector<StructureRow> columns;
    for (int c = in.ConsumeIntegralInRange(1, 8); c > 0; --c)
        columns.push_back(consumeColumn(in, int(columns.size()) + 1));
    ledger.setStructure(columns);
    Builder& b = ledger.b;
    b.stnm = ScratchLedger::table();
    b.ucSql(6);
    require(b.uexSql(), QStringLiteral("the scratch table was not created: ") + b.lastError());
    fillTable(ledger, in, int(columns.size()));

    b.swh = QStringLiteral(" order by rowid ");
    b.ucSql(1);
    const QString select = b.sqw;
    Cursor& cursor = ledger.dm.qgg;
    cursor.close();
    cursor.setSql(select);
    cursor.open();
    require(cursor.canModify(), QStringLiteral("a cursor on the builder's select cannot be edited"));
    for (int op = 0; op < 64 && in.remaining_bytes() > 0; ++op) {
        try {
            operate(cursor, in, columns);
        } catch (const MavoError&) {
        }
        checkCursor(ledger, cursor, select);
    }
    cursor.close();
    return 0;
}
