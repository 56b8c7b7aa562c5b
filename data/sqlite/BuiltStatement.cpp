/*
 * Makes the values that travel beside a statement's text, compares such statements, and runs one
 * by preparing it, binding its values by position and stepping it once.
 */
#include "BuiltStatement.h"

bool BuiltStatement::operator==(const BuiltStatement& other) const
{
    if (text != other.text || values.size() != other.values.size())
        return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The kinds must match too, so the text "1" never equals the integer 1.
        if (values[i].kind != other.values[i].kind || Value::compare(values[i], other.values[i]) != 0)
            return false;
    }
    return true;
}

Value textValue(const QString& text)
{
    Value value;
    value.kind = Value::Kind::Text;
    value.text = text;
    return value;
}

Value integerValue(qint64 integer)
{
    Value value;
    value.kind = Value::Kind::Integer;
    value.integer = integer;
    return value;
}

Value decimalValue(const QString& decimal)
{
    bool whole = false;
    Value value = integerValue(decimal.toLongLong(&whole));
    // The conversion fails beyond 64 bits: 9223372036854775807 stays an Integer, while
    // 9223372036854775808 becomes a Real.
    if (!whole) {
        value.kind = Value::Kind::Real;
        value.real = decimal.toDouble();
    }
    return value;
}

void bindValues(Statement& statement, const std::vector<Value>& values)
{
    // Placeholders count from 1, so values[0] goes to the first "?".
    for (std::size_t i = 0; i < values.size(); ++i)
        statement.bind(int(i) + 1, values[i]);
}

int run(Connection& db, const BuiltStatement& statement)
{
    Statement prepared(db.handle(), statement.text);
    bindValues(prepared, statement.values);
    prepared.step();
    return db.changes();
}
