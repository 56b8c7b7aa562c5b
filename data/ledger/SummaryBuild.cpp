#include "SummaryBuild.h"

#include <vector>

#include <QStringList>

#include "Builder.h"
#include "BuiltStatement.h"
#include "Cursor.h"
#include "Error.h"
#include "LatestRows.h"
#include "Numbers.h"
#include "Progress.h"
#include "Sqlite.h"

namespace {

const QString summaryTable = QStringLiteral("LKSZ");
const QString summaryKid = QStringLiteral("99");

// One account of the list, by the texts of its values.
struct Account {
    QString sd;
    QString kid;
    QString name;
};

// The list in the order the shared account list is opened in for the
// build. The engine sorts on the order's columns alone, so accounts that
// share SD and KID come in the same order whatever else is read with them.
std::vector<Account> listedAccounts(Connection& db)
{
    Statement rows(db.handle(),
                   QStringLiteral(" select SD, KID, KNAM from AKZLST") + SummaryBuild::accountOrder().text);
    std::vector<Account> accounts;
    while (rows.step()) {
        accounts.push_back({Field(rows.column(0)).asString(), Field(rows.column(1)).asString(),
                            Field(rows.column(2)).asString()});
    }
    if (accounts.empty())
        throw MavoError(QStringLiteral("口座リストに口座がありません"));
    return accounts;
}

// A group's subtotal takes the rows of its SD by number, as LKSZ holds it:
// neither SD nor KID may be anything but a whole number.
void checkWhole(const Account& account, const QString& name, const QString& value)
{
    if (!Numbers::isDecimal(value)) {
        throw MavoError(QStringLiteral("口座 %1 (KID '%2') の %3 '%4' は整数ではありません")
                            .arg(account.name, account.kid, name, value));
    }
}

// Writes the rows of LKSZ, each from the texts of its columns in LKSZ's
// structure order: SD, KID, KNAM, TDT, ZG, TYO, SDT.
class SummaryRows {
public:
    SummaryRows(Connection& db, Builder& builder, const QString& asOf)
        : db_(db), builder_(builder), asOf_(asOf),
          groupSum_(db.handle(), QStringLiteral(" select sum(ZG) from LKSZ where SD = ?1 ")),
          totalSum_(db.handle(), QStringLiteral(" select sum(ZG) from LKSZ where KID > 0 and KID < 99 "))
    {
    }

    void account(const Account& account, const LatestRow& latest)
    {
        insert({account.sd, account.kid, account.name, Field(latest.dt).asString(), Field(latest.zg).asString(),
                Field(latest.tyo).asString(), asOf_});
    }

    // The sum covers the rows already written for the group, its accounts'.
    void subtotal(const QString& group)
    {
        group_ = group;
        groupSum_.bind(1, decimalValue(group));
        insert({group, summaryKid, QStringLiteral("SD計"), QString(), sumOf(groupSum_), QString(), asOf_});
    }

    // The subtotals' KID 99 keeps them out of the total, and an account of
    // KID 99 with them; the total stands in the last group.
    void total()
    {
        insert({group_, summaryKid, QStringLiteral("合計"), QString(), sumOf(totalSum_), QString(), asOf_});
    }

private:
    static QString sumOf(Statement& sum)
    {
        sum.step();
        const QString text = Field(sum.column(0)).asString();
        sum.reset();
        return text;
    }

    void insert(const QStringList& row)
    {
        const BuiltStatement statement = builder_.insert(summaryTable, row);
        if (statement.isEmpty()) {
            throw MavoError(
                QStringLiteral("%1 (KID '%2') の行に残高表の列に合わない値があります").arg(row[2], row[1]));
        }
        run(db_, statement);
    }

    Connection& db_;
    Builder& builder_;
    QString asOf_;
    QString group_;
    Statement groupSum_;
    Statement totalSum_;
};

}

SqlTail SummaryBuild::accountOrder()
{
    return {QStringLiteral(" order by SD, KID "), {}};
}

void SummaryBuild::write(Connection& db, Builder& builder, const QString& asOf, Progress& progress)
{
    Transaction transaction(db);
    db.exec(QStringLiteral(" delete from LKSZ "));
    const std::vector<Account> accounts = listedAccounts(db);
    const QHash<QString, LatestRow> latest = LatestRows::read(db, asOf);
    SummaryRows rows(db, builder, asOf);
    const int total = int(accounts.size());
    QString group = accounts.front().sd;
    for (int n = 0; n < total; ++n) {
        if (!progress.advance(n + 1, total))
            throw WorkStopped(QStringLiteral("残高表の集計を中止しました。残高表は前回の集計のままです"));
        const Account& account = accounts[size_t(n)];
        checkWhole(account, QStringLiteral("SD"), account.sd);
        checkWhole(account, QStringLiteral("KID"), account.kid);
        if (account.sd != group) {
            rows.subtotal(group);
            group = account.sd;
        }
        const auto found = latest.constFind(account.kid);
        if (found != latest.constEnd())
            rows.account(account, found.value());
    }
    rows.subtotal(group);
    rows.total();
    transaction.commit();
}
