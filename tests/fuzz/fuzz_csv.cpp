// The CSV import against any bytes: line splitting, code page 932 decoding
// and the import into a scratch table. Nothing crashes; every line is either
// stored or reported; what is stored is exactly what a plain reading of the
// format gives; and what an import stored comes back the same through an
// export and a second import.
//
// Input: one byte for the number of columns, one byte per column (bit 0: a
// character column, the rest its length), then the file's bytes.

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <iconv.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "BuiltStatement.h"
#include "CsvExport.h"
#include "CsvImport.h"
#include "Error.h"
#include "FuzzCheck.h"
#include "FuzzText.h"
#include "Progress.h"
#include "Sqlite.h"
#include "Structure.h"

using fuzzcheck::require;

namespace {

// A value as it should be stored: NULL, a whole number, a real number or UTF-8 text.
struct Expected {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    QByteArray text;
};

struct ExpectedImport {
    std::vector<std::vector<Expected>> rows;
    std::vector<int> leftOut;
};

// The lines of a file read plainly: the file ends at the first byte 26,
// lines end at LF, every CR goes, and a last line without LF counts when
// anything is left of it.
std::vector<QByteArray> plainLines(QByteArray file)
{
    const qsizetype end = file.indexOf('\x1a');
    if (end >= 0)
        file.truncate(end);
    QList<QByteArray> pieces = file.split('\n');
    std::vector<QByteArray> lines;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QByteArray line = pieces[i];
        line.removeIf([](char c) { return c == '\r'; });
        if (i + 1 < pieces.size() || !line.isEmpty())
            lines.push_back(line);
    }
    return lines;
}

// The whole line through iconv at once; false when it is not code page 932.
bool decodeWhole(const QByteArray& line, QByteArray& utf8)
{
    static const iconv_t cd = iconv_open("UTF-8", "CP932");
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    utf8.resize(line.size() * 4 + 4);
    char* in = const_cast<char*>(line.constData());
    size_t inLeft = size_t(line.size());
    char* out = utf8.data();
    size_t outLeft = size_t(utf8.size());
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == size_t(-1))
        return false;
    utf8.truncate(out - utf8.constData());
    return true;
}

// The fields of a line as the format defines them: each column but the last
// takes the text up to the next comma, or nothing when none is left; the
// last column takes the rest.
QList<QByteArray> plainFields(const QByteArray& line, int columns)
{
    QList<QByteArray> fields(columns);
    qsizetype rest = 0;
    for (int k = 0; k + 1 < columns; ++k) {
        const qsizetype comma = line.indexOf(',', rest);
        if (comma >= 0) {
            fields[k] = line.mid(rest, comma - rest);
            rest = comma + 1;
        }
    }
    fields[columns - 1] = line.mid(rest);
    return fields;
}

bool plainValue(const ColumnStructure& column, const QByteArray& field, Expected& value)
{
    value = {};
    if (field.isEmpty())
        return true;
    if (column.character) {
        value.type = SQLITE_TEXT;
        value.text = fuzztext::firstCodePoints(QString::fromUtf8(field), column.length).toUtf8();
        return true;
    }
    if (!fuzztext::isDecimal(QString::fromUtf8(field)))
        return false;
    errno = 0;
    value.integer = std::strtoll(field.constData(), nullptr, 10);
    value.type = errno == ERANGE ? SQLITE_FLOAT : SQLITE_INTEGER;
    value.real = std::strtod(field.constData(), nullptr);
    return true;
}

ExpectedImport plainImport(const QByteArray& file, const TableStructure& table)
{
    ExpectedImport expected;
    const std::vector<QByteArray> lines = plainLines(file);
    for (size_t i = 0; i < lines.size(); ++i) {
        QByteArray utf8;
        std::vector<Expected> row(size_t(table.columnCount()));
        // A NUL byte anywhere leaves the line out: no stored value may hold one.
        bool stored = !lines[i].contains('\0') && decodeWhole(lines[i], utf8);
        const QList<QByteArray> fields = plainFields(utf8, table.columnCount());
        for (int c = 0; stored && c < table.columnCount(); ++c)
            stored = plainValue(table.columns[size_t(c)], fields[c], row[size_t(c)]);
        if (stored)
            expected.rows.push_back(row);
        else
            expected.leftOut.push_back(int(i) + 1);
    }
    return expected;
}

QByteArray storedBytes(sqlite3_stmt* stmt, int column)
{
    return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)), sqlite3_column_bytes(stmt, column));
}

bool sameValue(sqlite3_stmt* stmt, int column, const Expected& value)
{
    const int type = sqlite3_column_type(stmt, column);
    switch (value.type) {
    case SQLITE_NULL: return type == SQLITE_NULL;
    case SQLITE_INTEGER: return type == SQLITE_INTEGER && sqlite3_column_int64(stmt, column) == value.integer;
    case SQLITE_FLOAT:
        // The engine keeps a real number that is whole and in range as an integer.
        return (type == SQLITE_FLOAT && sqlite3_column_double(stmt, column) == value.real)
               || (type == SQLITE_INTEGER && double(sqlite3_column_int64(stmt, column)) == value.real);
    default:
        return type == SQLITE_TEXT
               && storedBytes(stmt, column) == value.text;
    }
}

