#pragma once

#include <span>

// What one generated row can be: its category, its description and the range
// of its amount in yen, drawn in multiples of step above low.
struct EntryKind {
    int category;  // KB: 10 or less a receipt, 11 or more a payment
    const char* description;
    int low;
    int high;
    int step;

    bool isReceipt() const { return category <= 10; }
};

// An entry due every month on the given day (the month's last day when the
// month is shorter).
struct MonthlyEntry {
    int day;
    EntryKind kind;
};

// A kind of account: its type, the names its accounts take in turn, what
// its first account pays and receives every month, what any of its accounts
// does now and then, and how busy such an account is against the others.
struct AccountGroup {
    const char* type;
    const char* remark;  // of the group's first account
    std::span<const char* const> names;
    EntryKind opening;
    std::span<const MonthlyEntry> monthly;
    std::span<const EntryKind> occasional;
    EntryKind refill;  // instead of a payment the balance cannot carry
    EntryKind drain;   // instead of a receipt that would lift the balance too high
    int activity;
};

namespace Vocabulary {

// Ordinary, time-deposit and securities accounts; further groups take these
// kinds again in turn.
std::span<const AccountGroup> accountGroups();

EntryKind cashOpening();
std::span<const EntryKind> cashExpenses();
EntryKind cashFromBank();

}
