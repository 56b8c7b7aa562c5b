#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QString>

#include "Progress.h"
#include "RowSource.h"
#include "Sqlite.h"

// An account an import can add rows to, as the account list holds it.
struct ImportAccount {
    QString id;
    QString name;
    QString number;
};

// A row an import adds to an account's ledger.
struct ImportedRow {
    QString date;
    qint64 code = 0;
    qint64 payment = 0;  // 0 is stored as none
    qint64 receipt = 0;
    qint64 balance = 0;
    QString description;
};

// A stored row that a statement line stands for: the same account, date,
// payment and receipt.
struct StoredMatch {
    QString count;
    std::optional<qint64> balance;  // none when the stored balance is not a whole number
};

// How the ledger keeps a description: the builder cuts a text to its
// column's length as it stores it, and rows an import adds are cut the same
// way, so that a statement's description compares with the stored one.
struct DescriptionColumn {
    int length = -1;  // -1: the text is kept whole

    QString stored(const QString& description) const;
};

namespace ImportLedger {

// The accounts by id.
std::vector<ImportAccount> accounts(Connection& db);

// Adds the rows to the account after the table's highest CNT, all in one
// transaction: either every row is stored or none. Reports the rows added
// through progress, and throws WorkStopped, nothing stored, when it asks to
// stop. Returns the first CNT given.
qint64 addRows(Connection& db, const QString& account, const std::vector<ImportedRow>& rows, Progress& progress);

}

// What an import needs to know of one account's stored rows, read once for a
// statement: the balance it ends with, the codes its descriptions were given,
// and which stored rows the statement's lines already stand for.
class AccountRows {
public:
    // account is a decimal account id.
    AccountRows(Connection& db, const QString& account);
    ~AccountRows();
    AccountRows(const AccountRows&) = delete;
    AccountRows& operator=(const AccountRows&) = delete;

    const QString& account() const { return account_; }
    const DescriptionColumn& descriptionColumn() const { return descriptionColumn_; }
    // The balance of the account's row with the highest CNT; 0 for an account
    // without rows or a balance of none. The constructor throws MavoError
    // when that balance is no whole number.
    qint64 lastBalance() const { return lastBalance_; }
    bool isEmpty() const { return empty_; }
    // The earliest date among the account's rows; empty when none has one.
    const QString& firstDate() const { return firstDate_; }
    // The code of the account's latest row with the description in the same
    // direction; else the code the account uses most in that direction;
    // else 1 for a receipt and 11 for a payment. Of codes used equally often
    // the lowest is taken, whichever was used last: the guess for a new
    // description then stays the same as rows are added, until one code is
    // used more. A code that contradicts the direction (10 or less a
    // receipt, 11 or more a payment) is never learned.
    qint64 learnedCode(const QString& description, bool payment) const;
    // The stored row with the date and amounts that no earlier call was
    // given, the lowest CNT first: two equal lines of a statement stand for
    // two stored rows, never one.
    std::optional<StoredMatch> match(const QString& date, qint64 payment, qint64 receipt);

private:
    struct PlacedCode {
        RowKey place;
        qint64 code;
    };

    void readDescriptionLength(Connection& db);
    void readRows(Connection& db);
    qint64 balanceOf(const RowKey& last, const Value& balance) const;
    void learnCode(const RowKey& place, const QString& description, const Value& code, const Value& paid,
                   const Value& received);

    QString account_;
    qint64 lastBalance_ = 0;
    bool empty_ = true;
    QString firstDate_;
    DescriptionColumn descriptionColumn_;
    // (payment?, description) -> the code of its latest row.
    std::map<std::pair<bool, QString>, PlacedCode> latestCodes_;
    // payment? -> code -> rows.
    std::map<bool, std::map<qint64, int>> codeUse_;
    std::unique_ptr<Statement> lookup_;
    std::set<qint64> matched_;  // rowids already stood for
};
