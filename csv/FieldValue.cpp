#include "FieldValue.h"

#include <charconv>
#include <cstdlib>

namespace {

// The first characters of a UTF-8 text, as the builder cuts a column's
// text: a character outside the Basic Multilingual Plane counts as one.
QByteArrayView firstCharacters(QByteArrayView utf8, qsizetype characters)
{
    if (utf8.size() <= characters)
        return utf8;
    qsizetype end = 0;
    for (; characters > 0 && end < utf8.size(); --characters) {
        const uchar lead = uchar(utf8[end]);
        end += lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    }
    return utf8.first(qMin(end, utf8.size()));
}

// An optional minus sign and digits, nothing else, is the only number the
// builder writes; the C library reads exactly that. A stored number stays
// whole like the builder's literal, and one beyond 64 bits becomes a real
// number as the engine reads such a literal, an infinity past the range of
// real numbers (where Qt's conversion would give 0).
bool toNumber(QByteArrayView text, FieldValue& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value.integer);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
        return false;
    if (error == std::errc()) {
        value.kind = Value::Kind::Integer;
    } else {
        value.kind = Value::Kind::Real;
        value.real = std::strtod(text.toByteArray().constData(), nullptr);
    }
    return true;
}

}

bool toColumnValue(const ColumnStructure& column, QByteArrayView utf8, FieldValue& value)
{
    value.kind = Value::Kind::Null;
    if (utf8.isEmpty())
        return true;
    if (column.character) {
        value.kind = Value::Kind::Text;
        value.utf8 = firstCharacters(utf8, qMax(column.length, 0));
        return true;
    }
    return toNumber(utf8, value);
}

void bindValue(Statement& statement, int parameter, const FieldValue& value)
{
    switch (value.kind) {
    case Value::Kind::Null: return statement.bindNull(parameter);
    case Value::Kind::Integer: return statement.bind(parameter, value.integer);
    case Value::Kind::Real: return statement.bind(parameter, Value{Value::Kind::Real, 0, value.real, {}});
    case Value::Kind::Text: return statement.bindUtf8(parameter, value.utf8);
    }
}

QString notANumber(const ColumnStructure& column, QByteArrayView utf8)
{
    constexpr qsizetype shown = 20;
    const QString text = QString::fromUtf8(utf8);
    const QString value = text.size() > shown ? text.first(shown) + u'…' : text;
    return QStringLiteral("%1 の値 '%2' は数値ではありません").arg(column.name, value);
}
