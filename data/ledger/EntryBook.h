#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "Balances.h"
#include "BuiltStatement.h"
#include "Error.h"

class Builder;
class Connection;
struct TableStructure;

// A row the ledger did not store, with the reason; nothing was changed.
class NotStored : public MavoError {
public:
    using MavoError::MavoError;
};

// One entry table as an entry page keeps it: rows numbered by CNT, each with
// its date DT, its running balance ZG and its description TYO. A page hands
// it values only: a row as the texts of the table's columns in structure
// order, as typed, and the account whose rows it shows (KID), none for every
// row of the table.
class EntryBook {
public:
    EntryBook(Connection& db, Builder& builder, const QString& table, const QString& paidOutField,
              const QString& receivedField);

    const QString& table() const { return columns_.table; }
    const QString& paidOutField() const { return columns_.paidOutField; }
    const QString& receivedField() const { return columns_.receivedField; }
    // The rows whose balances run together.
    BalanceRows rows(const std::optional<Value>& account) const;
    // The table's columns as the catalogue describes them; none, after the
    // builder said so, when the catalogue has no such table.
    const TableStructure* structure();

    // The rows in CNT order, as the builder selects them for a cursor.
    BuiltStatement select(const std::optional<Value>& account);
    // Those of them whose description holds text, in which "%" and "_"
    // stand for any characters.
    BuiltStatement search(const std::optional<Value>& account, const QString& text);

    // The CNT after the highest, 1 when no row has one. Throws MavoError when
    // the highest is no whole number or the next is beyond 32 bits.
    int nextCount();
    // The balance of the last row in CNT order, or of the last row before
    // the one numbered before; 0 when there is none or it has no balance.
    // Throws MavoError when it is no whole number.
    int previousBalance(const std::optional<Value>& account, std::optional<int> before);
    // Stores a new row. Throws NotStored when a numeric text is no number or
    // the engine refused the row.
    void add(const QStringList& row);
    // Stores row over the row numbered count and carries its balance on
    // through the account's rows after it, in one transaction. Returns how
    // many rows it carried the balance to; none, nothing stored, when no row
    // is numbered count. Throws NotStored when a numeric text is no number or
    // the engine refused a write, and MavoError when a balance after it
    // cannot be worked out; either way nothing was stored.
    std::optional<int> modify(const QStringList& row, int count, const std::optional<Value>& account);

protected:
    Connection& db_;
    Builder& builder_;

private:
    BalanceRows columns_;
};
