#pragma once

#include <vector>

#include "ImportLedger.h"
#include "Page.h"

class PlainGrid;
class QLabel;
class QPushButton;
class StatementPreview;
struct BankStatement;

// "明細取込": a bank's own statement file read into an account's ledger. The
// account is chosen as on the account ledger page, the file typed or chosen;
// its lines are shown as they would be added, each checked against the rows
// the account holds and against the bank's balance, and the marked ones are
// added in one step that Ctrl+Z takes back.
class StatementPage : public Page {
public:
    StatementPage(PageContext& ctx, QWidget* parent);

    QLineEdit* m01idE;
    QLabel* m02nmL;
    QLabel* m03knL;
    QLineEdit* m04flE;
    PlainGrid* dg6;
    QLabel* m05smL;
    QLabel* m07lnL;
    QPushButton* m06inB;

private:
    void buildControls();
    void fitColumns();
    void watchControls();
    void watchTables();
    void readAccounts();
    const ImportAccount* chosenAccount() const;
    const ImportAccount& requireAccount() const;
    void showAccount();
    void stepAccount(int key);
    void m01idEKeyDown(int key);
    void m04flEKeyDown(int key);
    void dg6KeyDown(int key);
    QString filePath() const;
    void chooseFile();
    void readStatement();
    // The statement shown checked again against the chosen account's rows.
    void checkAgain();
    void check(BankStatement statement);
    void showSummary();
    void showLine();
    void importMarked();

    StatementPreview* preview_;
    std::vector<ImportAccount> accounts_;
    QString readPath_;  // the file whose lines are shown
    QString folder_;    // where the file dialog opens
};
