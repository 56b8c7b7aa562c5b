#pragma once

#include "EntryPage.h"

class QPushButton;

// "現金出納": the cash book. Dated cash withdrawals and deposits with a
// running balance, kept in AKZGIO and shown through the cursor qgg.
class CashBookPage : public EntryPage {
public:
    CashBookPage(PageContext& ctx, QWidget* parent);

    // What ud5 shows, by its designed kinds.
    enum class View { Reset = 1, TakeRow = 2 };

    // The designed entry points take the kind's number.
    bool uq4(int kind);
    bool uq4(EntryOperation kind) { return uq4(int(kind)); }
    void ud5(int kind);
    void ud5(View kind) { ud5(int(kind)); }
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
    void watchTables();
    void completeDescriptions();
    void d01czgBClick();
    void d12dtEEnter();
    void d12dtEKeyDown(QKeyCombination key);
    void d13sgEExit();
    void d14ngEExit();
    void d16tyEKeyDown(QKeyCombination key);
    void d17rgBClick();
    void dg4KeyDown(QKeyCombination key);
};
