#include "MonthFigures.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Error.h"
#include "Numbers.h"
#include "Sqlite.h"

namespace {

// The summary's order of a book's rows: CNT as the engine orders it (NULL
// first), then rowid.
struct Key {
    Value cnt;
    qint64 rowid = 0;
};

bool before(const Key& a, const Key& b)
{
    const int byCount = Value::compare(a.cnt, b.cnt);
    return byCount != 0 ? byCount < 0 : a.rowid < b.rowid;
}

// One date of one book: its latest row, and the sums of the date's rows.
struct Day {
    QString dt;
    Key key;
    Value zg;
    Value received;
    Value paid;
};

// A book is an account's rows, keyed by its KID as text, or the cash book,
// keyed by the empty text.
using Books = std::map<QString, std::vector<Day>>;

// Each date's latest row and sums in one sort of the table. The sums take the
// whole partition; a text left in an amount column, which sum() would count
// as 0, is told by odd.
QString daysSql(const char* table, const char* book, const char* received, const char* paid, const char* where)
{
    return QStringLiteral(" select BOOK, DT, CNT, R, ZG, RECEIVED, PAID, ODD from ("
                          " select %2 as BOOK, DT, CNT, rowid as R, ZG,"
                          " row_number() over latest as N,"
                          " sum(%3) over whole as RECEIVED, sum(%4) over whole as PAID,"
                          " max(typeof(%3) = 'text' or typeof(%4) = 'text') over whole as ODD"
                          " from %1 %5"
                          " window latest as (partition by %2, DT order by CNT desc, rowid desc),"
                          " whole as (latest rows between unbounded preceding and unbounded following))"
                          " where N = 1 ")
        .arg(QLatin1StringView(table), QLatin1StringView(book), QLatin1StringView(received), QLatin1StringView(paid),
             QLatin1StringView(where));
}

QString bookName(const QString& book)
{
    return book.isEmpty() ? QStringLiteral("現金出納") : QStringLiteral("口座 KID %1").arg(book);
}

void readDays(Connection& db, const QString& sql, Books& books)
{
    Statement rows(db.handle(), sql);
    while (rows.step()) {
        const QString book = rows.column(0).text;
        Day day{rows.column(1).text, {rows.column(2), rows.integer(3)}, rows.column(4), rows.column(5), rows.column(6)};
        if (rows.integer(7) != 0) {
            throw MavoError(
                QStringLiteral("%1 の %2 の入金か出金に数でない値があります").arg(bookName(book), day.dt));
        }
        books[book].push_back(std::move(day));
    }
}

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
                            .arg(bookName(book), dt, what, value.text));
    }
    return number;
}

bool isDate(const QString& dt)
{
    return dt.size() == 10 && QDate::fromString(dt, QStringLiteral("yyyy/MM/dd")).isValid();
}

QList<QDate> monthsOf(const Books& books)
{
    QString first;
    QString last;
    for (const auto& [book, days] : books) {
        for (const Day& day : days) {
            if (!isDate(day.dt))
                continue;
            if (first.isEmpty() || day.dt < first)
                first = day.dt;
            if (last.isEmpty() || day.dt > last)
                last = day.dt;
        }
    }
    QList<QDate> months;
    if (first.isEmpty())
        return months;
    const QDate end = QDate::fromString(last, QStringLiteral("yyyy/MM/dd"));
    for (QDate month = QDate::fromString(first, QStringLiteral("yyyy/MM/dd")); month <= end; month = month.addMonths(1))
        months.append(QDate(month.year(), month.month(), 1));
    return months;
}

// Where a date falls among the months, by text as the summary compares it.
class Calendar {
public:
    explicit Calendar(const QList<QDate>& months)
    {
        for (const QDate& month : months)
            ends_.append(QDate(month.year(), month.month(), month.daysInMonth()).toString(QStringLiteral("yyyy/MM/dd")));
        if (!months.isEmpty())
            start_ = months.first().toString(QStringLiteral("yyyy/MM/dd"));
    }

    // The first month whose last day is on or after dt; the count of months
    // when dt is after them all.
    qsizetype monthOf(const QString& dt) const
    {
        return std::lower_bound(ends_.begin(), ends_.end(), dt) - ends_.begin();
    }
    qsizetype count() const { return ends_.size(); }
    // A text before the first month is no date of any month's receipts.
    bool inAMonth(const QString& dt) const { return dt >= start_ && monthOf(dt) < count(); }

private:
    QStringList ends_;
    QString start_;
};

// A row dated before the first month counts from it on.
QList<qint64> balancesOf(const QString& book, const std::vector<Day>& days, const Calendar& calendar)
{
    std::vector<const Day*> latest(calendar.count(), nullptr);
    for (const Day& day : days) {
        const qsizetype month = calendar.monthOf(day.dt);
        if (month < calendar.count() && (!latest[month] || before(latest[month]->key, day.key)))
            latest[month] = &day;
    }
    QList<qint64> balances;
    const Day* carried = nullptr;
    for (const Day* day : latest) {
        if (day && (!carried || before(carried->key, day->key)))
            carried = day;
        balances.append(carried ? yen(carried->zg, QStringLiteral("残高"), book, carried->dt) : 0);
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
              const Calendar& calendar)
{
    for (const Day& day : days) {
        if (!calendar.inAMonth(day.dt))
            continue;
        const qsizetype month = calendar.monthOf(day.dt);
        figures.receipts[month] += yen(day.received, QStringLiteral("入金"), book, day.dt);
        figures.payments[month] += yen(day.paid, QStringLiteral("出金"), book, day.dt);
    }
}

}

MonthFigures::Figures MonthFigures::read(Connection& db)
{
    const QList<Account> listed = accounts(db);
    Books books;
    readDays(db, statements()[1], books);
    // Rows of an account not in the list are in no line of the summary.
    std::erase_if(books, [&listed](const auto& book) {
        return std::none_of(listed.begin(), listed.end(), [&book](const Account& a) { return a.kid == book.first; });
    });
    readDays(db, statements()[2], books);

    Figures figures;
    figures.months = monthsOf(books);
    const Calendar calendar(figures.months);
    const QList<qint64> zero(figures.months.size(), 0);
    figures.receipts = zero;
    figures.payments = zero;
    std::map<QString, QList<qint64>> balances;
    for (const auto& [book, days] : books) {
        balances[book] = balancesOf(book, days, calendar);
        addFlows(figures, book, days, calendar);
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
            daysSql("AKZDTY", "KID", "UG", "HG", "where KID > 0 and KID < 99"), daysSql("AKZGIO", "''", "NG", "SG", "")};
}
