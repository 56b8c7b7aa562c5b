#pragma once

#include <optional>

#include <QDate>
#include <QString>

// A date as a user types it into a date field, read into the stored form
// yyyy/MM/dd. Short forms take the rest from a reference date, the date the
// field held before, so that a month of entries typed late stays in its
// month and year: "5" is the reference month's 5th, "1/5" the reference
// year's 5 January, "2024/1/5" is 2024/01/05. Full-width digits read the
// same, and so do "-", "." and what an input method makes of the three
// ("／", "－", "．", "・", "ー", "。") as separators. Anything else, or a day
// the calendar does not have, is no date.
namespace TypedDate {

inline const QString refusal = QStringLiteral("日付は 2024/01/05 の形で入力してください");

std::optional<QString> read(const QString& typed, const QDate& reference);

}
