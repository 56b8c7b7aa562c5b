#include "ImportLedger.h"

#include <algorithm>

#include "Cursor.h"
#include "SqlText.h"
#include "Sqlite.h"
#include "Structure.h"

namespace {

// A stored amount, code or balance as a whole number: a column of either
// class may hold it as a number or as its decimal text; anything else is
// none.
std::optional<qint64> wholeNumber(const Value& value)
{
    if (value.isWholeNumber())
        return value.integer;
    if (value.kind == Value::Kind::Text) {
        bool ok = false;
        const qint64 number = value.text.trimmed().toLongLong(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

bool isPayment(qint64 code)
{
    return code >= 11;
}

qint64 accountNumber(const QString& id)
{
    return id.toLongLong();
}

}

QString DescriptionColumn::stored(const QString& description) const
{
    return length < 0 ? description : leftCharacters(description, length);
}

namespace ImportLedger {

std::vector<ImportAccount> accounts(Connection& db)
{
    Statement select(db.handle(), QStringLiteral("select KID, KNAM, KZNO from AKZLST order by KID"));
    std::vector<ImportAccount> list;
    while (select.step()) {
        const Value id = select.column(0);
        if (!wholeNumber(id))
            continue;  // an account without a number cannot be chosen for rows
        list.push_back({QString::number(*wholeNumber(id)), select.column(1).text, select.column(2).text});
    }
    return list;
}

qint64 addRows(Connection& db, const QString& accountId, const std::vector<ImportedRow>& rows, Progress& progress)
{
    constexpr size_t rowsPerReport = 4096;
    Transaction transaction(db);
    Statement highest(db.handle(), QStringLiteral("select max(CNT) from AKZDTY"));
    highest.step();
    const qint64 first = wholeNumber(highest.column(0)).value_or(0) + 1;
    Statement insert(db.handle(), QStringLiteral("insert into AKZDTY (CNT, KID, DT, KB, HG, UG, ZG, TYO) "
                                                 "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    qint64 count = first;
    for (const ImportedRow& row : rows) {
        const size_t done = size_t(count - first);
        if (done % rowsPerReport == 0 && !progress.advance(int(done), int(rows.size())))
            throw WorkStopped(QStringLiteral("明細取込を中止しました。口座明細は変更していません"));
        insert.bind(1, count++);
        insert.bind(2, accountNumber(accountId));
        insert.bind(3, row.date);
        insert.bind(4, row.code);
        row.payment ? insert.bind(5, row.payment) : insert.bindNull(5);
        row.receipt ? insert.bind(6, row.receipt) : insert.bindNull(6);
        insert.bind(7, row.balance);
        insert.bind(8, row.description);
        insert.step();
        insert.reset();
    }
    transaction.commit();
    return first;
}

}

AccountRows::AccountRows(Connection& db, const QString& accountId) : account_(accountId)
{
    // Made by the first import rather than at connecting: building it over a
    // large ledger takes a moment that a ledger never importing need not pay.
    db.exec(QStringLiteral("create index if not exists AKZDTY_KID_DT on AKZDTY (KID, DT)"));
    readDescriptionLength(db);
    readRows(db);
    // The (KID, DT) index finds the few rows of one day; the amounts may be
    // stored as none or as the empty text for 0.
    lookup_ = std::make_unique<Statement>(
        db.handle(), QStringLiteral("select rowid, CNT, ZG from AKZDTY where KID = ?1 and DT = ?2 "
                                    "and ifnull(nullif(HG, ''), 0) = ?3 and ifnull(nullif(UG, ''), 0) = ?4 "
                                    "order by CNT, rowid"));
}

AccountRows::~AccountRows() = default;

void AccountRows::readDescriptionLength(Connection& db)
{
    Statement select(db.handle(), QStringLiteral("select S.KT, S.LN from AAATST S join AAATBN B on S.TBID = B.TBID "
                                                 "where B.TNAM = 'AKZDTY' and S.CNAM = 'TYO' limit 1"));
    if (select.step() && isCharacterType(select.column(0).text.trimmed()))
        descriptionColumn_.length = int(std::clamp<qint64>(wholeNumber(select.column(1)).value_or(0), 0, 1 << 30));
}

// One pass over the account's rows, in the index's order rather than sorted:
// each row's place decides whether it is the latest, for the balance and for
// the code of its description.
void AccountRows::readRows(Connection& db)
{
    Statement select(db.handle(),
                     QStringLiteral("select rowid, CNT, TYO, KB, HG, UG, ZG, DT from AKZDTY where KID = ?1"));
    select.bind(1, accountNumber(account_));
    std::optional<RowKey> last;
    Value balance;
    while (select.step()) {
        empty_ = false;
        const QString date = select.column(7).text;
        if (!date.isEmpty() && (firstDate_.isEmpty() || date < firstDate_))
            firstDate_ = date;
        const RowKey place{select.column(1), select.integer(0)};
        if (!last || compareKeys(place, *last) > 0) {
            last = place;
            balance = select.column(6);
        }
        learnCode(place, select.column(2).text, select.column(3), select.column(4), select.column(5));
    }
    if (last)
        lastBalance_ = balanceOf(*last, balance);
}

// New rows carry the last balance on: one that is no number would make every
// balance after it wrong, so it is refused as the recalculation refuses it.
qint64 AccountRows::balanceOf(const RowKey& last, const Value& balance) const
{
    try {
        return Field(balance).asInteger();
    } catch (const MavoError& e) {
        throw MavoError(QStringLiteral("口座ID %1 の最後の行(CNT %2)の残高を読めません(%3)。残高を再計算してください")
                            .arg(account_, last.count.text, e.message()));
    }
}

void AccountRows::learnCode(const RowKey& place, const QString& description, const Value& code, const Value& paid,
                            const Value& received)
{
    const std::optional<qint64> number = wholeNumber(code);
    const bool payment = wholeNumber(paid).value_or(0) != 0;
    if (!number || payment == (wholeNumber(received).value_or(0) != 0) || isPayment(*number) != payment)
        return;
    ++codeUse_[payment][*number];
    const auto [latest, added] = latestCodes_.try_emplace({payment, description}, PlacedCode{place, *number});
    if (!added && compareKeys(place, latest->second.place) > 0)
        latest->second = {place, *number};
}

qint64 AccountRows::learnedCode(const QString& description, bool payment) const
{
    const auto latest = latestCodes_.find({payment, descriptionColumn_.stored(description)});
    if (latest != latestCodes_.end())
        return latest->second.code;
    const auto used = codeUse_.find(payment);
    if (used != codeUse_.end()) {
        // The codes in ascending order: a later code equally used does not
        // displace an earlier one.
        std::pair<qint64, int> most{0, 0};
        for (const auto& [code, rows] : used->second) {
            if (rows > most.second)
                most = {code, rows};
        }
        if (most.second > 0)
            return most.first;
    }
    return payment ? 11 : 1;
}

std::optional<StoredMatch> AccountRows::match(const QString& date, qint64 payment, qint64 receipt)
{
    lookup_->reset();
    lookup_->bind(1, accountNumber(account_));
    lookup_->bind(2, date);
    lookup_->bind(3, payment);
    lookup_->bind(4, receipt);
    while (lookup_->step()) {
        if (matched_.insert(lookup_->integer(0)).second)
            return StoredMatch{lookup_->column(1).text, wholeNumber(lookup_->column(2))};
    }
    return std::nullopt;
}
