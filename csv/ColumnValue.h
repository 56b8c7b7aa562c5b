#pragma once

#include <QString>
#include <QStringView>

#include "Sqlite.h"
#include "Structure.h"

// A value from a file as the statement builder stores it in its column: an
// empty text as NULL, a text cut to its column's length, and in a number
// column only a decimal number. False, with no value, for a number column's
// text that is not one. The value's text storage is reused from call to call.
bool toColumnValue(const ColumnStructure& column, QStringView text, Value& value);

// Why a number column turned a text down, in words for the user.
QString notANumber(const ColumnStructure& column, QStringView text);
