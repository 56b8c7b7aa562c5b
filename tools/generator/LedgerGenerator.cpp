/*
 * Fills a ledger with made-up accounts, ledger rows and cash book rows whose running balances add
 * up. fillLedger checks the shape, creates the tables, refuses any that hold rows, and then writes
 * everything in one transaction. Ledger events point at accounts by index; they are scheduled,
 * topped up at random and sorted by day before amounts are drawn, because the running balance can
 * turn an entry into another kind. One random generator feeds all the writers, so the order of the
 * draws is part of the result.
 */
#include "LedgerGenerator.h"

#include <algorithm>
#include <random>
#include <vector>

#include <QFileInfo>

#include "Builder.h"
#include "DataModule.h"
#include "Error.h"
#include "Vocabulary.h"

namespace {

using Random = std::mt19937;

// Balances stay below this, so that fifty accounts still sum within the
// program's 32-bit yen.
constexpr qint64 balanceCap = 20'000'000;
// The cash book goes to the bank when its balance falls below this.
constexpr qint64 cashLow = 5'000;

// These tables are created if need be and must all be empty; LKSZ is checked too, though no rows
// are written to it here.
const char* const dataTables[] = {"AKZDTY", "AKZLST", "AKZGIO", "LKSZ"};

// Picks one of the evenly spaced values from low up to high, both ends possible: low 1000, high
// 2500 and step 500 give 1000, 1500, 2000 or 2500. The step must not be zero, nor high be below
// low.
int draw(Random& random, const EntryKind& kind)
{
    std::uniform_int_distribution<int> steps(0, (kind.high - kind.low) / kind.step);
    return kind.low + kind.step * steps(random);
}

// The first account of a group alone carries the group's remark and monthly entries.
struct Account {
    int kid;
    int sd;
    const AccountGroup* group;
    bool firstOfGroup;
};

// An entry still without an amount; day counts from the shape's first date, starting at 0, and
// kind may yet be replaced in writeLedger.
struct Event {
    int day;
    int account;  // index into the accounts
    EntryKind kind;
};

std::vector<Account> makeAccounts(const LedgerShape& shape)
{
    const auto groups = Vocabulary::accountGroups();
    std::vector<Account> accounts;
    for (int i = 0; i < shape.accounts; ++i) {
        // Spreads the accounts evenly over consecutive group numbers: six accounts in three groups
        // get 1, 1, 2, 2, 3, 3. No number is skipped, because checkShape allows no more groups
        // than accounts.
        const int sd = i * shape.groups / shape.accounts + 1;
        const bool first = accounts.empty() || accounts.back().sd != sd;
        // When there are more groups than kinds in the vocabulary, the kinds start over.
        accounts.push_back({i + 1, sd, &groups[(sd - 1) % groups.size()], first});
    }
    return accounts;
}

// Each account's n-th namesake across groups of its kind gets a number.
QString accountName(const std::vector<Account>& accounts, int index)
{
    const AccountGroup* group = accounts[index].group;
    // Counts the earlier accounts of the same kind, whatever their group number. With two names, n
    // = 0 and 1 take them plain, n = 2 takes the first with " 2" and n = 4 the first with " 3".
    const int n = int(std::count_if(accounts.begin(), accounts.begin() + index,
                                    [group](const Account& a) { return a.group == group; }));
    const int size = int(group->names.size());
    QString name = QString::fromUtf8(group->names[n % size]);
    if (n >= size)
        name += QStringLiteral(" %1").arg(n / size + 1);
    return name;
}

// The date texts are made once and then looked up by day offset.
std::vector<QString> dayTexts(const LedgerShape& shape)
{
    std::vector<QString> texts;
    texts.reserve(shape.days);
    for (int day = 0; day < shape.days; ++day)
        texts.push_back(shape.first.addDays(day).toString(QStringLiteral("yyyy/MM/dd")));
    return texts;
}

// The carried-over rows on the first day, then each group's first account's
// monthly entries.
std::vector<Event> scheduledEvents(const LedgerShape& shape, const std::vector<Account>& accounts)
{
    std::vector<Event> events;
    for (int a = 0; a < int(accounts.size()); ++a)
        events.push_back({0, a, accounts[a].group->opening});
    const QDate end = shape.first.addDays(shape.days);
    // Begins at the first of the starting month even if the period starts later in it; the day
    // check below drops dates that fall outside.
    for (QDate month(shape.first.year(), shape.first.month(), 1); month < end; month = month.addMonths(1)) {
        for (int a = 0; a < int(accounts.size()); ++a) {
            if (!accounts[a].firstOfGroup)
                continue;
            for (const MonthlyEntry& entry : accounts[a].group->monthly) {
                // An entry for day 31 falls on the 29th in February 2024 rather than on an invalid
                // date.
                const QDate date(month.year(), month.month(), std::min(entry.day, month.daysInMonth()));
                const qint64 day = shape.first.daysTo(date);
                // Day 0 is left out, so the schedule puts nothing but opening rows there.
                if (day > 0 && day < shape.days)
                    events.push_back({int(day), a, entry.kind});
            }
        }
    }
    return events;
}

// The ledger's events in date order, as many as the shape asks for: the
// scheduled ones, topped up with occasional entries of busier accounts
// drawn more often.
std::vector<Event> ledgerEvents(const LedgerShape& shape, const std::vector<Account>& accounts, Random& random)
{
    std::vector<Event> events = scheduledEvents(shape, accounts);
    std::vector<int> weights;
    for (const Account& account : accounts)
        weights.push_back(account.group->activity);
    std::discrete_distribution<int> pickAccount(weights.begin(), weights.end());
    std::uniform_int_distribution<int> pickDay(0, shape.days - 1);
    // Does not run when the schedule alone already gives enough rows. An account with activity 3
    // is drawn three times as often as one with activity 1, and its group needs at least one
    // occasional entry to pick from.
    while (int(events.size()) < shape.ledgerRows) {
        const int a = pickAccount(random);
        const auto occasional = accounts[a].group->occasional;
        std::uniform_int_distribution<int> pickKind(0, int(occasional.size()) - 1);
        events.push_back({pickDay(random), a, occasional[pickKind(random)]});
    }
    // The sort must be stable: the opening rows were added first, so they stay ahead of random
    // entries that also fall on day 0.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.day < y.day; });
    // Cuts surplus rows from the end of the period. The opening rows survive, since checkShape
    // asks for at least as many rows as accounts.
    events.resize(shape.ledgerRows);
    return events;
}

// Holds the connection and the shape by reference, so both must outlive it. The write methods
// share random_, so calling them in another order, or adding a draw to one, changes the rows that
// follow for the same seed.
class LedgerWriter {
public:
    LedgerWriter(Connection& db, const LedgerShape& shape)
        : db_(db), shape_(shape), random_(shape.seed), days_(dayTexts(shape))
    {
    }

