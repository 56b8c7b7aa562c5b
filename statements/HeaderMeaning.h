#pragma once

#include <QString>

// What one column of a statement's header holds, told from what its name
// means rather than how a bank spells it.
namespace HeaderMeaning {

// Direction is a flag that says which way a row's money went (入出金区分),
// in words rather than by an amount's sign.
enum class Meaning { Other, Date, Year, Month, Day, Description, Payment, Receipt, SignedAmount, Balance, Direction };

// The name as its meaning reads: full-width forms plain (NFKC), blanks,
// quotes and brackets with what they hold gone ("残高（円）", "年月日（和暦）"),
// the honorific お or ご before a word and the kana written after a kanji
// (お取り引き日 and 取引日, お預け入れ and 預入 are one name), and hiragana
// read as katakana.
QString folded(const QString& name);

// Which way a row's money went, as a direction flag's cell says it (出金,
// お支払い; 入金, 預かり); none for any other word.
enum class Way { Unknown, Payment, Receipt };
Way wayOf(const QString& cell);

// The meaning of a header cell. A name that holds a word of amounts or
// dates but names a flag, a note or a number (入払区分, 入出金明細ID, メモ)
// is Other.
Meaning of(const QString& name);

}
