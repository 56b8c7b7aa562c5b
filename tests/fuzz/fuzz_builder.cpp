// The statement builder against any structure rows and any slot values:
// nothing crashes, no build ever runs more than one statement, a value never
// changes the shape of the statement it enters, and a row inserted or updated
// from any text reads back exactly that text, cut to its column's length in
// characters.

#include <cmath>
#include <optional>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <QString>

#include "DataFixture.h"
#include "Error.h"
#include "FuzzCheck.h"
#include "FuzzText.h"
#include "ScratchLedger.h"

using fuzzcheck::require;

namespace {

// A column as the builder must see it, worked out from what was stored.
struct ExpectedColumn {
    bool character = false;
    std::optional<int> length;  // none when LN does not read as a 32-bit integer
};

QString storedText(sqlite3_stmt* stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return QString();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

std::optional<int> storedInteger(sqlite3_stmt* stmt, int column)
{
    const auto fits = [](double v) { return v >= -2147483648.0 && v <= 2147483647.0; };
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt, column);
        return fits(double(v)) ? std::optional<int>(int(v)) : std::nullopt;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, column);
        return fits(v) && v == std::trunc(v) ? std::optional<int>(int(v)) : std::nullopt;
    }
    default: {
        const QString text = storedText(stmt, column);
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        return fuzztext::isDecimal(text) && ok && fits(double(v)) ? std::optional<int>(int(v)) : std::nullopt;
    }
    }
}

// The class and length of every column, read back past the builder.
std::vector<ExpectedColumn> expectedColumns(sqlite3* db)
{
    std::vector<ExpectedColumn> columns;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "select KT, LN from AAATST where TBID = 7 order by CNT", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString kt = storedText(stmt, 0);
        columns.push_back({kt == u"nchar" || kt == u"varchar", storedInteger(stmt, 1)});
    }
    sqlite3_finalize(stmt);
    return columns;
}

StoredValue consumeLength(FuzzedDataProvider& in, bool sane)
{
    switch (in.ConsumeIntegralInRange(0, sane ? 2 : 3)) {
    case 0: return {};
    case 1: return StoredValue::whole(in.ConsumeIntegralInRange(-3, 300));
    case 2: return StoredValue::text(QString::number(in.ConsumeIntegralInRange(0, 40)));
    default: return StoredValue::consume(in);
    }
}

StoredValue consumeType(FuzzedDataProvider& in, bool sane)
{
    static const char* const types[] = {"nchar", "varchar", "Integer", "Real", "Double", "numeric", "text",
                                        "NCHAR", "Varchar", "blob", "int", "money"};
    if (!sane && in.ConsumeBool())
        return StoredValue::consume(in);
    return StoredValue::text(QString::fromLatin1(in.PickValueInArray(types)));
}

QString consumeName(FuzzedDataProvider& in, int position, bool sane)
{
    if (!sane)
        return fuzztext::consumeText(in);
    QString suffix;
    for (const char c : in.ConsumeRandomLengthString(12)) {
        if (QChar::fromLatin1(c).isLetterOrNumber() || c == '_')
            suffix += QChar::fromLatin1(c);
    }
    return QStringLiteral("C%1_%2").arg(position).arg(suffix);
}

bool damagedCatalogue(const MavoError& e)
{
    return e.message().startsWith(QStringLiteral("カタログ"));
}

bool tableExists(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "select 1 from sqlite_master where name = 'FZT'", -1, &stmt, nullptr);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

// Executes what the builder left in sqw; never more than one statement runs.
bool execute(ScratchLedger& ledger)
{
    const fixture::StatementTrace runs(ledger.db());
    const bool done = ledger.b.uexSql();
    require(runs.statements().size() <= 1,
            QStringLiteral("one build ran %1 statements: %2").arg(runs.statements().size()).arg(ledger.b.sqw));
    return done;
}

