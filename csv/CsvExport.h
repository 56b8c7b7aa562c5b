#pragma once

#include <QString>

class Connection;

// What an export wrote, and what of it will not come back the same.
struct ExportResult {
    int rows = 0;
    int unsafeValues = 0;      // values that the format cuts or splits on import
    int substitutedChars = 0;  // characters the code page lacks, written as "?"
};

// Writes every row of the select to the file at path in the CSV format, in
// code page 932, replacing an existing file. The file is replaced only once
// all of it has been written, so a failure leaves the old one.
ExportResult exportTable(Connection& db, const QString& select, const QString& path);
