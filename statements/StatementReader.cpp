#include <algorithm>

#include "BankDate.h"
#include "CsvFile.h"
#include "Statement.h"
#include "StatementCells.h"
#include "StatementLayout.h"
#include "StatementRow.h"
#include "StatementText.h"

namespace {

// A line of the file with its cells, or the reason it has none.
struct Record {
    int line = 0;
    QStringList cells;
    QString problem;
};

Record recordOf(const TextLine& text)
{
    if (!text.problem.isEmpty())
        return {text.number, {}, text.problem};
    std::optional<QStringList> cells = splitCells(text.text);
    if (!cells)
        return {text.number, {}, QStringLiteral("引用符 \" の対応が取れていません")};
    return {text.number, std::move(*cells), {}};
}

bool hasDate(const StatementLayout& layout, const Record& record)
{
    return record.problem.isEmpty() && record.cells.size() > layout.date
           && BankDate::read(record.cells[layout.date]).has_value();
}

// After the last row with a date, a line with fewer cells than the header or
// an empty date cell is the bank's closing lines, not a row; so is one whose
// date cell holds a word ("合計", "件数") when rows with dates came before. A
// date cell with digits that do not read as a date is a row the user must
// see refused, as is a word where no row had a date at all.
bool closesStatement(const StatementLayout& layout, const Record& record, bool afterRows)
{
    if (!record.problem.isEmpty())
        return false;
    if (record.cells.size() < layout.columns)
        return true;
    const QString date = record.cells[layout.date].trimmed();
    return date.isEmpty() || (afterRows && std::none_of(date.begin(), date.end(), [](QChar c) { return c.isDigit(); }));
}

// The rows oldest first: a file whose first dated row is later than its
// last one lists them newest first, and is turned round as a whole.
void putOldestFirst(BankStatement& statement)
{
    std::vector<StatementLine>& lines = statement.lines;
    const auto dated = [](const StatementLine& l) { return !l.date.isEmpty(); };
    const auto first = std::find_if(lines.begin(), lines.end(), dated);
    const auto last = std::find_if(lines.rbegin(), lines.rend(), dated);
    statement.newestFirst = first != lines.end() && first->date > last->date;
    if (statement.newestFirst)
        std::reverse(lines.begin(), lines.end());
}

void readRows(BankStatement& statement, const StatementLayout& layout, const std::vector<Record>& rows)
{
    const auto lastDated = std::find_if(rows.rbegin(), rows.rend(), [&](const Record& r) { return hasDate(layout, r); });
    const auto closing = lastDated.base();
    statement.lines.reserve(rows.size());
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        if (row >= closing && closesStatement(layout, *row, lastDated != rows.rend()))
            statement.skipped.push_back({row->line, QStringLiteral("明細の後の行(合計など)です")});
        else if (!row->problem.isEmpty())
            statement.lines.push_back({.line = row->line, .leftOut = row->problem});
        else
            statement.lines.push_back(readStatementRow(layout, row->cells, row->line));
    }
    putOldestFirst(statement);
}

}

namespace StatementReader {

BankStatement read(QByteArrayView bytes)
{
    const StatementText text = decodeStatement(bytes);
    BankStatement statement;
    statement.encoding = text.encoding;
    std::optional<StatementLayout> layout;
    std::vector<Record> rows;
    rows.reserve(text.lines.size());
    for (const TextLine& line : text.lines) {
        Record record = recordOf(line);
        if (layout)
            rows.push_back(std::move(record));
        else if (record.problem.isEmpty() && (layout = StatementLayouts::recognise(record.cells)))
            statement.layout = layout->name;
        else
            statement.skipped.push_back({record.line, QStringLiteral("明細の見出しより前の行です")});
    }
    if (!layout)
        throw StatementError(StatementLayouts::noHeaderMessage());
    readRows(statement, *layout, rows);
    return statement;
}

BankStatement readFile(const QString& path)
{
    QByteArray bytes;
    try {
        bytes = readCsvFile(path, maximumFileSize);
    } catch (const MavoError& e) {
        throw StatementError(e.message());
    }
    return read(bytes);
}

}
