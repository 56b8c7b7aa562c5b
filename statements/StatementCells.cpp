/*
 * Splits a CSV line with one index that moves from cell to cell. Each turn skips blanks, takes a
 * quoted or a plain cell, and leaves the index on the comma or at the line's end. Anything but
 * blanks between a closing quote and the comma refuses the whole line.
 */
#include "StatementCells.h"

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

qsizetype skipBlanks(QStringView line, qsizetype at)
{
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return at;
}

// The quoted cell starting at the quote at; on return at is past the
// closing quote, or -1 when there is none.
QString quotedCell(QStringView line, qsizetype& at)
{
    QString cell;
    for (qsizetype i = at + 1; i < line.size(); ++i) {
        if (line[i] != u'"') {
            cell += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == u'"') {
            cell += u'"';
            ++i;
        } else {
            at = i + 1;
            return cell;
        }
    }
    // The empty string returned is also what a valid "" cell gives, so only at tells the caller of
    // the failure.
    at = -1;
    return {};
}

}

std::optional<QStringList> splitCells(QStringView line)
{
    QStringList cells;
    qsizetype at = 0;
    while (true) {
        at = skipBlanks(line, at);
        if (at < line.size() && line[at] == u'"') {
            cells << quotedCell(line, at);
            if (at < 0)
                return std::nullopt;
            at = skipBlanks(line, at);
            if (at < line.size() && line[at] != u',')
                return std::nullopt;
        } else {
            const qsizetype comma = line.indexOf(u',', at);
            const qsizetype end = comma < 0 ? line.size() : comma;
            cells << line.sliced(at, end - at).trimmed().toString();
            at = end;
        }
        // Tested before stepping over the comma, so a trailing comma still gives an empty last
        // cell: "a," has the index at 1, then 2, and yields "a" and "".
        if (at >= line.size())
            return cells;
        ++at;
    }
}