// Checks the stored row against the texts that went into the slots.
void checkRow(sqlite3* db, qint64 rowid, const std::vector<ExpectedColumn>& columns, const std::vector<QString>& values)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "select * from FZT where rowid = ?", -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, rowid);
    require(sqlite3_step(stmt) == SQLITE_ROW, QStringLiteral("the row written is not there"));
    for (size_t c = 0; c < columns.size(); ++c) {
        const int type = sqlite3_column_type(stmt, int(c));
        const QString& value = values[c];
        const QString where = QStringLiteral("column %1, value '%2'").arg(c + 1).arg(value.left(200));
        if (value.isEmpty()) {
            require(type == SQLITE_NULL, QStringLiteral("an empty value is not NULL: ") + where);
        } else if (columns[c].character) {
            const QString expected = fuzztext::firstCodePoints(value, *columns[c].length);
            require(type == SQLITE_TEXT && storedText(stmt, int(c)) == expected,
                    QStringLiteral("text read back as '%1': ").arg(storedText(stmt, int(c)).left(200)) + where);
        } else {
            bool fits = false;
            const int number = value.toInt(&fits);
            require(!fits || sqlite3_column_int64(stmt, int(c)) == number,
                    QStringLiteral("number read back as %1: ").arg(sqlite3_column_int64(stmt, int(c))) + where);
        }
    }
    sqlite3_finalize(stmt);
}

// Fills the slots, builds kind 2 or 3 and checks the outcome against the
// rules: a number column takes only decimal text, a bad LN or a 51st column
// stops the build with the program's error. The rowid of the row written, 0
// when none was.
qint64 writeRow(ScratchLedger& ledger, FuzzedDataProvider& in, const std::vector<ExpectedColumn>& columns,
              int kind, qint64 rowid, bool sane)
{
    Builder& b = ledger.b;
    b.sa.clear();
    std::vector<QString> values;
    bool rejected = false;
    bool badLength = columns.size() > 50;
    bool nul = false;
    for (size_t c = 0; c < columns.size(); ++c) {
        values.push_back(columns[c].character ? fuzztext::consumeText(in) : fuzztext::consumeNumberText(in));
        if (c < 50)
            b.sa[11 + int(c)] = values.back();
        const QString& value = values.back();
        rejected = rejected || (!columns[c].character && !value.isEmpty() && !fuzztext::isDecimal(value));
        badLength = badLength || (columns[c].character && !columns[c].length);
        // Only what is left of a text after cutting enters the statement.
        nul = nul || (columns[c].character && columns[c].length
                      && fuzztext::firstCodePoints(values.back(), *columns[c].length).contains(QChar(0)));
    }
    b.stnm = ScratchLedger::table();
    b.swh = QStringLiteral(" where rowid = %1").arg(rowid);
    try {
        b.ucSql(kind);
    } catch (const MavoError& e) {
        // Names that are not plain identifiers may make a table whose columns
        // are not the catalogue's; the builder names that as damage.
        require(badLength || (!sane && damagedCatalogue(e)),
                QStringLiteral("a build failed on good structure rows: ") + e.message());
        return 0;
    }
    require(!badLength, QStringLiteral("a build went on past a bad LN or a 51st column"));
    require(b.sqw.isEmpty() == rejected,
            QStringLiteral("a rejected number and an empty statement disagree: ") + b.sqw.left(400));
    if (rejected)
        return 0;
    if (sane)
        require(nul || fuzzcheck::statementCount(ledger.db(), b.sqw) == 1,
                QStringLiteral("values changed the statement: ") + b.sqw.left(400));
    const bool done = execute(ledger);
    if (!sane)
        return 0;
    const QString outcome = done ? QStringLiteral("through with a NUL") : QStringLiteral("wrong");
    require(done != nul, QStringLiteral("execution went %1: %2 (%3)").arg(outcome, b.sqw.left(400), b.lastError()));
    if (!done)
        return 0;
    const qint64 written = kind == 2 ? sqlite3_last_insert_rowid(ledger.db()) : rowid;
    checkRow(ledger.db(), written, columns, values);
    return written;
}

