#pragma once

#include <optional>

#include <QString>

// A date as banks print it, in the stored form yyyy/MM/dd: "2023/4/22",
// "2023-04-22", "2023.4.22", "2023年4月22日", "20230422", and dates of the
// eras Reiwa, Heisei and Showa, "R5.1.4", "H30.12.05", "平成30年12月5日",
// "令和元年5月1日", "R元.5.1". Digits may be full-width. A day the calendar
// does not have is no date, nor is an era's date before the era began; an
// era's last year runs to its end ("H31.5.1" is 2019/05/01).
namespace BankDate {

std::optional<QString> read(const QString& printed);

}
