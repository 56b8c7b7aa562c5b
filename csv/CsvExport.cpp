/*
 * Runs a select and gathers its rows as CSV bytes in memory, counting what would not survive a
 * round trip, and hands the bytes to writeCsvFile only after the last row.
 */
#include "CsvExport.h"

#include "BuiltStatement.h"
#include "Cp932.h"
#include "CsvFile.h"
#include "CsvFormat.h"
#include "Error.h"
#include "Progress.h"
#include "Sqlite.h"

namespace {

// The rows the select gives, for the progress to show against.
int rowCount(Connection& db, const BuiltStatement& select)
{
    Statement count(db.handle(), QStringLiteral("select count(*) from ( %1 )").arg(select.text));
    bindValues(count, select.values);
    return count.step() ? int(count.integer(0)) : 0;
}

}

ExportResult exportTable(Connection& db, const BuiltStatement& select, const QString& path, Progress& progress)
{
    ExportResult result;
    // The select runs twice, the first time only to be counted, so that the progress has its total
    // before the first row.
    const int total = rowCount(db, select);
    Statement statement(db.handle(), select.text);
    bindValues(statement, select.values);
    const int columns = statement.columnCount();
    Cp932Encoder encoder;
    QByteArray bytes;
    QString line;
    while (statement.step()) {
        line.resize(0);
        for (int c = 0; c < columns; ++c) {
            const Value value = statement.column(c);
            if (c > 0)
                line += u',';
            line += value.text;
            // The last column may hold commas, so a value "a,b" counts as unsafe in any column but
            // the last; one row can add several.
            if (!CsvFormat::survives(value.text, c == columns - 1))
                ++result.unsafeValues;
        }
        line += QStringLiteral("\r\n");
        encoder.append(line, bytes);
        if (!progress.advance(++result.rows, total))
            throw WorkStopped(QStringLiteral("%1 への書出を中止しました。ﾌｧｲﾙは元のままです").arg(path));
    }
    writeCsvFile(path, bytes);
    result.substitutedChars = encoder.substituted();
    return result;
}
