#include "CsvFormat.h"

namespace CsvFormat {

namespace {

constexpr char endOfFile = 26;

}

Lines::Lines(QByteArray file) : bytes_(std::move(file))
{
    const qsizetype end = bytes_.indexOf(endOfFile);
    if (end >= 0)
        bytes_.truncate(end);
    // The CR of a CR LF goes with the line end, and any other CR is dropped.
    bytes_.removeIf([](char c) { return c == '\r'; });
    qsizetype start = 0;
    while (start < bytes_.size()) {
        const qsizetype lf = bytes_.indexOf('\n', start);
        const qsizetype stop = lf >= 0 ? lf : bytes_.size();
        lines_.push_back({start, stop - start});
        start = stop + 1;
    }
}

QByteArrayView Lines::operator[](int index) const
{
    const Span& line = lines_.at(size_t(index));
    return QByteArrayView(bytes_).sliced(line.start, line.length);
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
