#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>

// Texts made of the fuzzer's bytes and of the pieces a hostile user or file
// brings: quotes, SQL, LIKE's wildcards, NUL, characters outside the Basic
// Multilingual Plane, full-width digits, numbers past 32 and 64 bits, CSV
// separators and very long runs.
namespace fuzztext {

QString consumeText(FuzzedDataProvider& in);

// A text that a number column may well take: mostly decimal numbers, some
// of them out of range, now and then any text.
QString consumeNumberText(FuzzedDataProvider& in);

// Bytes as another program may store them: any bytes, invalid UTF-8 too.
QByteArray consumeBytes(FuzzedDataProvider& in);

// The first count characters of a text, counted in code points; a negative
// count keeps nothing. Written apart from the program's own cutting.
QString firstCodePoints(const QString& text, int count);

// An optional minus sign and one or more ASCII digits, nothing else.
bool isDecimal(const QString& text);

}
