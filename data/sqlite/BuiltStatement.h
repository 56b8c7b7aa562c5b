#pragma once

#include <vector>

#include <QString>

#include "Sqlite.h"

// A statement's text with its values, bound in order to the text's "?"
// placeholders: what comes from a user or a file travels as a value and never
// becomes part of the text.
struct BuiltStatement {
    QString text;  // empty when nothing could be built
    std::vector<Value> values;

    bool isEmpty() const { return text.isEmpty(); }
    bool operator==(const BuiltStatement& other) const;
};

// A where or order by tail, or both, beginning with a blank, with the values
// of its "?" placeholders.
struct SqlTail {
    QString text;
    std::vector<Value> values;
};

Value textValue(const QString& text);
Value integerValue(qint64 integer);
// A decimal number (Numbers::isDecimal) as the engine reads it written as a
// literal: a whole number, or a real one where it is beyond 64 bits.
Value decimalValue(const QString& decimal);

// Prepares the statement with its values bound.
void bindValues(Statement& statement, const std::vector<Value>& values);

// Runs a statement that returns no rows; the rows it changed. A write belongs
// inside a Transaction, which tells its changes when it commits.
int run(Connection& db, const BuiltStatement& statement);
