#pragma once

#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// The program's CSV format: one line per row, the values joined by "," with
// nothing quoted or escaped, CR LF after every line.
namespace CsvFormat {

// Reads a file's bytes line by line. A line ends at LF or CR LF, a CR not
// followed by LF is dropped, and a byte 26 (Ctrl-Z) ends the file. Bytes after
// the last line end make one more line; nothing after it makes none. The
// bytes must outlive the reader and the lines it gives.
class LineReader {
public:
    explicit LineReader(QByteArrayView file);

    // The next line without its line end; false when the file has no more.
    bool next(QByteArrayView& line);

private:
    QByteArrayView rest_;
    QByteArray withoutCr_;  // a line that held a lone CR
};

// The values of one line for a table of the given number of columns, one per
// column. Each column but the last takes the text up to the next ","; when
// none is left it stays empty and the last column still takes the rest, so
// a short line fills its first and last columns and a long one leaves its
// extra fields, commas and all, in the last column.
// The line is in UTF-8, where a "," byte is always a comma.
std::vector<QByteArrayView> splitFields(QByteArrayView line, int columns);

// False for a value that the import would not give back as it was written:
// a "," in any column but the last, a line break, a Ctrl-Z, or a NUL,
// whose line the import leaves out.
bool survives(QStringView value, bool lastColumn);

}
