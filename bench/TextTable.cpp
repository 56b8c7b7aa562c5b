/*
 * Gathers rows of text and prints them as an aligned Markdown table. Widths are worked out only
 * when printing, from the header and all the rows, so rows can be added until then. The header
 * sets the number of columns, and the alignments must cover each of them.
 */
#include "TextTable.h"

#include <algorithm>

TextTable::TextTable(const QStringList& header, std::vector<Align> aligns)
    : header_(header), aligns_(std::move(aligns))
{
}

void TextTable::addRow(const QStringList& cells)
{
    rows_.push_back(cells);
}

QString TextTable::line(const QStringList& cells, const std::vector<qsizetype>& widths) const
{
    QString text = QStringLiteral("|");
    for (size_t c = 0; c < widths.size(); ++c) {
        // A row shorter than the header yields empty cells, and cells beyond the header are
        // ignored.
        const QString cell = cells.value(qsizetype(c));
        const QString padded = aligns_[c] == Align::Right ? cell.rightJustified(widths[c]) : cell.leftJustified(widths[c]);
        text += u' ' + padded + QStringLiteral(" |");
    }
    return text;
}

void TextTable::print(std::ostream& out) const
{
    if (rows_.empty())
        return;
    std::vector<qsizetype> widths(header_.size());
    for (size_t c = 0; c < widths.size(); ++c) {
        widths[c] = header_[qsizetype(c)].size();
        for (const QStringList& row : rows_)
            widths[c] = std::max(widths[c], row.value(qsizetype(c)).size());
    }
    out << line(header_, widths).toStdString() << '\n';
    QString rule = QStringLiteral("|");
    for (size_t c = 0; c < widths.size(); ++c) {
        const bool right = aligns_[c] == Align::Right;
        // The colon marking right alignment takes the place of one dash, so both forms fill the
        // column: width 5 gives "----:" or "-----".
        rule += u' ' + QString(widths[c] - (right ? 1 : 0), u'-') + (right ? QStringLiteral(": |") : QStringLiteral(" |"));
    }
    out << rule.toStdString() << '\n';
    for (const QStringList& row : rows_)
        out << line(row, widths).toStdString() << '\n';
}
