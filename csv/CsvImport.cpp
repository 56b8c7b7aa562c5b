/*
 * Loads a CSV file into a table in place of its old rows. The text is decoded first; then store,
 * in one transaction, deletes the old rows and inserts the lines, using one prepared insert and
 * one values vector over and over. previewImport does the same splitting and conversion without
 * the database, so its refusals match those of store except for rows the engine itself turns down.
 */
#include "CsvImport.h"

#include <algorithm>

#include <QStringList>

#include "CsvFile.h"
#include "CsvFormat.h"
#include "DescriptionCounts.h"
#include "FieldValue.h"
#include "Error.h"
#include "Progress.h"
#include "Sqlite.h"
#include "Structure.h"

namespace {

// Names and placeholders follow the structure's column order, which store relies on when it binds
// values[c] to parameter c + 1. Two columns A and B give ( A, B ) values ( ?, ? ).
QString insertText(const TableStructure& table)
{
    QStringList names;
    QStringList parameters;
    for (const ColumnStructure& column : table.columns) {
        names << column.name;
        parameters << QStringLiteral("?");
    }
    return QStringLiteral("insert into %1 ( %2 ) values ( %3 )")
        .arg(table.table, names.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", ")));
}

// The column whose field it cannot take, -1 when every column takes its own.
int fillValues(const TableStructure& table, const std::vector<QByteArrayView>& fields,
               std::vector<FieldValue>& values)
{
    for (size_t c = 0; c < fields.size(); ++c) {
        if (!toColumnValue(table.columns[c], fields[c], values[c]))
            return int(c);
    }
    return -1;
}

ImportResult store(Connection& db, const TableStructure& table, const CsvText& file, Progress& progress,
                   const QString& path)
{
    ImportResult result;
    result.leftOut = file.leftOut();
    std::vector<FieldValue> values(size_t(table.columnCount()));
    Transaction transaction(db);
    DescriptionCounts::forget(db, table.table);
    db.exec(QStringLiteral("delete from ") + table.table);
    // The engine empties a table whole without naming a row; a file of no
    // lines changes the table all the same.
    db.noteChanged(table.table);
    Statement insert(db.handle(), insertText(table));
    const int total = int(file.lines().size());
    int done = 0;
    for (const CsvText::Line& line : file.lines()) {
        // The count includes lines refused further down, so it reaches total; lines that failed to
        // decode are in neither number.
        if (!progress.advance(++done, total))
            throw WorkStopped(QStringLiteral("%1 の読込を中止しました。表は元のままです").arg(path));
        const std::vector<QByteArrayView> fields = CsvFormat::splitFields(file.utf8(line), table.columnCount());
        const int refused = fillValues(table, fields, values);
        if (refused >= 0) {
            const size_t c = size_t(refused);
            result.leftOut.push_back({line.number, notANumber(table.columns[c], fields[c])});
            continue;
        }
        for (size_t c = 0; c < values.size(); ++c)
            bindValue(insert, int(c) + 1, values[c]);
        try {
            insert.step();
            ++result.stored;
        } catch (const EngineError& e) {
            // Only the refusal of this one row is passed over; any other engine error leaves store
            // before the commit.
            if (!e.rowRefused())
                throw;
            result.leftOut.push_back(
                {line.number, QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽが受け付けません(%1)").arg(e.message())});
        }
        // The reset also follows a refused step, so that the next line can bind to the same
        // statement.
        insert.reset();
    }
    transaction.commit();
    std::stable_sort(result.leftOut.begin(), result.leftOut.end(),
                     [](const LeftOutLine& a, const LeftOutLine& b) { return a.line < b.line; });
    return result;
}

}

CsvText readCsvText(const QString& path)
{
    return CsvText(readCsvFile(path));
}

ImportPreview previewImport(const TableStructure& table, const CsvText& file)
{
    ImportPreview preview;
    // Undecodable lines count as lines too: 8 decoded and 2 not make 10 lines, with leftOut
    // starting at 2.
    preview.lines = int(file.lines().size() + file.leftOut().size());
    preview.leftOut = int(file.leftOut().size());
    std::vector<FieldValue> values(size_t(table.columnCount()));
    for (const CsvText::Line& line : file.lines()) {
        if (fillValues(table, CsvFormat::splitFields(file.utf8(line), table.columnCount()), values) >= 0)
            ++preview.leftOut;
    }
    return preview;
}

int tableRows(Connection& db, const TableStructure& table)
{
    Statement count(db.handle(), QStringLiteral("select count(*) from %1").arg(table.table));
    count.step();
    return int(count.integer(0));
}

ImportResult importText(Connection& db, const TableStructure& table, const CsvText& file, const QString& path,
                        Progress& progress)
{
    try {
        return store(db, table, file, progress, path);
    } catch (const WorkStopped&) {
        // A stop passes through unchanged, as its message already names the file; other failures
        // are wrapped below to name it.
        throw;
    } catch (const MavoError& e) {
        throw MavoError(
            QStringLiteral("%1 を読み込めませんでした。表は元のままです(%2)").arg(path, e.message()));
    }
}

ImportResult importTable(Connection& db, const TableStructure& table, const QString& path, Progress& progress)
{
    return importText(db, table, readCsvText(path), path, progress);
}
