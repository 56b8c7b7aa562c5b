#pragma once

#include <memory>
#include <vector>

#include "ImportLedger.h"
#include "Page.h"

class ImportPlan;
class PlainGrid;
class Progress;
class QLabel;
class QPushButton;
class StatementPreview;
struct BankStatement;
struct MarksChanged;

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
    void stepAccount(QKeyCombination key);
    void m01idEKeyDown(QKeyCombination key);
    void m04flEKeyDown(QKeyCombination key);
    void dg6KeyDown(QKeyCombination key);
    void m06inBKeyDown(QKeyCombination key);
    QString filePath() const;
    QString startFolder() const;
    void chooseFile();
    void readStatement();
    void read(const QString& path, Progress& progress);
    // The statement read checked again against the chosen account's rows.
    MarksChanged checkAgain();
    // Checks it again only when the chosen account is not the one it was
    // last checked against.
    void followAccount();
    MarksChanged check(Progress& progress);
    void tell(const MarksChanged& changed);
    void showSummary();
    void showLine();
    void importMarked();
    const ImportPlan& requirePlan(const ImportAccount& account);

    StatementPreview* preview_;
    std::vector<ImportAccount> accounts_;
    // The statement read; it stays while no check of it stands (the account
    // chosen has none, its check failed or was stopped).
    std::shared_ptr<const BankStatement> statement_;
    // The plan last shown while no plan is: its marks and typed categories
    // wait for the next check.
    std::unique_ptr<ImportPlan> choices_;
    QString checkedFor_;  // the account the statement was last checked against, whether or not that check stood
    QString readPath_;    // the file whose lines are shown
    QString folder_;      // the folder of the last statement read
};
