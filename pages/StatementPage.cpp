#include "StatementPage.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Backup.h"
#include "Controls.h"
#include "Data.h"
#include "Dialogs.h"
#include "Errors.h"
#include "ImportPlan.h"
#include "PlainGrid.h"
#include "StatementPreview.h"
#include "TableWatch.h"

using namespace Controls;

StatementPage::StatementPage(PageContext& ctx, QWidget* parent) : Page(QStringLiteral("ts6"), ctx, parent)
{
    buildControls();
    watchControls();
    watchTables();
}

void StatementPage::buildControls()
{
    QFrame* m11P = panel(this, QStringLiteral("m11P"), 80);
    label(m11P, QStringLiteral("Label61"), QStringLiteral("口座ID"), 16, 8);
    m01idE = edit(m11P, QStringLiteral("m01idE"), 112, 4, 60, Align::Right, InputMethod::Off);
    m01idE->clear();
    m02nmL = label(m11P, QStringLiteral("m02nmL"), QString(), 184, 8);
    m03knL = label(m11P, QStringLiteral("m03knL"), QString(), 184, 8);
    label(m11P, QStringLiteral("Label63"), QStringLiteral("[F4]ﾌｧｲﾙ選択 [Enter]読込"), 600, 8);
    label(m11P, QStringLiteral("Label62"), QStringLiteral("明細ﾌｧｲﾙ"), 16, 44);
    m04flE = edit(m11P, QStringLiteral("m04flE"), 112, 40, 768, Align::Left, InputMethod::Unchanged);
    m04flE->clear();
    captionBy(m01idE, QStringLiteral("Label61"));
    captionBy(m04flE, QStringLiteral("Label62"));

    dg6 = new PlainGrid(QStringLiteral("dg6"), this);
    preview_ = new StatementPreview(ctx.dialogs, this);
    dg6->setModel(preview_);
    // The header takes its default widths again at every new statement.
    connect(preview_, &QAbstractItemModel::modelReset, this, &StatementPage::fitColumns);
    fitColumns();

    QFrame* m12P = panel(this, QStringLiteral("m12P"), 64);
    m05smL = label(m12P, QStringLiteral("m05smL"), QString(), 16, 4);
    m07lnL = label(m12P, QStringLiteral("m07lnL"), QString(), 16, 32);
    m06inB = button(m12P, QStringLiteral("m06inB"), QStringLiteral("取込(&I)"), 768, 18, 100, 25);

    stack(m11P, dg6, m12P);
    tabOrder_ = {m01idE, m04flE, dg6, m06inB};
}

// Dates and amounts below ten million yen are shown whole; the description
// takes what is left, and the verdict stretches to the grid's edge.
void StatementPage::fitColumns()
{
    const QFontMetrics metrics(dg6->font());
    const auto fit = [&](const QString& widest) { return metrics.horizontalAdvance(widest) + 16; };
    QHeaderView* header = dg6->horizontalHeader();
    header->resizeSection(StatementPreview::Mark, fit(QStringLiteral("取込")));
    header->resizeSection(StatementPreview::Date, fit(QStringLiteral("0000/00/00")));
    header->resizeSection(StatementPreview::Code, fit(QStringLiteral("区分")));
    for (const int amount : {StatementPreview::Payment, StatementPreview::Receipt, StatementPreview::Balance,
                             StatementPreview::BankBalance})
        header->resizeSection(amount, fit(QStringLiteral("9,999,999")));
    header->resizeSection(StatementPreview::Description, fit(QStringLiteral("ｽｰﾊﾟｰﾏｰｹ")));
    header->setStretchLastSection(true);
}

void StatementPage::watchControls()
{
    watchField(m01idE, QStringLiteral("↑↓ｷｰで口座が変わります"), {}, [this] { showAccount(); },
               [this](int key, Qt::KeyboardModifiers) { m01idEKeyDown(key); });
    watchField(m04flE, QStringLiteral("F4ｷｰでﾌｧｲﾙを選びます Enterｷｰで読み込みます"), {}, {},
               [this](int key, Qt::KeyboardModifiers) { m04flEKeyDown(key); });
    watchGrid(dg6, QStringLiteral("Spaceｷｰ:取込の印を切替 区分はF2ｷｰで修正 Alt+I:取込"),
              [this](int key, Qt::KeyboardModifiers) { dg6KeyDown(key); });
    connect(dg6, &PlainGrid::spacePressed, this, [this](int row) {
        preview_->toggle(row);
        showSummary();
    });
    connect(dg6, &PlainGrid::enterPressed, this, [this] { m06inB->setFocus(); });
    connect(dg6->selectionModel(), &QItemSelectionModel::currentChanged, this, &StatementPage::showLine);
    connect(preview_, &QAbstractItemModel::dataChanged, this, &StatementPage::showLine);
    onClick(m06inB, [this] { importMarked(); });
}

