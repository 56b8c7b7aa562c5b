#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>

// A date as banks print it, in the stored form yyyy/MM/dd: "2023/4/22",
// "2023-04-22", "2023.4.22", "2023年4月22日", "20230422", and dates of the
// eras Reiwa, Heisei and Showa, "R5.1.4", "H30.12.05", "平成30年12月5日",
// "令和元年5月1日", "R元.5.1". Digits may be full-width. A day the calendar
// does not have is no date, nor is an era's date before the era began; an
// era's last year runs to its end ("H31.5.1" is 2019/05/01). Blanks inside
// are read past ("平成 30 年 07 月 20 日").
namespace BankDate {

// A date printed without its year ("4月30日", "04/30") reads as 0000/MM/dd,
// for the statement to give it its year.
std::optional<QString> read(const QString& printed);

bool isYearless(const QString& stored);
// A yearless date in the given year; none when the year has no such day
// (29 February).
std::optional<QString> withYear(const QString& yearless, int year);

// The dates with their year written anywhere in a line of text, in its
// order: a statement's period or the day it was made, above its header.
std::vector<QDate> within(const QString& text);

}
