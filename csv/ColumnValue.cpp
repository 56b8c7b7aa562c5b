#include "ColumnValue.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "Numbers.h"

namespace {

// A stored number stays whole like the literal the builder writes: a decimal
// number beyond 64 bits becomes a real number, as the engine reads such a
// literal. The text is known to be decimal; the C library reads it far faster
// than a locale-aware conversion would.
void toNumber(QStringView text, Value& value)
{
    std::array<char, 21> digits;
    if (text.size() <= qsizetype(digits.size())) {
        std::transform(text.begin(), text.end(), digits.begin(), [](QChar c) { return char(c.unicode()); });
        const char* end = digits.data() + text.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, value.integer);
        if (error == std::errc() && stop == end) {
            value.kind = Value::Kind::Integer;
            return;
        }
    }
    value.kind = Value::Kind::Real;
    value.real = text.toDouble();
}

}

bool toColumnValue(const ColumnStructure& column, QStringView text, Value& value)
{
    value.kind = Value::Kind::Null;
    if (text.isEmpty())
        return true;
    if (column.character) {
        value.kind = Value::Kind::Text;
        value.text.resize(0);
        value.text.append(text.first(qMin(text.size(), qsizetype(qMax(column.length, 0)))));
        return true;
    }
    if (!Numbers::isDecimal(text))
        return false;
    toNumber(text, value);
    return true;
}

QString notANumber(const ColumnStructure& column, QStringView text)
{
    constexpr qsizetype shown = 20;
    const QString value = text.size() > shown ? text.first(shown).toString() + u'…' : text.toString();
    return QStringLiteral("%1 の値 '%2' は数値ではありません").arg(column.name, value);
}
