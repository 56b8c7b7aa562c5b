#pragma once

#include <utility>

#include <QString>

#include "Value.h"

// One field of a cursor's current row as it was when asked for. It holds a
// copy, so that no later insertion, deletion or reopening of the cursor can
// leave it pointing at nothing. NULL reads as 0 and as the empty text; any
// other text must be a whole number to read as one.
class Field {
public:
    // No value stands for a cursor without a current row.
    explicit Field(Value value = Value()) : value_(std::move(value)) {}

    bool isNull() const { return value_.isNull(); }
    QString asString() const;
    int asInteger() const;

private:
    Value value_;
};
