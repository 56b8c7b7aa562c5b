#pragma once

#include "EntryPage.h"

class QPushButton;

// "口座明細": the payments and receipts of one bank account, kept in AKZDTY
// and shown through qkm; the account is chosen from the account list qkl.
class LedgerPage : public EntryPage {
public:
    LedgerPage(PageContext& ctx, QWidget* parent);

    // What ud1 shows, by its designed kinds: the account of qkl's current
    // row with its rows, the cleared entry, qkm's current row for
    // modification.
    enum class View { TakeAccount = 1, ClearEntry = 2, TakeRow = 3 };

    // The designed entry points take the kind's number. uq1 works on qkm and
    // the account's rows.
    bool uq1(int kind);
    bool uq1(EntryOperation kind) { return uq1(int(kind)); }
    // Loads the account list qkl with swh.
    void uq3();
    void ud1(int kind);
    void ud1(View kind) { ud1(int(kind)); }
    // Start of the page: the account list by KID, its first account, new mode.
    void ud3();
    // The balance preview.
    void uc1Zg();
    // Takes the account the header names from the account list again, so
    // that header, grid and the list's current row agree after the list was
    // reloaded.
    void retakeAccount();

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

protected:
    void showStored() override;
    void showRecalculated() override;
    void leaveGrid() override;
    bool mayModify() override;

private:
    void buildControls();
    void describePage();
    void watchControls();
    void watchTables();
    void completeDescriptions();
    void showAsStored(bool listChanged);
    QString accountCondition() const;
    void takeAccount();
    void stepAccount(QKeyCombination key);
    void a01idEKeyDown(QKeyCombination key);
    void a04rcBClick();
    void a13dtEEnter();
    void a13dtEKeyDown(QKeyCombination key);
    void a14kbEKeyDown(QKeyCombination key);
    void a15hgEKeyDown(QKeyCombination key);
    void a16ugEKeyDown(QKeyCombination key);
    void a17zgEEnter();
    void a17zgEKeyDown(QKeyCombination key);
    void a18tyoEKeyDown(QKeyCombination key);
    void a19rgBClick();
    void dg1KeyDown(QKeyCombination key);
};