void checkSelect(ScratchLedger& ledger, size_t columns)
{
    Builder& b = ledger.b;
    b.stnm = ScratchLedger::table();
    b.swh = QStringLiteral(" order by rowid ");
    b.ucSql(SqlKind::Select);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = b.sqw.toUtf8();
    require(fuzzcheck::statementCount(ledger.db(), b.sqw) == 1,
            QStringLiteral("a select of a sane table is not one statement: ") + b.sqw);
    sqlite3_prepare_v2(ledger.db(), sql.constData(), int(sql.size()), &stmt, nullptr);
    require(sqlite3_column_count(stmt) == int(columns), QStringLiteral("the select has the wrong columns: ") + b.sqw);
    sqlite3_finalize(stmt);
}

// ucNul alone: a numeric value passes only as decimal text, and a character
// value becomes one string literal that the engine reads back cut.
void checkFormatting(ScratchLedger& ledger, FuzzedDataProvider& in)
{
    const QString original = fuzztext::consumeText(in);
    const int mode = in.ConsumeIntegralInRange(0, 3);
    const int length = in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 50) : in.ConsumeIntegral<int>();
    QString value = original;
    const bool accepted = ledger.b.ucNul(value, mode, length);
    if (mode != 1 && mode != 2) {
        require(accepted && value == original, QStringLiteral("mode %1 changed a value").arg(mode));
        return;
    }
    if (original.isEmpty()) {
        require(accepted && value == u"NULL", QStringLiteral("an empty value is not NULL"));
        return;
    }
    if (mode == 1) {
        require(accepted == fuzztext::isDecimal(original) && value == original,
                QStringLiteral("number check wrong for '%1'").arg(original));
        return;
    }
    require(accepted, QStringLiteral("a character value was refused"));
    if (original.contains(QChar(0)))
        return;
    const QString select = QStringLiteral("select ") + value;
    require(fuzzcheck::statementCount(ledger.db(), select) == 1, QStringLiteral("not one literal: ") + value.left(400));
    const QByteArray sql = select.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(ledger.db(), sql.constData(), int(sql.size()), &stmt, nullptr);
    require(sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_count(stmt) == 1
                && storedText(stmt, 0) == fuzztext::firstCodePoints(original, length),
            QStringLiteral("literal %1 reads back as '%2'").arg(value.left(200), storedText(stmt, 0).left(200)));
    sqlite3_finalize(stmt);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchLedger ledger;
    FuzzedDataProvider in(data, size);
    const bool sane = in.ConsumeIntegralInRange(0, 7) != 0;
    std::vector<StructureRow> rows(size_t(in.ConsumeIntegralInRange(sane ? 1 : 0, 52)));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {consumeName(in, int(i) + 1, sane), consumeType(in, sane), consumeLength(in, sane),
                   StoredValue::consume(in)};
    ledger.setStructure(rows);

    checkFormatting(ledger, in);

    Builder& b = ledger.b;
    b.stnm = ScratchLedger::table();
    try {
        b.ucSql(SqlKind::CreateTable);
    } catch (const MavoError& e) {
        // A damaged catalogue is named in one message and never built from.
        require(damagedCatalogue(e), QStringLiteral("refused: ") + e.message());
        return 0;
    }
    if (sane)
        require(fuzzcheck::statementCount(ledger.db(), b.sqw) == 1,
                QStringLiteral("create is not one statement: ") + b.sqw);
    const bool created = execute(ledger);
    if (sane)
        require(created && tableExists(ledger.db()), QStringLiteral("a sane table was not created: ") + b.lastError());
    if (!tableExists(ledger.db()))
        return 0;

    const std::vector<ExpectedColumn> columns = expectedColumns(ledger.db());
    if (sane)
        checkSelect(ledger, columns.size());
    const qint64 rowid = writeRow(ledger, in, columns, 2, 0, sane);
    if (rowid > 0)
        writeRow(ledger, in, columns, 3, rowid, sane);
    return 0;
}
