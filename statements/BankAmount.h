#pragma once

#include <optional>

#include <QString>

// An amount as banks print it, in whole yen: "1200", "1,200", "１，２００",
// "￥1,200", "\1,200", "＼1,200", "1,200円", "-1,200", "－1,200", "−1,200" or
// "▲1,200". Commas must group by thousands; anything else (a fraction,
// "1,20", "12a") is no amount.
namespace BankAmount {

struct Amount {
    bool empty = false;  // the cell held nothing: no amount, not zero written out
    qint64 yen = 0;      // beyond qint64 the largest value of its sign, which no ledger takes either
};

std::optional<Amount> read(const QString& printed);

}
