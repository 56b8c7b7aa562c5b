#pragma once

#include "EntryPage.h"

class QPushButton;

// "現金出納": the cash book. Dated cash withdrawals and deposits with a
// running balance, kept in AKZGIO and shown through the cursor qgg.
class CashBookPage : public EntryPage {
public:
    CashBookPage(PageContext& ctx, QWidget* parent);

    // 1 load with swh, 2 register new, 3 register modification, 4 next row
    // number, 5 entry into slots, 6 execute sqw, 7 recalculate balances.
    // Kinds 2, 3 and 6 return false when nothing was stored.
    bool uq4(int kind);
    // 1 reset the page, 2 take the grid's current row for modification.
    void ud5(int kind);
    // The balance preview.
    void uc5Zg();

    QPushButton* d01czgB;
    QLabel* d10modL;
    QLabel* d11cntL;
    QLineEdit* d12dtE;
    QLineEdit* d13sgE;
    QLineEdit* d14ngE;
    QLineEdit* d15zgE;
    QLineEdit* d16tyE;
    QPushButton* d17rgB;
    DataGrid* dg4;

protected:
    void showStored() override;
    void showRecalculated() override;
    void leaveGrid() override;

private:
    void buildControls();
    void describePage();
    void watchControls();
    void d01czgBClick();
    void d12dtEEnter();
    void d12dtEKeyDown(int key, Qt::KeyboardModifiers shift);
    void d13sgEExit();
    void d14ngEExit();
    void d16tyEKeyDown(int key);
    void d17rgBClick();
    void dg4KeyDown(int key);
};
