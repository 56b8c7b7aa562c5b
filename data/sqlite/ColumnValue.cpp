/*
 * Turns typed text into the Value a column stores: character text is cut to length, numeric text
 * is read as an amount and then held to 32 bits.
 */
#include "ColumnValue.h"

#include "Error.h"
#include "Numbers.h"
#include "SqlText.h"
#include "TypedAmount.h"

Value columnValue(const ColumnStructure& column, const QString& text)
{
    Value value;
    if (text.isEmpty())
        return value;
    if (column.character) {
        value.kind = Value::Kind::Text;
        value.text = leftCharacters(text, column.length);
        return value;
    }
    const QString& named = column.caption.isEmpty() ? column.name : column.caption;
    const std::optional<QString> amount = TypedAmount::read(text);
    if (!amount)
        throw MavoError(TypedAmount::refusal(named, text));
    // Past this check toInt cannot fail; 2147483648 is refused here.
    if (!Numbers::isInt(*amount))
        throw MavoError(TypedAmount::outOfRange(named, text));
    value.kind = Value::Kind::Integer;
    value.integer = amount->toInt();
    // "1,200" ends as integer 1200 with text "1200".
    value.text = QString::number(value.integer);
    return value;
}
