#pragma once

#include <optional>

#include <QString>

#include "EntryBook.h"

// The ledger's rows of every bank account (AKZDTY), each row's account in
// KID, and the account list (AKZLST) an account is chosen from.
class AccountBook : public EntryBook {
public:
    AccountBook(Connection& db, Builder& builder);

    // The account of the row numbered count as it is stored, when that is
    // another account than the one given: the same text, or the same whole
    // number written otherwise, is the same account. None when it is that
    // account's row or no row is numbered count.
    std::optional<QString> otherAccount(int count, const QString& account);
    // The account list by KID, as the ledger starts, as the builder selects
    // it for a cursor.
    BuiltStatement accountList();
};
