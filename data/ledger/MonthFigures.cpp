#include "MonthFigures.h"

#include <algorithm>
#include <map>
#include <vector>

#include "BookDays.h"
#include "Error.h"
#include "Numbers.h"
#include "RowSource.h"
#include "Sqlite.h"

namespace {

using BookDays::Books;
using BookDays::Day;

// A NULL amount reads as 0, as everywhere in the program.
qint64 yen(const Value& value, const QString& what, const QString& book, const QString& dt)
{
    if (value.isNull())
        return 0;
    if (value.isWholeNumber())
        return value.integer;
    bool ok = false;
    const qint64 number = value.kind == Value::Kind::Text && Numbers::isDecimal(value.text) ? value.text.toLongLong(&ok) : 0;
    if (!ok) {
        throw MavoError(QStringLiteral("%1 の %2 の%3 '%4' は整数ではありません")
                            .arg(BookDays::bookName(book), dt, what, value.text));
    }
    return number;
}

bool isDate(const QString& dt)
{
    return dt.size() == 10 && QDate::fromString(dt, QStringLiteral("yyyy/MM/dd")).isValid();
}

// The months from that of the first date the books' days are on to that of
// the last, texts that are no date left out.
QList<QDate> monthsOf(const Books& books)
{
    std::vector<bool> used(std::size_t(books.dates().size()), false);
    for (const auto& [book, days] : books.days()) {
        for (const Day& day : days)
            used[std::size_t(day.date)] = true;
    }
    QStringList texts;
    for (qsizetype date = 0; date < books.dates().size(); ++date) {
        if (used[std::size_t(date)])
            texts.append(books.dates()[date]);
    }
    // Reading a text as a date is slow: in order, only the ends are read.
    std::sort(texts.begin(), texts.end());
    const auto first = std::find_if(texts.cbegin(), texts.cend(), isDate);
    if (first == texts.cend())
        return {};
    const auto last = std::find_if(texts.crbegin(), texts.crend(), isDate);
    // Stepped from the first of the month: a later day would step past a
    // last month whose latest day is earlier.
    const QDate from = QDate::fromString(*first, QStringLiteral("yyyy/MM/dd"));
    const QDate end = QDate::fromString(*last, QStringLiteral("yyyy/MM/dd"));
    QList<QDate> months;
    for (QDate month(from.year(), from.month(), 1); month <= end; month = month.addMonths(1))
        months.append(month);
    return months;
}

// Where each date falls among the months, by text as the summary compares
// it, found once for every day on it.
class Calendar {
public:
    Calendar(const QList<QDate>& months, const QStringList& dates) : count_(months.size())
    {
        QStringList ends;
        for (const QDate& month : months)
            ends.append(QDate(month.year(), month.month(), month.daysInMonth()).toString(QStringLiteral("yyyy/MM/dd")));
        const QString start = months.isEmpty() ? QString() : months.first().toString(QStringLiteral("yyyy/MM/dd"));
        for (const QString& dt : dates) {
            month_.push_back(std::lower_bound(ends.begin(), ends.end(), dt) - ends.begin());
            counted_.push_back(dt >= start && month_.back() < count_);
        }
    }

    // The first month whose last day is on or after the date; the count of
    // months when it is after them all.
    qsizetype monthOf(int date) const { return month_[std::size_t(date)]; }
    qsizetype count() const { return count_; }
    // A text before the first month is no date of any month's receipts.
    bool inAMonth(int date) const { return counted_[std::size_t(date)]; }

private:
    qsizetype count_;
    std::vector<qsizetype> month_;  // by date
    std::vector<bool> counted_;     // by date
};

// A row dated before the first month counts from it on.
QList<qint64> balancesOf(const QString& book, const std::vector<Day>& days, const Calendar& calendar,
                         const QStringList& dates)
{
    std::vector<const Day*> latest(calendar.count(), nullptr);
    for (const Day& day : days) {
        const qsizetype month = calendar.monthOf(day.date);
        if (month < calendar.count() && (!latest[month] || compareKeys(latest[month]->key, day.key) < 0))
            latest[month] = &day;
    }
    QList<qint64> balances;
    const Day* carried = nullptr;
    for (const Day* day : latest) {
        if (day && (!carried || compareKeys(carried->key, day->key) < 0))
            carried = day;
        balances.append(carried ? yen(carried->zg, QStringLiteral("残高"), book, dates[carried->date]) : 0);
    }
    return balances;
}

void add(QList<qint64>& sum, const QList<qint64>& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        sum[i] += values[i];
}

struct Account {
    QString kid;
    QString sd;
    QString name;
};

QList<Account> accounts(Connection& db)
{
    QList<Account> list;
    Statement rows(db.handle(), MonthFigures::statements()[0]);
    while (rows.step())
        list.append({rows.column(0).text, rows.column(1).text, rows.column(2).text});
    return list;
}

void addFlows(MonthFigures::Figures& figures, const QString& book, const std::vector<Day>& days,
              const Calendar& calendar, const QStringList& dates)
{
    for (const Day& day : days) {
        if (!calendar.inAMonth(day.date))
            continue;
        const qsizetype month = calendar.monthOf(day.date);
        figures.receipts[month] += yen(day.received.value(), QStringLiteral("入金"), book, dates[day.date]);
        figures.payments[month] += yen(day.paid.value(), QStringLiteral("出金"), book, dates[day.date]);
    }
}

}

MonthFigures::Figures MonthFigures::read(Connection& db)
{
    const QList<Account> listed = accounts(db);
    Books books;
    books.read(db, statements()[1]);
    // Rows of an account not in the list are in no line of the summary.
    std::erase_if(books.days(), [&listed](const auto& book) {
        return std::none_of(listed.begin(), listed.end(), [&book](const Account& a) { return a.kid == book.first; });
    });
    books.read(db, statements()[2]);

    Figures figures;
    figures.months = monthsOf(books);
    const Calendar calendar(figures.months, books.dates());
    const QList<qint64> zero(figures.months.size(), 0);
    figures.receipts = zero;
    figures.payments = zero;
    std::map<QString, QList<qint64>> balances;
    for (const auto& [book, days] : books.days()) {
        balances[book] = balancesOf(book, days, calendar, books.dates());
        addFlows(figures, book, days, calendar, books.dates());
    }
    const auto balanceOf = [&](const QString& book) { return balances.contains(book) ? balances[book] : zero; };

    Line total{QStringLiteral("合計"), zero};
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (i == 0 || listed[i].sd != listed[i - 1].sd)
            figures.lines.append({listed[i].name, zero});
        add(figures.lines.last().balances, balanceOf(listed[i].kid));
    }
    figures.lines.append({QStringLiteral("現金"), balanceOf(QString())});
    for (const Line& line : figures.lines)
        add(total.balances, line.balances);
    figures.lines.append(total);
    return figures;
}

QStringList MonthFigures::statements()
{
    return {QStringLiteral(" select KID, SD, KNAM from AKZLST where KID > 0 and KID < 99 order by SD, KID "),
            QStringLiteral(" select KID, DT, CNT, rowid, ZG, UG, HG from AKZDTY where KID > 0 and KID < 99"
                           " order by rowid desc "),
            QStringLiteral(" select '', DT, CNT, rowid, ZG, NG, SG from AKZGIO order by rowid desc ")};
}
