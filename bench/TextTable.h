#pragma once

#include <ostream>
#include <vector>

#include <QString>
#include <QStringList>

// A table printed in Markdown with its columns padded, so that it reads the
// same in a terminal and in the README.
class TextTable {
public:
    enum class Align { Left, Right };

    TextTable(const QStringList& header, std::vector<Align> aligns);
    void addRow(const QStringList& cells);
    // Nothing when the table has no rows.
    void print(std::ostream& out) const;

private:
    QString line(const QStringList& cells, const std::vector<qsizetype>& widths) const;

    QStringList header_;
    std::vector<Align> aligns_;
    std::vector<QStringList> rows_;
};