// The account list and the account's rows another page changed, or a copy
// put back, are read again as the page is next shown; an import of its own
// checks the statement again itself. Nothing is read before the page is
// first shown: every table starts marked.
void StatementPage::watchTables()
{
    auto* watch = new TableWatch(*this, ctx.dm, ctx.dialogs, {{QStringLiteral("AKZLST")}, {QStringLiteral("AKZDTY")}},
                                 [this](const QSet<QString>& tables) {
                                     if (tables.contains(QStringLiteral("AKZLST")))
                                         readAccounts();
                                     checkAgain();
                                 });
    watch->markAll();
}

// The account chosen stays chosen when it is still in the list; else the
// first account is.
void StatementPage::readAccounts()
{
    accounts_ = ImportLedger::accounts(ctx.dm.csq);
    if (!chosenAccount())
        m01idE->setText(accounts_.empty() ? QString() : accounts_.front().id);
    showAccount();
}

const ImportAccount* StatementPage::chosenAccount() const
{
    const QString id = m01idE->text().trimmed();
    for (const ImportAccount& account : accounts_) {
        if (account.id == id)
            return &account;
    }
    return nullptr;
}

const ImportAccount& StatementPage::requireAccount() const
{
    const ImportAccount* account = chosenAccount();
    if (account)
        return *account;
    m01idE->setFocus();
    if (m01idE->text().trimmed().isEmpty())
        throw MavoError(QStringLiteral("口座IDを入力してください"));
    throw MavoError(QStringLiteral("口座ID '%1' の口座はありません。↑↓ｷｰで口座を選んでください").arg(m01idE->text()));
}

void StatementPage::showAccount()
{
    const ImportAccount* account = chosenAccount();
    m02nmL->setText(account ? account->name : QString());
    m03knL->setText(account ? account->number : QString());
    m02nmL->adjustSize();
    m03knL->adjustSize();
    m03knL->move(m02nmL->geometry().right() + 16, m02nmL->y());
}

// Up and Down walk the account list, wrapping at both ends, and check the
// statement shown against the account arrived at.
void StatementPage::stepAccount(int key)
{
    if (accounts_.empty())
        return;
    const int count = int(accounts_.size());
    const ImportAccount* account = chosenAccount();
    int at = account ? int(account - accounts_.data()) : -1;
    at = key == Keys::Up ? (at <= 0 ? count - 1 : at - 1) : (at + 1) % count;
    m01idE->setText(accounts_[size_t(at)].id);
    showAccount();
    checkAgain();
}

void StatementPage::m01idEKeyDown(int key)
{
    switch (key) {
    case Keys::Up:
    case Keys::Down: stepAccount(key); break;
    case Keys::Esc: ctx.shell.focusTabs(); break;
    case Keys::Enter:
        requireAccount();
        showAccount();
        checkAgain();
        m04flE->setFocus();
        break;
    default: break;
    }
}

void StatementPage::m04flEKeyDown(int key)
{
    switch (key) {
    case Keys::Esc: m01idE->setFocus(); break;
    case Keys::Enter: readStatement(); break;
    case Keys::F4: chooseFile(); break;
    default: break;
    }
}

void StatementPage::dg6KeyDown(int key)
{
    if (key == Keys::Esc && !dg6->editing())
        m04flE->setFocus();
}

