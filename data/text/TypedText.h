#pragma once

#include <QString>

// What typed dates and amounts share: Japanese keyboards give full-width
// digits as readily as ASCII ones.
namespace TypedText {

// The text with each full-width digit replaced by its ASCII digit.
QString asciiDigits(const QString& text);

// True for a non-empty text of ASCII digits only.
bool allAsciiDigits(const QString& text);

}
