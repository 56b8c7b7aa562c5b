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
    // The build reloads the account list and the ledger through the ledger
    // page's own operations.
    SummaryPage(PageContext& ctx, LedgerPage& ledger, QWidget* parent);

    // Clears the summary date.
    void ud2();

    QLineEdit* b01dtE;
    QPushButton* b02skB;
    DataGrid* dg2;

private:
    LedgerPage& ledger_;
};
