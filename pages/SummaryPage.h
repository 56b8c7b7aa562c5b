#pragma once

#include "Page.h"

class DataGrid;
class LedgerPage;
class QLineEdit;
class QPushButton;

// "残高集計": the balance of every account as of a chosen date, kept in LKSZ
// and shown through qzs.
class SummaryPage : public Page {
public:
    // After a build the ledger page takes the account its header names
    // again from the list the build reloaded.
    SummaryPage(PageContext& ctx, LedgerPage& ledger, QWidget* parent);

    // What uq2 does, by its designed kinds: the summary build. The rows it
    // writes are SummaryBuild's.
    enum class Operation { Build = 1 };

    // The designed entry point takes the kind's number.
    void uq2(int kind);
    void uq2(Operation kind) { uq2(int(kind)); }
    // Clears the summary date.
    void ud2();

    QLineEdit* b01dtE;
    QPushButton* b02skB;
    DataGrid* dg2;

private:
    void b01dtEEnter();
    void b01dtEExit();
    void b01dtEKeyDown(QKeyCombination key);
    void b02skBClick();
    void build();
    void listAccounts();
    // An open summary grid reads LKSZ again, after another page changed it.
    void showAgain();
    void showSummary();

    LedgerPage& ledger_;
};