// A path as typed: absolute, from the home folder with "~/", or else from
// the ledger's folder.
QString StatementPage::filePath() const
{
    const QString typed = m04flE->text().trimmed();
    if (typed == u'~' || typed.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + typed.mid(1);
    return QDir::current().absoluteFilePath(typed);
}

void StatementPage::chooseFile()
{
    const QString folder = folder_.isEmpty() ? QDir::currentPath() : folder_;
    const std::optional<QString> path = ctx.dialogs.chooseFileToRead(folder);
    if (!path)
        return;
    m04flE->setText(*path);
    readStatement();
}

void StatementPage::readStatement()
{
    if (m04flE->text().trimmed().isEmpty())
        throw MavoError(QStringLiteral("明細ﾌｧｲﾙを入力してください(F4ｷｰで選べます)"));
    requireAccount();
    const QString path = filePath();
    folder_ = QFileInfo(path).absolutePath();
    preview_->show(nullptr);
    readPath_.clear();
    showSummary();
    BankStatement statement = StatementReader::readFile(path);
    readPath_ = path;
    check(std::move(statement));
    dg6->setFocus();
    dg6->setCurrentIndex(preview_->index(0, StatementPreview::Mark));
}

void StatementPage::checkAgain()
{
    if (preview_->plan() && chosenAccount())
        check(preview_->plan()->statement());
    else if (preview_->plan())
        preview_->show(nullptr);
    showSummary();
}

void StatementPage::check(BankStatement statement)
{
    const ImportAccount& account = requireAccount();
    AccountRows rows(ctx.dm.csq, account.id);
    const int row = dg6->currentIndex().row();
    preview_->show(std::make_unique<ImportPlan>(std::move(statement), rows));
    if (row >= 0 && row < preview_->rowCount())
        dg6->setCurrentIndex(preview_->index(row, StatementPreview::Mark));
    showSummary();
}

// "三菱UFJ銀行の明細 42 行(取込 40 行) 見出しの前と明細の後の 3 行は読み飛ばしました"
void StatementPage::showSummary()
{
    const ImportPlan* plan = preview_->plan();
    if (!plan) {
        m05smL->clear();
        return;
    }
    const BankStatement& statement = plan->statement();
    QString text = QStringLiteral("%1の明細 %2 行(取込 %3 行)")
                       .arg(statement.layout)
                       .arg(plan->lines().size())
                       .arg(plan->markedCount());
    if (statement.newestFirst)
        text += QStringLiteral(" 新しい順の明細を古い順に並べました");
    if (!statement.skipped.empty())
        text += QStringLiteral(" 明細以外の %1 行は読み飛ばしました").arg(statement.skipped.size());
    m05smL->setText(text);
    m05smL->adjustSize();
}

// The current line's verdict in full, which the grid's last column may
// have no room to show.
void StatementPage::showLine()
{
    const int row = dg6->currentIndex().row();
    const ImportPlan* plan = preview_->plan();
    if (!plan || row < 0 || row >= int(plan->lines().size())) {
        m07lnL->clear();
        return;
    }
    const PlannedLine& line = plan->lines()[size_t(row)];
    m07lnL->setText(QStringLiteral("%1 行目: %2").arg(line.line.line).arg(line.verdict()));
    m07lnL->adjustSize();
}

void StatementPage::importMarked()
{
    const ImportPlan* plan = preview_->plan();
    if (!plan) {
        m04flE->setFocus();
        throw MavoError(QStringLiteral("明細ﾌｧｲﾙを読み込んでください(F4ｷｰで選べます)"));
    }
    const ImportAccount account = requireAccount();
    const int marked = plan->markedCount();
    if (marked == 0) {
        ctx.dialogs.information(QStringLiteral("取り込む行がありません(Spaceｷｰで取込の印を付けます)"));
        return;
    }
    const std::vector<ImportedRow> rows = plan->rowsToAdd();
    const QString agreement = plan->balanceVerdict();
    const QString question = QStringLiteral("%1 の %2 行のうち %3 行を 口座 %4 %5 に追加します")
                                 .arg(QFileInfo(readPath_).fileName())
                                 .arg(plan->lines().size())
                                 .arg(marked)
                                 .arg(account.id, account.name);
    if (ctx.dialogs.question(question) != Dialogs::Answer::Yes)
        return;
    try {
        const auto progress = ctx.dialogs.progress(QStringLiteral("明細を取り込んでいます"));
        ctx.dm.backups.copyBefore(CopyReason::StatementImport, *progress);
        ImportLedger::addRows(ctx.dm.csq, account.id, rows);
    } catch (const WorkStopped& stopped) {
        ctx.dialogs.information(stopped.message());
        return;
    } catch (const MavoError& e) {
        ctx.dialogs.error(e.message() + QStringLiteral("。口座明細は変更していません"));
        return;
    }
    checkAgain();
    QString said = QStringLiteral("口座 %1 %2 に %3 行を追加しました").arg(account.id, account.name).arg(rows.size());
    if (!agreement.isEmpty())
        said += u'\n' + agreement;
    ctx.dialogs.information(said);
}
