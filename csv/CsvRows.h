#pragma once

#include <vector>

#include <QByteArrayView>
#include <QString>

#include "Sqlite.h"
#include "Structure.h"

// One line of a CSV file ready to be stored: its number in the file, from 1,
// and one value per column of the table.
struct CsvRow {
    int line = 0;
    std::vector<Value> values;
};

// A line that is not stored, and why, in words for the user.
struct LeftOutLine {
    int line = 0;
    QString reason;
};

// A whole file read against a table's structure: every line either becomes
// a row or is left out with its reason, in the file's order.
struct CsvRows {
    std::vector<CsvRow> rows;
    std::vector<LeftOutLine> leftOut;
};

// Decodes every line from code page 932, splits it into the table's columns
// and gives each value as the statement builder would store it: an empty
// value as NULL, a text cut to its column's length, a number column only a
// decimal number.
CsvRows readRows(QByteArrayView file, const TableStructure& table);
