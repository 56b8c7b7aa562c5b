/*
 * Turns a file's bytes into typed rows for one table, keeping them all in memory and leaving the
 * database alone. readRows decodes each line, splits it and has columnValue judge each field
 * against its column. The first field refused ends the line, which then goes to leftOut with its
 * number and reason.
 */
#include "CsvRows.h"

#include <optional>

#include "Cp932.h"
#include "CsvFormat.h"
#include "Numbers.h"

namespace {

// A stored number stays whole like the literal the builder writes: a decimal
// number beyond 64 bits becomes a real number, as the engine reads such a
// literal.
Value number(QStringView text)
{
    Value v;
    bool whole = false;
    v.integer = text.toLongLong(&whole);
    if (whole) {
        v.kind = Value::Kind::Integer;
    } else {
        v.kind = Value::Kind::Real;
        v.real = text.toDouble();
    }
    return v;
}

// The value of one column, or nothing when the column cannot take the text.
std::optional<Value> columnValue(const ColumnStructure& column, QStringView text)
{
    Value v;
    // Tested before the column's type, so that an empty field in a number column is NULL and not a
    // refusal.
    if (text.isEmpty())
        return v;
    if (column.character) {
        v.kind = Value::Kind::Text;
        // The length counts UTF-16 units; qMax keeps a negative length from reaching first(), and
        // such a column gets an empty text.
        v.text = text.first(qMin(text.size(), qsizetype(qMax(column.length, 0)))).toString();
        return v;
    }
    if (!Numbers::isDecimal(text))
        return std::nullopt;
    return number(text);
}

QString notANumber(const ColumnStructure& column, QStringView text)
{
    constexpr qsizetype shown = 20;
    const QString value = text.size() > shown ? text.first(shown).toString() + u'…' : text.toString();
    return QStringLiteral("%1 の値 '%2' は数値ではありません").arg(column.name, value);
}

}

CsvRows readRows(QByteArrayView file, const TableStructure& table)
{
    CsvRows result;
    Cp932Decoder decoder;
    const std::vector<QByteArray> lines = CsvFormat::splitLines(file);
    result.rows.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        const std::optional<QString> text = decoder.decode(lines[i]);
        if (!text) {
            result.leftOut.push_back({number, QStringLiteral("ｺｰﾄﾞﾍﾟｰｼﾞ932で読めないﾊﾞｲﾄがあります")});
            continue;
        }
        const std::vector<QStringView> fields = CsvFormat::splitFields(*text, table.columnCount());
        CsvRow row{number, {}};
        row.values.reserve(fields.size());
        for (size_t c = 0; c < fields.size(); ++c) {
            std::optional<Value> value = columnValue(table.columns[c], fields[c]);
            if (!value) {
                result.leftOut.push_back({number, notANumber(table.columns[c], fields[c])});
                break;
            }
            row.values.push_back(std::move(*value));
        }
        // A refused field broke the loop early: when the third of five fields is refused, row
        // holds two values and is not stored.
        if (row.values.size() == fields.size())
            result.rows.push_back(std::move(row));
    }
    return result;
}
