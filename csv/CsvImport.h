#pragma once

#include <vector>

#include <QString>

#include "CsvText.h"

class Connection;
class Progress;
struct TableStructure;

// What an import stored, and the lines it left out in the file's order.
struct ImportResult {
    int stored = 0;
    std::vector<LeftOutLine> leftOut;
};

// Replaces the table's rows with the lines of the CSV file at path. The whole
// file is read and decoded before the table is touched, and the rows are
// replaced in one transaction: a file that cannot be read, or a failure of
// the database, leaves the old rows and throws an error naming the file. A
// line whose values do not suit the table, or that the engine turns down, is
// left out and reported. Stopped through the progress, it leaves the old rows
// and throws WorkStopped.
ImportResult importTable(Connection& db, const TableStructure& table, const QString& path, Progress& progress);

// A CSV file read and decoded whole, before anything is stored; throws an
// error naming the file when it cannot be read.
CsvText readCsvText(const QString& path);

// What an import of the file would do, told before it is done: its lines, and
// how many of them are left out because they do not decode or their values
// do not suit the table's columns (the engine may refuse more).
struct ImportPreview {
    int lines = 0;
    int leftOut = 0;
};
ImportPreview previewImport(const TableStructure& table, const CsvText& file);

// The rows the table holds now, which an import replaces.
int tableRows(Connection& db, const TableStructure& table);

// importTable on a file already read.
ImportResult importText(Connection& db, const TableStructure& table, const CsvText& file, const QString& path,
                        Progress& progress);
