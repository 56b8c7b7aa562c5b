/*
 * Converts the held value, throwing for a Real not counted as whole instead of rounding it; texts
 * go through Numbers::toInt.
 */
#include "Field.h"

#include "Error.h"
#include "Numbers.h"

QString Field::asString() const
{
    return isNull() ? QString() : value_.text;
}

int Field::asInteger() const
{
    if (isNull())
        return 0;
    if (value_.isWholeNumber())
        return Numbers::checked(value_.integer);
    if (value_.kind == Value::Kind::Real)
        throw MavoError::notInteger(value_.text);
    return Numbers::toInt(value_.text);
}
