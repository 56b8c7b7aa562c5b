/*
 * Sets up EntryBook for the table AKZDTY and adds two reads: the account stored in a row, and the
 * account list ordered by KID.
 */
#include "AccountBook.h"

#include "Builder.h"
#include "Cursor.h"
#include "Numbers.h"
#include "Sqlite.h"

AccountBook::AccountBook(Connection& db, Builder& builder)
    : EntryBook(db, builder, QStringLiteral("AKZDTY"), QStringLiteral("HG"), QStringLiteral("UG"))
{
}

std::optional<QString> AccountBook::otherAccount(int count, const QString& account)
{
    Statement row(db_.handle(), QStringLiteral("select KID from AKZDTY where CNT = ?1 limit 1"));
    row.bind(1, qint64(count));
    if (!row.step())
        return std::nullopt;
    const QString stored = Field(row.column(0)).asString();
    // Numbers are compared only when both texts are integers: 07 and 7 are then one account, while
    // 7a and 7 differ as text.
    const bool same = stored == account
                      || (Numbers::isInt(stored) && Numbers::isInt(account) && stored.toInt() == account.toInt());
    return same ? std::nullopt : std::optional<QString>(stored);
}

BuiltStatement AccountBook::accountList()
{
    return builder_.select(QStringLiteral("AKZLST"), {QStringLiteral(" order by KID "), {}});
}
