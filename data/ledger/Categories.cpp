/*
 * Stores a name, group, transfer mark and reading for each 区分 code in the table Categories, and
 * builds the texts and checks by which the 費目 page edits them. select and unnamedCodes call ensure
 * first, which creates the table and fills in the defaults if it is absent; find does not, so it
 * needs a ledger where ensure has run. The page's select joins the stored rows with the codes
 * found only in AKZDTY. An edited row goes back through checkedRow, which refuses it with a
 * MavoError or returns it completed for storing. No function here writes to AKZDTY.
 */
#include "Categories.h"

#include <QStringList>

#include "BuiltStatement.h"
#include "ColumnValue.h"
#include "Error.h"
#include "Sqlite.h"

namespace {

// The receipts, then the ten groups of 消費支出 with one 費目 each, the
// taxes and social insurance (非消費支出), and the transfers of both sides.
const std::vector<Categories::Category>& defaults()
{
    // Names are not unique: 9 and 99 are both 振替, so only the code identifies an entry. The codes
    // have to differ from each other, since they become the table's primary key.
    static const std::vector<Categories::Category> list{
        {1, QStringLiteral("給与"), QStringLiteral("実収入"), false, QStringLiteral("きゅうよ")},
        {2, QStringLiteral("事業・内職"), QStringLiteral("実収入"), false, QStringLiteral("じぎょう・ないしょく")},
        {3, QStringLiteral("繰越"), QStringLiteral("繰入金"), false, QStringLiteral("くりこし")},
        {4, QStringLiteral("その他の収入"), QStringLiteral("実収入"), false, QStringLiteral("そのたのしゅうにゅう")},
        {9, QStringLiteral("振替"), QStringLiteral("振替"), true, QStringLiteral("ふりかえ")},
        {11, QStringLiteral("食料"), QStringLiteral("食料"), false, QStringLiteral("しょくりょう")},
        {12, QStringLiteral("住居"), QStringLiteral("住居"), false, QStringLiteral("じゅうきょ")},
        {13, QStringLiteral("光熱・水道"), QStringLiteral("光熱・水道"), false, QStringLiteral("こうねつ・すいどう")},
        {14, QStringLiteral("家具・家事用品"), QStringLiteral("家具・家事用品"), false,
         QStringLiteral("かぐ・かじようひん")},
        {15, QStringLiteral("被服及び履物"), QStringLiteral("被服及び履物"), false,
         QStringLiteral("ひふくおよびはきもの")},
        {16, QStringLiteral("保健医療"), QStringLiteral("保健医療"), false, QStringLiteral("ほけんいりょう")},
        {17, QStringLiteral("交通・通信"), QStringLiteral("交通・通信"), false, QStringLiteral("こうつう・つうしん")},
        {18, QStringLiteral("教育"), QStringLiteral("教育"), false, QStringLiteral("きょういく")},
        {19, QStringLiteral("教養娯楽"), QStringLiteral("教養娯楽"), false, QStringLiteral("きょうようごらく")},
        {20, QStringLiteral("その他の消費支出"), QStringLiteral("その他の消費支出"), false,
         QStringLiteral("そのたのしょうひししゅつ")},
        {21, QStringLiteral("税・社会保険料"), QStringLiteral("非消費支出"), false,
         QStringLiteral("ぜい・しゃかいほけんりょう")},
        {99, QStringLiteral("振替"), QStringLiteral("振替"), true, QStringLiteral("ふりかえ")},
    };
    return list;
}

// The places of the columns in a row under check. They follow the order of fields and of
// structure(), so the three have to change together.
enum Column { Code, Name, Group, Transfer, Reading };

// The messages in checkedCode spell this limit out as text and have to change with it.
const qint64 highestCode = 9999;

bool exists(Connection& db)
{
    // count(*) gives one row even when nothing matches, so the result of step needs no test.
    Statement count(db.handle(), QStringLiteral("select count(*) from sqlite_master where type = 'table'"
                                                " and name = 'Categories'"));
    count.step();
    return count.integer(0) > 0;
}

// One pass over the ledger's rows finds the codes a user gave a meaning of
// their own; the defaults for the other codes are written.
void writeDefaults(Connection& db)
{
    // One group of five parameters for each default: 17 defaults make 85.
    QStringList rows;
    for (std::size_t i = 0; i < defaults().size(); ++i)
        rows << QStringLiteral("(?, ?, ?, ?, ?)");
    // If all rows with KB 11 say 食料, the default for 11 is written; a single row with another text
    // puts 11 in ownMeaning, and the default is left out. "is not" also counts a NULL TYO as
    // different, where "<>" would pass over it.
    Statement write(db.handle(),
                    QStringLiteral("with defaults (code, name, grp, transfer, reading) as (values %1),"
                                   " ownMeaning (code) as (select distinct KB from AKZDTY, defaults"
                                   " where KB = defaults.code and TYO is not defaults.name)"
                                   " insert into Categories (code, name, grp, transfer, reading)"
                                   " select * from defaults where code not in ownMeaning")
                        .arg(rows.join(QStringLiteral(", "))));
    // Parameters count from 1 and run on across the groups, so the second default's code is
    // parameter 6. The binds have to keep the column order of the with clause.
    int parameter = 0;
    for (const Categories::Category& category : defaults()) {
        write.bind(++parameter, category.code);
        write.bind(++parameter, category.name);
        write.bind(++parameter, category.group);
        write.bind(++parameter, qint64(category.transfer));
        write.bind(++parameter, category.reading);
    }
    write.step();
}

// The codes ledger rows use and Categories does not name.
const QString unnamed = QStringLiteral("select KB from AKZDTY where KB is not null and KB <> ''"
                                       " and KB not in (select code from Categories) group by KB");

const QString fields = QStringLiteral("code, name, grp, transfer, reading");

// Selects the given columns of the page's rows. A code without a name has a NULL in stored, which
// tells it from a row of Categories, and its unnamed value of 1 sorts it after all the named
// codes, whatever its number.
QString shownRows(const QString& columns)
{
    return QStringLiteral("select %1 from (select rowid as stored,"
                          " 0 as unnamed, code, name, grp, transfer, reading from Categories union all"
                          " select null, 1, KB, null, null, null, null from (%2)) order by unnamed, code")
        .arg(columns, unnamed);
}

// The grid measures the columns itself: none has a display width.
TableStructure structure()
{
    const auto number = [](const char* name, const char* caption) {
        return ColumnStructure{QString::fromLatin1(name), QStringLiteral("Integer"), false, 0, 0,
                               QString::fromUtf8(caption)};
    };
    const auto text = [](const char* name, int length) {
        return ColumnStructure{QString::fromLatin1(name), QStringLiteral("varchar"), true, length, 0, {}};
    };
    return {QStringLiteral("Categories"),
            {number("code", "区分"), text("name", 40), text("grp", 40), number("transfer", "振替"),
             text("reading", 80)}};
}

// Blanks alone count as empty, full-width ones included. The trimming serves the test only: the
// text is stored as it was typed.
bool isEmptyText(const Value& value)
{
    return value.isNull() || value.text.trimmed().isEmpty();
}

bool isNamed(Connection& db, qint64 code)
{
    Statement named(db.handle(), QStringLiteral("select count(*) from Categories where code = ?1"));
    named.bind(1, code);
    named.step();
    return named.integer(0) > 0;
}

// The code is the stored row's rowid: a stored 費目 keeps its code, and a
// new one takes a code no 費目 has.
qint64 checkedCode(Connection& db, const Value& value, std::optional<qint64> stored)
{
    // An empty code is tested first to get a message of its own; the next test quotes the value,
    // and there would be nothing to quote.
    if (value.isNull())
        throw MavoError(QStringLiteral("区分を入力してください(0 から 9999 の整数)"));
    if (!value.isWholeNumber() || value.integer < 0 || value.integer > highestCode)
        throw MavoError(QStringLiteral("区分 '%1' は使えません。0 から 9999 の整数で入力してください").arg(value.text));
    const qint64 code = value.integer;
    // Ledger rows refer to a 費目 by its code and are not renumbered with it, so changing 11 to 12
    // would part the name from its rows. Saving the row with 11 unchanged passes.
    if (stored && *stored != code)
        throw MavoError(QStringLiteral("区分 %1 の番号は変えられません。新しい行に入力し、この行は Ctrl+Delete で"
                                       "削除してください")
                            .arg(*stored));
    // This applies to new rows only, as a stored row would find itself. A code that ledger rows
    // use without a name is not in Categories yet, so naming it passes here as a new row.
    if (!stored && isNamed(db, code))
        throw MavoError(QStringLiteral("区分 %1 は既にあります").arg(code));
    return code;
}

// Checks a row in the column order of structure() and returns it with its optional fields filled
// in. stored is the code the row already has, or none for a new row. The code is checked first
// because the messages for the other fields name it.
std::vector<Value> checkedRow(Connection& db, std::vector<Value> row, std::optional<qint64> stored)
{
    const qint64 code = checkedCode(db, row[Code], stored);
    if (isEmptyText(row[Name]))
        throw MavoError(QStringLiteral("区分 %1 の費目を入力してください").arg(code));
    if (isEmptyText(row[Group]))
        throw MavoError(QStringLiteral("区分 %1 の大費目を入力してください").arg(code));
    // transfer and reading may be left empty on the page, but their columns are NOT NULL, and
    // SQLite uses a column's default only when the column is left out of the insert, not for a
    // NULL given to it. So the defaults are put in here.
    if (row[Transfer].isNull())
        row[Transfer] = columnValue(structure().columns[Transfer], QStringLiteral("0"));
    else if (row[Transfer].integer != 0 && row[Transfer].integer != 1)
        throw MavoError(QStringLiteral("振替 '%1' は使えません。振替なら 1、そうでなければ 0 か空にしてください")
                            .arg(row[Transfer].text));
    if (row[Reading].isNull())
        row[Reading] = textValue(QString());
    return row;
}

}

