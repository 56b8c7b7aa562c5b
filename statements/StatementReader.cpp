#include <algorithm>
#include <array>

#include "CsvFile.h"
#include "StatementReader.h"
#include "StatementCells.h"
#include "StatementLayout.h"
#include "StatementRow.h"
#include "StatementText.h"
#include "StatementYear.h"
#include "DayOrder.h"

namespace {

// Whether a line after the header may be one of the bank's closing lines,
// should it come after the last row with a date: one with fewer cells than
// the header or an empty date cell always; one whose date cell holds a word
// ("合計", "件数") when rows with dates came before. A date cell with digits
// that do not read as a date is a row the user must see refused, as is a
// word where no row had a date at all.
enum class Closing : quint8 { Never, AfterRows, Always };

Closing closingOf(const StatementLayout& layout, const QStringList& cells)
{
    if (cells.size() < layout.columns)
        return Closing::Always;
    const QString date = layout.dateText(cells);
    if (date.isEmpty())
        return Closing::Always;
    return std::none_of(date.begin(), date.end(), [](QChar c) { return c.isDigit(); }) ? Closing::AfterRows
                                                                                        : Closing::Never;
}

constexpr size_t faults = size_t(Fault::BothAmounts) + 1;

bool isDated(const StatementLine& line)
{
    return !line.date.isEmpty();
}

// The rows after the header, each with how it may close the statement, which
// is known only once the last row with a date is.
class Rows {
public:
    // expected: about how many lines there are, so that the rows are never
    // moved to more room (which would hold them twice for a moment).
    Rows(const StatementLayout& layout, size_t expected) : layout_(layout), reader_(layout)
    {
        lines_.reserve(expected);
        closing_.reserve(expected);
    }

    void add(const TextLine& text)
    {
        if (!text.problem.isEmpty())
            return keep({.line = text.number, .fault = Fault::Text, .leftOut = text.problem}, Closing::Never);
        const std::optional<QStringList> cells = splitCells(text.text);
        if (!cells)
            return keep({.line = text.number, .fault = Fault::Text, .leftOut = QStringLiteral("引用符 \" の対応が取れていません")},
                        Closing::Never);
        keep(reader_.read(*cells, text.number), closingOf(layout_, *cells));
    }

    // The closing lines after the last row with a date set aside, the rows
    // oldest first with the years they were printed without, and the rows
    // left out counted.
    void finish(BankStatement& statement, const StatementYear& year, const QDate& today)
    {
        std::vector<StatementLine>& lines = statement.lines;
        lines = std::move(lines_);
        const auto lastDated = std::find_if(lines.rbegin(), lines.rend(), isDated);
        const bool afterRows = lastDated != lines.rend();
        const size_t first = size_t(lastDated.base() - lines.begin());
        size_t kept = first;
        for (size_t i = first; i < lines.size(); ++i) {
            if (closing_[i] == Closing::Always || (afterRows && closing_[i] == Closing::AfterRows))
                statement.skipped.push_back({lines[i].line, QStringLiteral("明細の後の行(合計など)です")});
            else
                lines[kept++] = std::move(lines[i]);
        }
        lines.erase(lines.begin() + qsizetype(kept), lines.end());
        statement.yearless = year.fill(lines, today);
        putOldestFirst(statement);
        orderDaysByBalance(lines);
        countFaults(statement);
    }

private:
    void keep(StatementLine line, Closing closing)
    {
        lines_.push_back(std::move(line));
        closing_.push_back(closing);
    }

    // A file whose first dated row is later than its last one lists them
    // newest first, and is turned round as a whole.
    static void putOldestFirst(BankStatement& statement)
    {
        std::vector<StatementLine>& lines = statement.lines;
        const auto first = std::find_if(lines.begin(), lines.end(), isDated);
        const auto last = std::find_if(lines.rbegin(), lines.rend(), isDated);
        statement.newestFirst = first != lines.end() && first->date > last->date;
        if (statement.newestFirst)
            std::reverse(lines.begin(), lines.end());
    }

    static void countFaults(BankStatement& statement)
    {
        std::array<int, faults> counts{};
        for (const StatementLine& line : statement.lines)
            ++counts[size_t(line.fault)];
        for (size_t k = 1; k < faults; ++k) {
            if (counts[k] > 0)
                statement.leftOut.push_back({Fault(k), counts[k]});
        }
    }

    StatementLayout layout_;
    StatementRowReader reader_;
    std::vector<StatementLine> lines_;
    std::vector<Closing> closing_;
};

QString noHeaderMessage(const StatementText& text)
{
    QString message = StatementLayouts::noHeaderMessage();
    if (text.mixed())
        message += QStringLiteral("。ﾌｧｲﾙに UTF-8 の行と CP932 の行が混ざっています。文字コードをどちらかにそろえてください");
    return message;
}

// How many lines pass between two reports of the bytes read.
constexpr int linesPerReport = 4096;

// The lines of the file at most: each ends at an LF, a CR or both.
size_t lineEnds(QByteArrayView bytes)
{
    return size_t(std::max(bytes.count('\n'), bytes.count('\r'))) + 1;
}

}

namespace StatementReader {

BankStatement read(QByteArrayView bytes, Progress& progress, const QDate& today)
{
    StatementText text(bytes);
    BankStatement statement;
    statement.encoding = text.encoding();
    std::optional<StatementLayout> layout;
    std::optional<Rows> rows;
    StatementYear year;
    TextLine line;
    for (int count = 1; text.next(line); ++count) {
        if (count % linesPerReport == 0 && !progress.advance(int(text.bytesRead()), int(bytes.size())))
            throw WorkStopped(QStringLiteral("明細の読込を中止しました"));
        if (rows) {
            rows->add(line);
            continue;
        }
        const std::optional<QStringList> cells = line.problem.isEmpty() ? splitCells(line.text) : std::nullopt;
        if (cells && (layout = StatementLayouts::recognise(*cells))) {
            statement.layout = layout->name;
            statement.columns = layout->uses;
            rows.emplace(*layout, lineEnds(text.rest()));
        } else {
            year.notePreamble(line.text);
            statement.skipped.push_back({line.number, QStringLiteral("明細の見出しより前の行です")});
        }
    }
    if (!rows)
        throw StatementError(noHeaderMessage(text));
    rows->finish(statement, year, today);
    return statement;
}

BankStatement readFile(const QString& path, Progress& progress, const QDate& today)
{
    QByteArray bytes;
    try {
        bytes = readCsvFile(path, maximumFileSize);
    } catch (const MavoError& e) {
        throw StatementError(e.message());
    }
    return read(bytes, progress, today);
}

}