    void writeAccounts(const std::vector<Account>& accounts);
    void writeLedger(const std::vector<Account>& accounts);
    void writeCashBook();

private:
    static void bindAmount(Statement& insert, int parameter, bool given, int amount);

    Connection& db_;
    const LedgerShape& shape_;
    Random random_;
    std::vector<QString> days_;
};

// Fills one column of a payment and receipt pair and leaves the other null. The null is bound
// rather than skipped, because sqlite3_reset keeps the values bound for the row before.
void LedgerWriter::bindAmount(Statement& insert, int parameter, bool given, int amount)
{
    if (given)
        insert.bind(parameter, qint64(amount));
    else
        insert.bindNull(parameter);
}

void LedgerWriter::writeAccounts(const std::vector<Account>& accounts)
{
    Statement insert(db_.handle(), QStringLiteral("insert into AKZLST (KID, SD, SYU, KNAM, TNO, KZNO, BKO)"
                                                  " values (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    std::uniform_int_distribution<int> branch(1, 999);
    std::uniform_int_distribution<int> number(1'000'000, 9'999'999);
    for (int a = 0; a < int(accounts.size()); ++a) {
        const Account& account = accounts[a];
        insert.bind(1, qint64(account.kid));
        insert.bind(2, qint64(account.sd));
        insert.bind(3, QString::fromUtf8(account.group->type));
        insert.bind(4, accountName(accounts, a));
        // Padded to three digits, so 7 becomes 007.
        insert.bind(5, QStringLiteral("%1").arg(branch(random_), 3, 10, QLatin1Char('0')));
        insert.bind(6, QString::number(number(random_)));
        if (account.firstOfGroup)
            insert.bind(7, QString::fromUtf8(account.group->remark));
        else
            insert.bindNull(7);
        insert.step();
        insert.reset();
    }
}

// A payment the balance cannot carry becomes the group's refill, and a
// receipt that would lift the balance past the cap its drain.
void LedgerWriter::writeLedger(const std::vector<Account>& accounts)
{
    Statement insert(db_.handle(), QStringLiteral("insert into AKZDTY (CNT, KID, DT, KB, HG, UG, ZG, TYO)"
                                                  " values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    // Each account has its own running balance, while the rows are numbered across all accounts in
    // date order.
    std::vector<qint64> balances(accounts.size(), 0);
    const std::vector<Event> events = ledgerEvents(shape_, accounts, random_);
    for (int row = 0; row < int(events.size()); ++row) {
        const Event& event = events[row];
        const AccountGroup& group = *accounts[event.account].group;
        qint64& balance = balances[event.account];
        EntryKind kind = event.kind;
        int amount = draw(random_, kind);
        // With a balance of 3,000 a payment of 5,000 becomes a refill; at 19,900,000 a receipt of
        // 300,000 would pass the cap and becomes a drain. The new amount is not checked again, so
        // the vocabulary must keep refills as receipts and drains as payments that such a balance
        // can carry.
        if (!kind.isReceipt() && amount > balance) {
            kind = group.refill;
            amount = draw(random_, kind);
        } else if (kind.isReceipt() && balance + amount > balanceCap) {
            kind = group.drain;
            amount = draw(random_, kind);
        }
        // Uses the kind after any replacement, so the sign matches the column filled below.
        balance += kind.isReceipt() ? amount : -amount;

        insert.bind(1, qint64(row + 1));
        insert.bind(2, qint64(accounts[event.account].kid));
        insert.bind(3, days_[event.day]);
        insert.bind(4, qint64(kind.category));
        bindAmount(insert, 5, !kind.isReceipt(), amount);
        bindAmount(insert, 6, kind.isReceipt(), amount);
        insert.bind(7, balance);
        insert.bind(8, QString::fromUtf8(kind.description));
        insert.step();
        insert.reset();
    }
}

// Daily spending in cash, with a trip to the bank whenever the purse runs low.
void LedgerWriter::writeCashBook()
{
    // Without this, the opening row's day below would still give one row.
    if (shape_.cashRows == 0)
        return;
    Statement insert(db_.handle(), QStringLiteral("insert into AKZGIO (CNT, DT, SG, NG, ZG, TYO)"
                                                  " values (?1, ?2, ?3, ?4, ?5, ?6)"));
    // The first entry is the opening row's day and is kept out of the sort; the rest are random
    // days put in order.
    std::vector<int> days{0};
    std::uniform_int_distribution<int> pickDay(0, shape_.days - 1);
    while (int(days.size()) < shape_.cashRows)
        days.push_back(pickDay(random_));
    std::sort(days.begin() + 1, days.end());

    const auto expenses = Vocabulary::cashExpenses();
    std::uniform_int_distribution<int> pickExpense(0, int(expenses.size()) - 1);
    qint64 balance = 0;
    for (int row = 0; row < int(days.size()); ++row) {
        EntryKind kind = row == 0 ? Vocabulary::cashOpening() : expenses[pickExpense(random_)];
        int amount = draw(random_, kind);
        // A balance of 4,999 sends the row to the bank however small the expense, and so does an
        // expense of 7,000 against 6,000. The expense drawn is dropped, not postponed, so the
        // number of rows stays as asked.
        const bool deposit = row == 0 || balance < cashLow || amount > balance;
        if (deposit && row > 0) {
            kind = Vocabulary::cashFromBank();
            amount = draw(random_, kind);
        }
        balance += deposit ? amount : -amount;

        insert.bind(1, qint64(row + 1));
        insert.bind(2, days_[days[row]]);
        bindAmount(insert, 3, !deposit, amount);
        bindAmount(insert, 4, deposit, amount);
        insert.bind(5, balance);
        insert.bind(6, QString::fromUtf8(kind.description));
        insert.step();
        insert.reset();
    }
}

// The data tables as the program itself creates them from the catalogue.
void createDataTables(Tdm& dm)
{
    QString message;
    Builder b(dm.builderSources(), [&message](const QString& text) { message = text; });
    for (const char* table : dataTables) {
        b.stnm = QString::fromLatin1(table);
        // Leaves the statement for the table named in stnm in sqw; an empty sqw is taken to mean
        // that the catalogue lacks the table.
        b.ucSql(SqlKind::CreateTable);
        if (b.sqw.isEmpty())
            throw MavoError(QStringLiteral("カタログに %1 がありません: %2").arg(b.stnm, message));
        if (!b.uexSql())
            throw MavoError(QStringLiteral("%1 を作成できません: %2").arg(b.stnm, b.lastError()));
    }
}

void refuseFilledTables(Connection& db)
{
    for (const char* table : dataTables) {
        // SQLite cannot bind a table name as a parameter, so it is put into the text from the
        // fixed list above.
        Statement count(db.handle(), QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table)));
        count.step();
        if (count.column(0).integer > 0)
            throw MavoError(QStringLiteral("%1 には既に行があります。既存の台帳には書き込みません")
                                .arg(QString::fromLatin1(table)));
    }
}

}

// Returns the message for the first rule broken, or an empty string. The later code relies on
// these limits for its divisions, day ranges and opening rows.
QString checkShape(const LedgerShape& shape)
{
    if (shape.accounts < 1 || shape.accounts > 98)
        return QStringLiteral("口座数は 1 から 98 までです");
    if (shape.groups < 1 || shape.groups > shape.accounts)
        return QStringLiteral("グループ数は 1 から口座数までです");
    if (shape.ledgerRows < shape.accounts)
        return QStringLiteral("明細の行数は口座数以上にしてください (各口座の繰越行)");
    if (shape.cashRows < 0)
        return QStringLiteral("現金出納の行数は 0 以上にしてください");
    // Validity is tested before the date is used, and the year limit keeps every date text at four
    // year digits.
    if (!shape.first.isValid() || shape.days < 1 || shape.first.addDays(shape.days - 1).year() > 9999)
        return QStringLiteral("期間は有効な日付の 1 日以上にしてください");
    return QString();
}

QString fillLedger(const QString& databasePath, const LedgerShape& shape)
{
    const QString fault = checkShape(shape);
    if (!fault.isEmpty())
        return fault;
    if (!QFileInfo::exists(databasePath))
        return QStringLiteral("台帳 %1 がありません。先に mavo-newdb で作成してください").arg(databasePath);
    try {
        Tdm dm;
        dm.csq.open(databasePath);
        // The tables have to exist before their rows can be counted.
        createDataTables(dm);
        refuseFilledTables(dm.csq);
        const std::vector<Account> accounts = makeAccounts(shape);
        Transaction transaction(dm.csq);
        LedgerWriter writer(dm.csq, shape);
        writer.writeAccounts(accounts);
        writer.writeLedger(accounts);
        writer.writeCashBook();
        // Reached only when all three writers have finished; a MavoError from any of them skips it
        // and becomes the returned message.
        transaction.commit();
    } catch (const MavoError& e) {
        return e.message();
    }
    return QString();
}
