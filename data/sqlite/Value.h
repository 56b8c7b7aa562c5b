#pragma once

#include <QString>

// One value as SQLite gave it: NULL stays apart from the empty text, and a
// value stored as a number remembers it. A real number with no fraction is
// written as the whole number it is, so that a column declared Real or Double
// reads like one declared Integer.
struct Value {
    enum class Kind { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;  // for Integer, and for a Real that is whole
    double real = 0;
    QString text;

    bool isNull() const { return kind == Kind::Null; }
    bool isWholeNumber() const;
    // A real number with no fraction that a 64-bit whole number stands for;
    // 2^63 and beyond have none.
    static bool isWhole(double real);
    // The engine's order of two values: NULL first, then numbers by value,
    // then texts by their UTF-8 bytes. Negative, zero or positive.
    static int compare(const Value& a, const Value& b);
};
