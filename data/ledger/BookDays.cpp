#include "BookDays.h"

#include <cstddef>

#include "Error.h"

namespace {

using BookDays::Day;

// A value's text as the program reads it, a whole number written as one.
std::string textOf(const Statement::Raw& raw)
{
    if (raw.kind == Value::Kind::Integer)
        return std::to_string(raw.integer);
    if (raw.kind == Value::Kind::Real && Value::isWhole(raw.real))
        return std::to_string(qint64(raw.real));
    return std::string(raw.utf8.data(), std::size_t(raw.utf8.size()));
}

// A book as its rows are read: where each date's day is among its days.
struct Reading {
    Value kid;
    std::vector<Day>* days = nullptr;
    std::vector<int> placeOf;  // by date; -1 where the book has no day yet
};

// Whether the row comes after the day's latest so far in the summary's
// order. Nearly every CNT is a whole number, compared as read: making a
// Value of each row's would cost more than the rest of the pass.
bool after(const Statement& rows, const RowKey& latest)
{
    const Statement::Raw cnt = rows.raw(2);
    const qint64 rowid = rows.integer(3);
    if (cnt.kind == Value::Kind::Integer && latest.count.kind == Value::Kind::Integer)
        return cnt.integer != latest.count.integer ? cnt.integer > latest.count.integer : rowid > latest.rowid;
    return compareKeys(latest, {rows.column(2), rowid}) < 0;
}

// The book's day on the date, with the row taken as its latest when it is.
Day& take(Reading& book, int date, const Statement& rows)
{
    if (book.placeOf.size() <= std::size_t(date))
        book.placeOf.resize(std::size_t(date) + 1, -1);
    int& place = book.placeOf[std::size_t(date)];
    if (place < 0) {
        place = int(book.days->size());
        book.days->push_back({date, {rows.column(2), rows.integer(3)}, rows.column(4), {}, {}});
        return book.days->back();
    }
    Day& day = (*book.days)[std::size_t(place)];
    if (after(rows, day.key)) {
        day.key = {rows.column(2), rows.integer(3)};
        day.zg = rows.column(4);
    }
    return day;
}

// The first date holding a text amount, by book, then date, as the rows are
// read in another order.
class FirstText {
public:
    void note(const Value& kid, const QString& dt)
    {
        const int byBook = kid_ ? Value::compare(kid, *kid_) : -1;
        if (byBook < 0 || (byBook == 0 && dt.toUtf8() < dt_.toUtf8())) {
            kid_ = &kid;
            dt_ = dt;
        }
    }

    void refuse() const
    {
        if (kid_) {
            throw MavoError(QStringLiteral("%1 の %2 の入金か出金に数でない値があります")
                                .arg(BookDays::bookName(kid_->text), dt_));
        }
    }

private:
    const Value* kid_ = nullptr;
    QString dt_;
};

bool isText(const Statement::Raw& raw)
{
    return raw.kind == Value::Kind::Text;
}

}

void BookDays::Sum::add(const Statement::Raw& value)
{
    if (value.kind == Value::Kind::Integer) {
        any_ = true;
        real_ += double(value.integer);
        if (!approximate_ && __builtin_add_overflow(whole_, value.integer, &whole_))
            throw MavoError::overflow();
    } else if (value.kind == Value::Kind::Real) {
        any_ = true;
        real_ += value.real;
        approximate_ = true;
    }
}

Value BookDays::Sum::value() const
{
    Value sum;
    if (!any_)
        return sum;
    if (!approximate_) {
        sum.kind = Value::Kind::Integer;
        sum.integer = whole_;
    } else {
        sum.kind = Value::Kind::Real;
        sum.real = real_;
        if (!Value::isWhole(real_)) {
            sum.text = QString::number(real_, 'g', 15);
            return sum;
        }
        sum.integer = qint64(real_);
    }
    sum.text = QString::number(sum.integer);
    return sum;
}

// Rows are mostly written in date order, so a row's date is mostly that of
// the row read before it.
int BookDays::Books::dateOf(const Statement::Raw& dt)
{
    std::string text = textOf(dt);
    if (lastDate_ >= 0 && text == lastText_)
        return lastDate_;
    const auto [place, isNew] = dateIndex_.try_emplace(text, int(dates_.size()));
    if (isNew)
        dates_.append(QString::fromStdString(place->first));
    lastText_ = std::move(text);
    lastDate_ = place->second;
    return lastDate_;
}

void BookDays::Books::read(Connection& db, const QString& sql)
{
    std::unordered_map<std::string, Reading> books;
    FirstText firstText;
    Statement rows(db.handle(), sql);
    while (rows.step()) {
        // A row without a date is before no month's end, as the summary's
        // "DT <= day" leaves it out; the empty text is before every one.
        if (rows.raw(1).kind == Value::Kind::Null)
            continue;
        const auto [place, isNew] = books.try_emplace(textOf(rows.raw(0)));
        Reading& book = place->second;
        if (isNew) {
            book.kid = rows.column(0);
            book.days = &days_[QString::fromStdString(place->first)];
        }
        const int date = dateOf(rows.raw(1));
        Day& day = take(book, date, rows);
        const Statement::Raw received = rows.raw(5);
        const Statement::Raw paid = rows.raw(6);
        if (isText(received) || isText(paid))
            firstText.note(book.kid, dates_[date]);
        day.received.add(received);
        day.paid.add(paid);
    }
    firstText.refuse();
}

QString BookDays::bookName(const QString& book)
{
    return book.isEmpty() ? QStringLiteral("現金出納") : QStringLiteral("口座 KID %1").arg(book);
}
