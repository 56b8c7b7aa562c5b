// The bank statement reader against any bytes. Nothing crashes and nothing
// but StatementError escapes; no line vanishes: every line holding more than
// blanks is the header, a row or a line set aside, each exactly once, in the
// file's order but within a date; and a row read for import has a real
// date, exactly one amount and every value within what the ledger keeps.

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QList>

#include "FuzzCheck.h"
#include "StatementReader.h"

using fuzzcheck::require;

namespace {

constexpr qint64 largestYen = std::numeric_limits<qint32>::max();

// The line numbers of the lines holding more than blanks, the file read
// plainly: a UTF-8 byte order mark goes, CR LF, LF and CR each end a line.
std::set<int> nonBlankLines(QByteArray file)
{
    if (file.startsWith("\xEF\xBB\xBF"))
        file.remove(0, 3);
    file.replace("\r\n", "\n");
    file.replace('\r', '\n');
    const QList<QByteArray> lines = file.split('\n');
    std::set<int> numbers;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            numbers.insert(int(i) + 1);
    }
    return numbers;
}

void checkRow(const StatementLine& row)
{
    if (!row.leftOut.isEmpty())
        return;
    require(QDate::fromString(row.date, QStringLiteral("yyyy/MM/dd")).isValid(),
            QStringLiteral("line %1 read with the date '%2'").arg(row.line).arg(row.date));
    require((row.payment > 0) != (row.receipt > 0) && row.payment >= 0 && row.receipt >= 0,
            QStringLiteral("line %1 read without exactly one amount").arg(row.line));
    require(row.payment <= largestYen && row.receipt <= largestYen,
            QStringLiteral("line %1 read with an amount beyond 32 bits").arg(row.line));
    require(!row.bankBalance || (*row.bankBalance <= largestYen && *row.bankBalance >= -largestYen),
            QStringLiteral("line %1 read with a balance beyond 32 bits").arg(row.line));
}

// The rows in the file's order, or its reverse for a newest-first file,
// but for the rows of one date, which their balances may put in another.
void checkOrder(const BankStatement& statement)
{
    std::vector<int> lines;
    for (auto day = statement.lines.begin(); day != statement.lines.end();) {
        const auto end = day->date.isEmpty() ? day + 1 : std::find_if(day, statement.lines.end(), [&](const StatementLine& l) {
            return l.date != day->date;
        });
        std::vector<int> numbers;
        for (auto row = day; row != end; ++row)
            numbers.push_back(row->line);
        std::sort(numbers.begin(), numbers.end());
        if (statement.newestFirst)
            std::reverse(numbers.begin(), numbers.end());
        lines.insert(lines.end(), numbers.begin(), numbers.end());
        day = end;
    }
    int previous = statement.newestFirst ? std::numeric_limits<int>::max() : 0;
    for (int line : lines) {
        require(statement.newestFirst ? line < previous : line > previous,
                QStringLiteral("line %1 out of the file's order").arg(line));
        previous = line;
    }
}

void checkStatement(const BankStatement& statement, const QByteArray& file)
{
    require(statement.encoding == u"UTF-8" || statement.encoding == u"CP932", QStringLiteral("no encoding named"));
    std::set<int> listed;
    const auto list = [&](int line) {
        require(listed.insert(line).second, QStringLiteral("line %1 listed twice").arg(line));
    };
    for (const StatementLine& row : statement.lines) {
        list(row.line);
        checkRow(row);
    }
    checkOrder(statement);
    for (const SkippedLine& line : statement.skipped) {
        list(line.line);
        require(!line.reason.isEmpty(), QStringLiteral("line %1 set aside without a reason").arg(line.line));
    }
    const std::set<int> expected = nonBlankLines(file);
    for (int line : listed)
        require(expected.count(line) == 1, QStringLiteral("blank or missing line %1 listed").arg(line));
    require(listed.size() + 1 == expected.size(),
            QStringLiteral("%1 lines listed besides the header, of %2").arg(listed.size()).arg(expected.size()));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    SilentProgress progress;
    try {
        checkStatement(StatementReader::read(file, progress), file);
    } catch (const StatementError&) {
    }
    return 0;
}