// The defaults are written only along with a new table, so a default 費目 that the user deletes does
// not come back at the next call.
void Categories::ensure(Connection& db)
{
    if (exists(db))
        return;
    // The table and its defaults are committed together. A table left without them would count as
    // existing at the next call, and the defaults would never be written.
    Transaction transaction(db);
    db.exec(QStringLiteral("create table Categories (code INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                           " grp TEXT NOT NULL, transfer INTEGER NOT NULL DEFAULT 0,"
                           " reading TEXT NOT NULL DEFAULT '')"));
    writeDefaults(db);
    transaction.commit();
}

QString Categories::select(Connection& db, BuiltSelects& selects)
{
    ensure(db);
    const QString text = shownRows(fields);
    // The second text is the same select with the stored code in front, by which an edited row is
    // matched to its row in Categories. The check keeps a reference to db, so the connection has
    // to outlive its use.
    selects.remember({text, shownRows(QStringLiteral("stored, ") + fields), structure(),
                      [&db](const std::vector<Value>& row, std::optional<qint64> stored) {
                          return checkedRow(db, row, stored);
                      }});
    return text;
}

std::vector<qint64> Categories::unnamedCodes(Connection& db)
{
    // The query compares against Categories and cannot be prepared before that table exists.
    ensure(db);
    Statement read(db.handle(), unnamed);
    std::vector<qint64> codes;
    while (read.step())
        codes.push_back(read.integer(0));
    return codes;
}

std::optional<Categories::Category> Categories::find(Connection& db, qint64 code)
{
    Statement read(db.handle(),
                   QStringLiteral("select name, grp, transfer, reading from Categories where code = ?1"));
    read.bind(1, code);
    if (!read.step())
        return std::nullopt;
    const auto text = [&read](int column) { return read.column(column).text; };
    // The columns are counted from name, as the code is already known; a transfer value other than
    // 0 reads as true.
    return Category{code, text(0), text(1), read.integer(2) != 0, text(3)};
}
