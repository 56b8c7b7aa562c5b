#include "BankDate.h"

#include <array>

#include <QDate>
#include <QRegularExpression>

namespace {

struct Era {
    QChar letter;
    QString name;
    QDate first;
    int lastYear;  // of the era's own count; 0 for the present era
};

// An era's last year is read to the year's end, not only to the era's last
// day: forms and bank systems printed with the era kept writing it after the
// change ("平成31年5月1日" for 2019/05/01). An era's first day is where its
// dates begin: "R1.4.30" is no date.
const std::array eras{
    Era{u'R', QStringLiteral("令和"), QDate(2019, 5, 1), 0},
    Era{u'H', QStringLiteral("平成"), QDate(1989, 1, 8), 31},
    Era{u'S', QStringLiteral("昭和"), QDate(1926, 12, 25), 64},
};

// Compiled once: the reader meets one date per row.
const QRegularExpression westernDate(QStringLiteral(R"(^([0-9]{4})([/.-])([0-9]{1,2})\2([0-9]{1,2})$)"));
const QRegularExpression westernKanji(QStringLiteral(R"(^([0-9]{4})年([0-9]{1,2})月([0-9]{1,2})日$)"));
const QRegularExpression compact(QStringLiteral(R"(^([0-9]{4})([0-9]{2})([0-9]{2})$)"));
// A month and day without the year, which some banks leave out.
const QRegularExpression yearlessDate(QStringLiteral(R"(^([0-9]{1,2})(?:[/-]([0-9]{1,2})|月([0-9]{1,2})日)$)"));
const QRegularExpression trailingTime(QStringLiteral(R"((?:\s+|T)[0-9]{1,2}:[0-9]{2}(?::[0-9]{2})?\s*$)"));
// Anything in a line of text that may be a date with its year, to be read
// as a date cell would be.
const QRegularExpression dateWithin(
    QStringLiteral(R"((?:令和|平成|昭和|[RHS])?(?:[0-9]{1,4}|元)[年/.-][0-9]{1,2}[月/.-][0-9]{1,2}日?)"));
// The era by its letter or its name, its year in digits or 元 (its first),
// then the month and day parted by one separator or in kanji.
const QRegularExpression eraDate(QStringLiteral(
    R"(^(令和|平成|昭和|[RHSrhs])([0-9]{1,2}|元)(?:([/.-])([0-9]{1,2})\3([0-9]{1,2})|年([0-9]{1,2})月([0-9]{1,2})日)$)"));

// Written digit by digit: formatting through printf or arg() would cost
// more than reading the date did.
QString stored(int year, int month, int day)
{
    QString text(10, u'/');
    const auto put = [&text](qsizetype at, int value, int width) {
        for (int k = width - 1; k >= 0; --k, value /= 10)
            text[at + k] = QChar(u'0' + value % 10);
    };
    put(0, year, 4);
    put(5, month, 2);
    put(8, day, 2);
    return text;
}

QString stored(const QDate& date)
{
    if (!date.isValid() || date.year() < 1)
        return {};
    return stored(date.year(), date.month(), date.day());
}

// A month and day stand with the year 0000, which the statement's year
// replaces; 29 February is a day of some years.
QString yearless(const QString& text)
{
    const QRegularExpressionMatch m = yearlessDate.match(text);
    if (!m.hasMatch())
        return {};
    const bool kanji = m.capturedLength(3) > 0;
    const int month = m.capturedView(1).toInt(), day = m.capturedView(kanji ? 3 : 2).toInt();
    if (!QDate(2000, month, day).isValid())
        return {};
    return stored(0, month, day);
}

// Full-width digits, letters and separators, and the one-character era
// names, read as their plain forms; blanks go, as some banks space an era
// date out ("平成 30 年 07 月 20 日"). A time after the date ("2024/04/01
// 12:34:56") goes first, before its blank could join it to the day.
QString plain(const QString& printed)
{
    QString text = printed.normalized(QString::NormalizationForm_KC);
    text.remove(trailingTime);
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

QDate ymd(const QRegularExpressionMatch& m, int year, int month, int day)
{
    return QDate(m.capturedView(year).toInt(), m.capturedView(month).toInt(), m.capturedView(day).toInt());
}

QDate inEra(const Era& era, const QString& eraYear, const QString& month, const QString& day)
{
    const int year = eraYear == u"元" ? 1 : eraYear.toInt();
    if (year < 1 || (era.lastYear > 0 && year > era.lastYear))
        return {};
    const QDate date(era.first.year() + year - 1, month.toInt(), day.toInt());
    if (!date.isValid() || date < era.first)
        return {};
    return date;
}

const Era* eraOf(const QString& letterOrName)
{
    for (const Era& era : eras) {
        if (letterOrName == era.name || (letterOrName.size() == 1 && letterOrName[0].toUpper() == era.letter))
            return &era;
    }
    return nullptr;
}

QDate dateOf(const QString& text)
{
    if (auto m = westernDate.match(text); m.hasMatch())
        return ymd(m, 1, 3, 4);
    if (auto m = westernKanji.match(text); m.hasMatch())
        return ymd(m, 1, 2, 3);
    if (auto m = compact.match(text); m.hasMatch())
        return ymd(m, 1, 2, 3);
    if (auto m = eraDate.match(text); m.hasMatch()) {
        const bool kanji = m.capturedLength(6) > 0;
        return inEra(*eraOf(m.captured(1)), m.captured(2), m.captured(kanji ? 6 : 4), m.captured(kanji ? 7 : 5));
    }
    return {};
}

}

namespace BankDate {

std::optional<QString> read(const QString& printed)
{
    const QString text = plain(printed);
    QString date = stored(dateOf(text));
    if (date.isEmpty())
        date = yearless(text);
    if (date.isEmpty())
        return std::nullopt;
    return date;
}

bool isYearless(const QString& stored)
{
    return stored.startsWith(u"0000/");
}

std::optional<QString> withYear(const QString& yearless, int year)
{
    const QDate date(year, QStringView(yearless).sliced(5, 2).toInt(), QStringView(yearless).sliced(8, 2).toInt());
    const QString text = stored(date);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::vector<QDate> within(const QString& text)
{
    std::vector<QDate> dates;
    for (const QRegularExpressionMatch& m : dateWithin.globalMatch(plain(text))) {
        if (const QDate date = dateOf(m.captured()); date.isValid())
            dates.push_back(date);
    }
    return dates;
}

}
