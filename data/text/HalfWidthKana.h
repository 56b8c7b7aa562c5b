#pragma once

#include <QString>

namespace HalfWidthKana {

// The text with its kana in half-width katakana: hiragana and full-width
// katakana, voiced and semi-voiced ones written with ﾞ and ﾟ, and the kana
// punctuation (ー、。「」・). Kanji, Latin and everything else stay as they are.
QString from(const QString& text);

}
