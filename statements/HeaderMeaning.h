#pragma once

#include <QString>

// What one column of a statement's header holds, told from what its name
// means rather than how a bank spells it.
namespace HeaderMeaning {

enum class Meaning { Other, Date, Year, Month, Day, Description, Payment, Receipt, SignedAmount, Balance };

// The name as its meaning reads: full-width forms plain (NFKC), blanks,
// quotes and brackets with what they hold gone ("残高（円）", "年月日（和暦）"),
// the honorific お or ご before a word and the kana written after a kanji
// (お取り引き日 and 取引日, お預け入れ and 預入 are one name), and hiragana
// read as katakana.
QString folded(const QString& name);

// The meaning of a header cell. A name that holds a word of amounts or
// dates but names a flag, a note or a number (入払区分, 入出金明細ID, メモ)
// is Other.
Meaning of(const QString& name);

}
