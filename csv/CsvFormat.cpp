#include "CsvFormat.h"

namespace CsvFormat {

namespace {

constexpr char endOfFile = 26;

}

std::vector<QByteArray> splitLines(QByteArrayView file)
{
    const qsizetype end = file.indexOf(endOfFile);
    if (end >= 0)
        file.truncate(end);
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    while (start < file.size()) {
        qsizetype lf = file.indexOf('\n', start);
        const bool ended = lf >= 0;
        if (!ended)
            lf = file.size();
        QByteArray line = file.sliced(start, lf - start).toByteArray();
        // The CR of a CR LF goes with the line end; any other CR is dropped.
        line.replace("\r", "");
        if (ended || !line.isEmpty())
            lines.push_back(std::move(line));
        start = lf + 1;
    }
    return lines;
}

std::vector<QStringView> splitFields(QStringView line, int columns)
{
    std::vector<QStringView> fields(size_t(qMax(columns, 0)));
    if (columns <= 0)
        return fields;
    qsizetype rest = 0;
    for (int k = 0; k < columns - 1; ++k) {
        const qsizetype comma = line.indexOf(u',', rest);
        if (comma < 0)
            continue;
        fields[size_t(k)] = line.sliced(rest, comma - rest);
        rest = comma + 1;
    }
    fields.back() = line.sliced(rest);
    return fields;
}

bool survives(QStringView value, bool lastColumn)
{
    for (const QChar c : value) {
        if (c == u'\n' || c == u'\r' || c == QChar(endOfFile) || (c == u',' && !lastColumn))
            return false;
    }
    return true;
}

}
