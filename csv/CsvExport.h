#pragma once

#include <QString>

class Connection;
class Progress;
struct BuiltStatement;

// What an export wrote, and what of it will not come back the same.
struct ExportResult {
    int rows = 0;
    int unsafeValues = 0;      // values that the format cuts or splits on import
    int substitutedChars = 0;  // characters the code page lacks, written as "?"
};

// Writes every row of the select to the file at path in the CSV format, in
// code page 932, replacing an existing file as a whole (writeCsvFile). The
// rows are all read and encoded before the file is written, so a failing
// select, an export stopped through the progress (WorkStopped) or a failed
// write leaves the old file.
ExportResult exportTable(Connection& db, const BuiltStatement& select, const QString& path, Progress& progress);
