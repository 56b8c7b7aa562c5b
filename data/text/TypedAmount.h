#pragma once

#include <optional>

#include <QString>

// An amount as Japanese users type it, read into the plain decimal text the
// tables store: "1,200", "１２００", "￥1,200" and "-1,200" are "1200" or
// "-1200". A yen sign may lead, after the minus sign if any; commas must
// group by thousands. Anything else (blanks, "+", a fraction, "1,20") is no
// amount. The value may still be beyond 32 bits: callers check the range.
namespace TypedAmount {

std::optional<QString> read(const QString& typed);

// The refusal of a text typed into the named field.
QString refusal(const QString& field, const QString& typed);
// The refusal of an amount beyond 32 bits typed into the named field.
QString outOfRange(const QString& field, const QString& typed);

}
