/*
 * Orders values as the engine does, first by rank of kind and then within it, and tells which
 * reals count as whole numbers.
 */
#include "Value.h"

#include <cmath>

namespace {

int rank(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::Null: return 0;
    // One shared rank lets an Integer and a Real be compared by value.
    case Value::Kind::Integer:
    case Value::Kind::Real: return 1;
    case Value::Kind::Text: return 2;
    }
    return 0;
}

template<typename T>
int ordered(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}

int Value::compare(const Value& a, const Value& b)
{
    if (rank(a) != rank(b))
        return ordered(rank(a), rank(b));
    switch (a.kind) {
    case Value::Kind::Null: return 0;
    case Value::Kind::Text: return ordered(a.text.toUtf8(), b.text.toUtf8());
    default: break;
    }
    if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer)
        return ordered(a.integer, b.integer);
    const auto number = [](const Value& v) { return v.kind == Value::Kind::Integer ? double(v.integer) : v.real; };
    return ordered(number(a), number(b));
}

bool Value::isWhole(double real)
{
    return std::trunc(real) == real && std::fabs(real) < 9.2e18;
}

bool Value::isWholeNumber() const
{
    // 3.0 read from a column has integer 3 and text "3", which match; 2.5 has integer 0 and text
    // "2.5".
    return kind == Kind::Integer || (kind == Kind::Real && QString::number(integer) == text);
}
