#pragma once

#include <cstdint>

#include <QString>

// Whole yen are 32-bit signed integers throughout the program.
namespace Numbers {

// An optional leading minus sign followed by one or more ASCII digits.
bool isDecimal(const QString& text);

// Decimal text whose value fits in 32 bits.
bool isInt(const QString& text);

// Strict text to integer conversion: decimal text within 32 bits, or a
// MavoError "'%s' は整数ではありません", or for decimal text past 32 bits
// one that says it is out of range, as a typed amount's refusal does.
int toInt(const QString& text);

// A 64-bit value narrowed to 32 bits, or MavoError "整数のオーバーフロー".
int checked(std::int64_t value);

// A count or an amount as the program shows it, in thousands: "1,234".
QString grouped(std::int64_t value);

}