// Every row of a table in the order it was written, an empty text taken for
// NULL as the format writes both alike; empty when the table holds a real
// number, which the format does not take back.
QStringList comparableRows(sqlite3* db, const QString& table, bool& hasReal)
{
    QStringList rows;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, ("select * from " + table + " order by rowid").toUtf8().constData(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QString row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            hasReal = hasReal || sqlite3_column_type(stmt, c) == SQLITE_FLOAT;
            const QByteArray bytes = storedBytes(stmt, c);
            row += QString::number(bytes.size()) + u':' + QString::fromUtf8(bytes.toHex()) + u'|';
        }
        rows << row;
    }
    sqlite3_finalize(stmt);
    return rows;
}

void createTable(Connection& db, const TableStructure& table)
{
    QStringList columns;
    for (const ColumnStructure& column : table.columns)
        columns << column.name + u' ' + column.type;
    db.exec(QStringLiteral("drop table if exists ") + table.table);
    db.exec(QStringLiteral("create table %1 (%2)").arg(table.table, columns.join(u',')));
    // Rows from before, which the import replaces.
    db.exec(QStringLiteral("insert into %1 (%2) values (1)").arg(table.table, table.columns[0].name));
}

// A new file each time: the file system would flush a file cut short and
// written again to the disk at once, which makes the fuzzing crawl.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path);
    QFile file(path);
    require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
            QStringLiteral("cannot write ") + path);
}

ImportResult import(Connection& db, const TableStructure& table, const QString& path)
{
    try {
        SilentProgress progress;
        return importTable(db, table, path, progress);
    } catch (const MavoError& e) {
        require(false, QStringLiteral("the import failed: ") + e.message());
        return {};
    }
}

void checkImport(Connection& db, const TableStructure& table, const ImportResult& result,
                 const ExpectedImport& expected)
{
    require(result.stored + result.leftOut.size() == expected.rows.size() + expected.leftOut.size(),
            QStringLiteral("%1 stored and %2 left out of %3 lines")
                .arg(result.stored)
                .arg(result.leftOut.size())
                .arg(expected.rows.size() + expected.leftOut.size()));
    std::vector<int> leftOut;
    for (const LeftOutLine& line : result.leftOut)
        leftOut.push_back(line.line);
    require(leftOut == expected.leftOut, QStringLiteral("other lines left out than a plain reading leaves"));
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.handle(), ("select * from " + table.table + " order by rowid").toUtf8().constData(), -1,
                       &stmt, nullptr);
    size_t row = 0;
    for (; sqlite3_step(stmt) == SQLITE_ROW; ++row) {
        require(row < expected.rows.size(), QStringLiteral("more rows stored than lines taken"));
        for (int c = 0; c < table.columnCount(); ++c)
            require(sameValue(stmt, c, expected.rows[row][size_t(c)]),
                    QStringLiteral("row %1 column %2 differs from a plain reading").arg(row + 1).arg(c + 1));
    }
    sqlite3_finalize(stmt);
    require(row == expected.rows.size(), QStringLiteral("fewer rows stored than lines taken"));
}

// What an import stored goes out and comes back in unchanged, as long as
// the export reports nothing that the format loses.
void checkRoundTrip(Connection& db, const TableStructure& table, const QString& folder)
{
    QStringList names;
    for (const ColumnStructure& column : table.columns)
        names << column.name;
    const QString path = folder + QStringLiteral("/out.csv");
    QFile::remove(path);
    SilentProgress progress;
    const ExportResult exported = exportTable(
        db, {QStringLiteral("select %1 from %2 order by rowid").arg(names.join(u','), table.table), {}}, path,
        progress);
    bool hasReal = false;
    const QStringList before = comparableRows(db.handle(), table.table, hasReal);
    if (exported.unsafeValues > 0 || exported.substitutedChars > 0 || hasReal)
        return;
    TableStructure again = table;
    again.table = QStringLiteral("FZC2");
    createTable(db, again);
    const ImportResult result = import(db, again, path);
    require(result.leftOut.empty(), QStringLiteral("an exported line was left out"));
    require(comparableRows(db.handle(), again.table, hasReal) == before,
            QStringLiteral("export and import changed rows"));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static Connection db;
    if (!db.isConnected())
        db.open(QStringLiteral(":memory:"));
    if (size < 1)
        return 0;
    const int columns = 1 + data[0] % 8;
    if (size < size_t(1 + columns))
        return 0;
    TableStructure table{QStringLiteral("FZC"), {}};
    for (int c = 0; c < columns; ++c) {
        const uint8_t shape = data[1 + c];
        const bool character = shape & 1;
        table.columns.push_back({QStringLiteral("C%1").arg(c + 1),
                                 character ? QStringLiteral("nchar") : QStringLiteral("Integer"), character,
                                 character ? shape / 2 % 24 - 2 : 0, 10});
    }
    const QByteArray file(reinterpret_cast<const char*>(data) + 1 + columns, qsizetype(size) - 1 - columns);
    const QString path = folder.path() + QStringLiteral("/in.csv");
    writeFile(path, file);
    createTable(db, table);

    const ImportResult result = import(db, table, path);
    checkImport(db, table, result, plainImport(file, table));
    checkRoundTrip(db, table, folder.path());
    return 0;
}
