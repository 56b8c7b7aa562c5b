#pragma once

#include <optional>

#include <QString>

// A date as banks print it, in the stored form yyyy/MM/dd: "2023/4/22",
// "2023-04-22", "2023.4.22", "2023年4月22日", "20230422", and dates of the
// eras Reiwa, Heisei and Showa, "R5.1.4", "H30.12.05", "平成30年12月5日",
// "令和元年5月1日". Digits may be full-width. A day the calendar does not
// have, an era's date outside its era included, is no date.
namespace BankDate {

std::optional<QString> read(const QString& printed);

}
