#pragma once

#include <QHash>

#include "LatestRows.h"
#include "Page.h"

class DataGrid;
class LedgerPage;
class Progress;
class QLineEdit;
class QPushButton;

// "残高集計": the balance of every account as of a chosen date, kept in LKSZ
// and shown through qzs.
class SummaryPage : public Page {
public:
    // The build reloads the account list and the ledger through the ledger
    // page's own operations.
    SummaryPage(PageContext& ctx, LedgerPage& ledger, QWidget* parent);

    // What uq2 does, by its designed kinds: the summary build, executing
    // sqw, and the value slots of one row of the kind in slot 1.
    enum class Operation { Build = 1, Execute = 2, FillSlots = 3 };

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
    void writeRows(const QString& asOf, Progress& progress);
    QString checkedAccountField(const QString& name) const;
    void writeSubtotal(const QString& group);
    void openSum(const QString& sql);
    void writeRow(const QString& kind);
    void fillSlots();
    // An open summary grid reads LKSZ again, after another page changed it.
    void showAgain();
    void showSummary();

    LedgerPage& ledger_;
    // What the build is writing: the as-of date, the group of a subtotal,
    // each account's latest row by KID and the one of the account at hand.
    QString asOf_;
    QString group_;
    QHash<QString, LatestRow> latest_;
    const LatestRow* chosen_ = nullptr;
};
