/*
 * Cuts a file's bytes into lines and lines into fields, mostly as views into the caller's bytes,
 * and tells which values would not survive that cutting.
 */
#include "CsvFormat.h"

namespace CsvFormat {

namespace {

constexpr char endOfFile = 26;

}

LineReader::LineReader(QByteArrayView file) : rest_(file)
{
    const qsizetype end = rest_.indexOf(endOfFile);
    if (end >= 0)
        rest_.truncate(end);
}

bool LineReader::next(QByteArrayView& line)
{
    while (!rest_.isEmpty()) {
        const qsizetype lf = rest_.indexOf('\n');
        const bool ended = lf >= 0;
        line = ended ? rest_.first(lf) : rest_;
        rest_ = ended ? rest_.sliced(lf + 1) : QByteArrayView();
        // The CR of a CR LF goes with the line end; any other CR is dropped.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r')) {
            withoutCr_ = line.toByteArray();
            withoutCr_.removeIf([](char c) { return c == '\r'; });
            // This view points into withoutCr_, so it holds only until another line with a lone CR
            // overwrites that buffer.
            line = withoutCr_;
        }
        // An empty line with its LF is still a line, but an unended rest that is empty once its CR
        // is gone, such as a lone CR at the end, is not.
        if (ended || !line.isEmpty())
            return true;
    }
    return false;
}

std::vector<QByteArrayView> splitFields(QByteArrayView line, int columns)
{
    std::vector<QByteArrayView> fields(size_t(qMax(columns, 0)));
    if (columns <= 0)
        return fields;
    qsizetype rest = 0;
    for (int k = 0; k < columns - 1; ++k) {
        const qsizetype comma = line.indexOf(',', rest);
        // With no comma left, rest stays where it is for the last column: "a,b" in four columns
        // gives a, empty, empty, b.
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
        if (c == u'\n' || c == u'\r' || c == QChar(endOfFile) || c == QChar(0) || (c == u',' && !lastColumn))
            return false;
    }
    return true;
}

}
