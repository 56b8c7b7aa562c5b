#pragma once

#include <QByteArrayView>
#include <QString>

#include "Sqlite.h"
#include "Structure.h"

// One field of a line as the statement builder would store it in its column:
// an empty text as NULL, a text cut to its column's length, and in a number
// column only a decimal number. The text, in UTF-8, still lies in the line it
// came from.
struct FieldValue {
    Value::Kind kind = Value::Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView utf8;
};

// False for a number column's text that is not a decimal number.
bool toColumnValue(const ColumnStructure& column, QByteArrayView utf8, FieldValue& value);

// Binds the value as a statement's parameter.
void bindValue(Statement& statement, int parameter, const FieldValue& value);

// Why a number column turned a text down, in words for the user.
QString notANumber(const ColumnStructure& column, QByteArrayView utf8);
