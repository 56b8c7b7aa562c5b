#pragma once

#include "Page.h"

class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// "口座明細": the payments and receipts of one bank account, kept in AKZDTY
// and shown through qkm; the account is chosen from the account list qkl.
class LedgerPage : public Page {
public:
    LedgerPage(PageContext& ctx, QWidget* parent);

    // 1 load qkm with swh.
    void uq1(int kind);
    // Loads the account list qkl with swh.
    void uq3();
    // 1 take the account from qkl and load its rows, 2 clear the entry state.
    void ud1(int kind);
    // Start of the page: the account list by KID, its first account, new mode.
    void ud3();

    QLineEdit* a01idE;
    QLabel* a02nmL;
    QLabel* a03knL;
    QPushButton* a04rcB;
    QLabel* a11modL;
    QLabel* a12cntL;
    QLineEdit* a13dtE;
    QLineEdit* a14kbE;
    QLineEdit* a15hgE;
    QLineEdit* a16ugE;
    QLineEdit* a17zgE;
    QLineEdit* a18tyoE;
    QPushButton* a19rgB;
    DataGrid* dg1;

private:
    void buildControls();
    void watchControls();
};
