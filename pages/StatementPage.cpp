#include "StatementPage.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

#include "Backup.h"
#include "Controls.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "Errors.h"
#include "ImportPlan.h"
#include "Keys.h"
#include "Numbers.h"
#include "PlainGrid.h"
#include "StatementPreview.h"
#include "StatementReader.h"
#include "TableWatch.h"

using namespace Controls;

namespace {

// A status text of the bottom panel: it wraps onto the lines given in the
// room left of the button rather than running under it.
QLabel* statusLabel(QWidget* panel, const QString& name, int top, int lines, const QWidget* button)
{
    QLabel* status = label(panel, name, QString(), 16, top);
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status->setGeometry(16, top, button->x() - 32, lines * status->fontMetrics().lineSpacing());
    return status;
}

QString columnsOf(const BankStatement& statement)
{
    QStringList uses;
    for (const ColumnUse& use : statement.columns)
        uses << use.value + u'=' + use.headers.join(u'+');
    return uses.join(u' ');
}

QString yearOf(const YearChosen& chosen)
{
    static const QStringList from{QStringLiteral("明細の期間から"), QStringLiteral("見出しの前の日付から"),
                                  QStringLiteral("年のある行から"), QStringLiteral("今日より後にならない年")};
    return QStringLiteral(" 年のない日付は %1 年(%2)").arg(chosen.year).arg(from[int(chosen.from)]);
}

QString leftOutOf(const std::vector<FaultCount>& counts)
{
    static const QStringList faults{QString(), QStringLiteral("文字・引用符"), QStringLiteral("列の数"),
                                    QStringLiteral("日付"), QStringLiteral("金額"), QStringLiteral("金額なし"),
                                    QStringLiteral("支払と預入の両方")};
    QStringList counted;
    int lines = 0;
    for (const FaultCount& count : counts) {
        counted << QStringLiteral("%1 %2").arg(faults[int(count.fault)], Numbers::grouped(count.lines));
        lines += count.lines;
    }
    return QStringLiteral(" 除外 %1 行(%2)").arg(Numbers::grouped(lines), counted.join(QStringLiteral("、")));
}

// How the statement was read: the columns taken for each value, the
// encoding, the year of dates printed without one, and the rows left out,
// counted by what is wrong with them.
QString readingOf(const BankStatement& statement)
{
    QString text = QStringLiteral(" 列 %1 文字コード %2").arg(columnsOf(statement), statement.encoding);
    if (statement.yearless)
        text += yearOf(*statement.yearless);
    if (!statement.leftOut.empty())
        text += leftOutOf(statement.leftOut);
    return text;
}

}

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
    // A path is typed in letters: a composing input method would only be in
    // the way of Tab, Enter and F4.
    m04flE = edit(m11P, QStringLiteral("m04flE"), 112, 40, 768, Align::Left, InputMethod::Off);
    m04flE->clear();
    captionBy(m01idE, QStringLiteral("Label61"));
    captionBy(m04flE, QStringLiteral("Label62"));

    dg6 = new PlainGrid(QStringLiteral("dg6"), this);
    preview_ = new StatementPreview(ctx.dialogs, this);
    dg6->setModel(preview_);
    // The header takes its default widths again at every new statement.
    connect(preview_, &QAbstractItemModel::modelReset, this, &StatementPage::fitColumns);
    fitColumns();

    // The summary in four lines (with how the file was read) and a line's
    // verdict, with its reason, in three, in the window's font (a line
    // spacing of 25 pixels).
    QFrame* m12P = panel(this, QStringLiteral("m12P"), 185);
    m06inB = button(m12P, QStringLiteral("m06inB"), QStringLiteral("取込(&I)"), 768, 55, 100, 25);
    m05smL = statusLabel(m12P, QStringLiteral("m05smL"), 4, 4, m06inB);
    m07lnL = statusLabel(m12P, QStringLiteral("m07lnL"), m05smL->geometry().bottom() + 3, 3, m06inB);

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
    watchField(m01idE, QStringLiteral("↑↓ｷｰで口座が変わります"), [this] { showAccount(); },
               [this] {
                   showAccount();
                   followAccount();
               },
               [this](QKeyCombination key) { m01idEKeyDown(key); });
    watchField(m04flE, QStringLiteral("F4ｷｰでﾌｧｲﾙを選びます Enterｷｰで読み込みます"), {}, {},
               [this](QKeyCombination key) { m04flEKeyDown(key); });
    watchGrid(dg6, QStringLiteral("Spaceｷｰ:取込の印を切替 区分はF2ｷｰで修正 Alt+I:取込"),
              [this](QKeyCombination key) { dg6KeyDown(key); });
    events->watch(m06inB, {}, {}, [this](QKeyCombination key) { m06inBKeyDown(key); });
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
                                     tell(checkAgain());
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
// statement read against the account arrived at.
void StatementPage::stepAccount(QKeyCombination key)
{
    if (accounts_.empty())
        return;
    const int count = int(accounts_.size());
    const ImportAccount* account = chosenAccount();
    int at = account ? int(account - accounts_.data()) : -1;
    at = key == Keys::Up ? (at <= 0 ? count - 1 : at - 1) : (at + 1) % count;
    m01idE->setText(accounts_[size_t(at)].id);
    showAccount();
    followAccount();
}

void StatementPage::m01idEKeyDown(QKeyCombination key)
{
    if (key == Keys::Up || key == Keys::Down) {
        stepAccount(key);
    } else if (key == Keys::Esc) {
        ctx.shell.focusTabs();
    } else if (key == Keys::Enter) {
        requireAccount();
        showAccount();
        if (statement_ && !preview_->plan())
            tell(checkAgain());
        else
            followAccount();
        m04flE->setFocus();
    }
}

void StatementPage::m04flEKeyDown(QKeyCombination key)
{
    if (key == Keys::Esc)
        m01idE->setFocus();
    else if (key == Keys::Enter)
        readStatement();
    else if (key == Keys::F4)
        chooseFile();
}

void StatementPage::dg6KeyDown(QKeyCombination key)
{
    if (key == Keys::Esc && !dg6->editing())
        m04flE->setFocus();
}

void StatementPage::m06inBKeyDown(QKeyCombination key)
{
    if (key == Keys::Esc)
        dg6->setFocus();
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

// Where the file dialog opens: the folder of the last statement read, else
// the folder a browser saves downloads in, else the ledger's folder.
QString StatementPage::startFolder() const
{
    if (!folder_.isEmpty())
        return folder_;
    const QDir home = QDir::home();
    for (const QString& downloads : {QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                                     home.filePath(QStringLiteral("Downloads")),
                                     home.filePath(QStringLiteral("ダウンロード"))}) {
        if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
            return downloads;
    }
    return QDir::currentPath();
}

void StatementPage::chooseFile()
{
    const std::optional<QString> path = ctx.dialogs.chooseFileToRead(startFolder());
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
    statement_.reset();
    choices_.reset();
    preview_->show(nullptr);
    checkedFor_.clear();
    readPath_.clear();
    showSummary();
    try {
        withProgress(ctx.dialogs, QStringLiteral("明細を読み込んでいます"), [&](Progress& progress) { read(path, progress); });
    } catch (const WorkStopped& stopped) {
        showSummary();
        ctx.dialogs.information(stopped.message());
        return;
    }
    dg6->setFocus();
    dg6->setCurrentIndex(preview_->index(0, StatementPreview::Mark));
}

void StatementPage::read(const QString& path, Progress& progress)
{
    statement_ = std::make_shared<const BankStatement>(StatementReader::readFile(path, progress));
    readPath_ = path;
    folder_ = QFileInfo(path).absolutePath();
    check(progress);
}

MarksChanged StatementPage::checkAgain()
{
    if (!statement_)
        return {};
    if (!chosenAccount()) {
        if (std::unique_ptr<ImportPlan> shown = preview_->take())
            choices_ = std::move(shown);
        checkedFor_.clear();
        showSummary();
        return {};
    }
    try {
        return withProgress(ctx.dialogs, QStringLiteral("明細を確認しています"),
                            [this](Progress& progress) { return check(progress); });
    } catch (const WorkStopped& stopped) {
        ctx.dialogs.information(stopped.message());
        return {};
    }
}

void StatementPage::followAccount()
{
    const ImportAccount* account = chosenAccount();
    if (statement_ && account && account->id != checkedFor_)
        tell(checkAgain());
}

// The plan shown is taken away before the check, so that a check that fails
// leaves none to import; its marks and typed categories wait for the next
// check that stands.
MarksChanged StatementPage::check(Progress& progress)
{
    const int row = dg6->currentIndex().row();
    if (std::unique_ptr<ImportPlan> shown = preview_->take())
        choices_ = std::move(shown);
    showSummary();
    const ImportAccount& account = requireAccount();
    checkedFor_ = account.id;
    AccountRows rows(ctx.dm.csq, account.id);
    auto plan = std::make_unique<ImportPlan>(statement_, rows, progress);
    MarksChanged changed;
    if (choices_)
        changed = plan->keepChoicesOf(*choices_);
    choices_.reset();
    preview_->show(std::move(plan));
    if (row >= 0 && row < preview_->rowCount())
        dg6->setCurrentIndex(preview_->index(row, StatementPreview::Mark));
    showSummary();
    return changed;
}

void StatementPage::tell(const MarksChanged& changed)
{
    QStringList said;
    if (changed.unmarked > 0)
        said << QStringLiteral("%1 行は口座明細と重複するようになったため、取込の印を外しました")
                    .arg(Numbers::grouped(changed.unmarked));
    if (changed.marked > 0)
        said << QStringLiteral("%1 行は口座明細と重複しなくなったため、取込の印を付けました")
                    .arg(Numbers::grouped(changed.marked));
    if (!said.isEmpty())
        ctx.dialogs.information(QStringLiteral("明細を確認し直しました。") + said.join(u'\n'));
}

// "三菱UFJ銀行の明細 1,042 行(取込 1,040 行) 明細以外の 3 行は読み飛ばしました 列 日付=日付 …
// 残高=差引残高 文字コード CP932 除外 2 行(日付 2)"
void StatementPage::showSummary()
{
    if (!statement_) {
        m05smL->clear();
        return;
    }
    const ImportPlan* plan = preview_->plan();
    QString text = QStringLiteral("%1の明細 %2 行").arg(statement_->layout, Numbers::grouped(statement_->lines.size()));
    const QString marked = plan && plan->opens() ? QStringLiteral("(取込 %1 行と繰越)") : QStringLiteral("(取込 %1 行)");
    text += plan ? marked.arg(Numbers::grouped(plan->markedFileLines()))
                 : QStringLiteral("(口座明細と照らし合わせていません。口座IDでEnterｷｰを押してください)");
    if (statement_->newestFirst)
        text += QStringLiteral(" 新しい順の明細を古い順に並べました");
    if (!statement_->skipped.empty())
        text += QStringLiteral(" 明細以外の %1 行は読み飛ばしました").arg(Numbers::grouped(statement_->skipped.size()));
    m05smL->setText(text + readingOf(*statement_));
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
    const QString where = line.opening() ? QStringLiteral("繰越") : QStringLiteral("%1 行目").arg(line.line->line);
    m07lnL->setText(QStringLiteral("%1: %2").arg(where, plan->verdict(line)));
}

// The statement read, checked against the account chosen: a plan checked
// against another account would add its lines with that account's balances.
const ImportPlan& StatementPage::requirePlan(const ImportAccount& account)
{
    const ImportPlan* plan = preview_->plan();
    if (plan && plan->account() == account.id)
        return *plan;
    m01idE->setFocus();
    throw MavoError(QStringLiteral("明細を口座 %1 %2 の口座明細と照らし合わせていません。口座IDでEnterｷｰを押して"
                                   "照らし合わせてから取り込んでください")
                        .arg(account.id, account.name));
}

void StatementPage::importMarked()
{
    if (!statement_) {
        m04flE->setFocus();
        throw MavoError(QStringLiteral("明細ﾌｧｲﾙを読み込んでください(F4ｷｰで選べます)"));
    }
    const ImportAccount account = requireAccount();
    const ImportPlan& plan = requirePlan(account);
    const int marked = plan.markedCount();
    if (marked == 0) {
        ctx.dialogs.information(QStringLiteral("取り込む行がありません(Spaceｷｰで取込の印を付けます)"));
        return;
    }
    const std::vector<ImportedRow> rows = plan.rowsToAdd();
    const QString agreement = plan.balanceVerdict();
    QString question = QStringLiteral("%1 の %2 行のうち %3 行を 口座 %4 %5 に追加します")
                           .arg(QFileInfo(readPath_).fileName(), Numbers::grouped(plan.statement().lines.size()),
                                Numbers::grouped(plan.markedFileLines()), account.id, account.name);
    if (const QString opening = plan.openingNote(); !opening.isEmpty())
        question += u'\n' + opening;
    if (ctx.dialogs.question(question) != Dialogs::Answer::Yes)
        return;
    try {
        const auto progress = ctx.dialogs.progress(QStringLiteral("明細を取り込んでいます"));
        ctx.dm.backups.copyBefore(CopyReason::StatementImport, *progress);
        ImportLedger::addRows(ctx.dm.csq, plan.account(), rows, *progress);
    } catch (const WorkStopped& stopped) {
        ctx.dialogs.information(stopped.message());
        return;
    } catch (const MavoError& e) {
        ctx.dialogs.error(e.message() + QStringLiteral("。口座明細は変更していません"));
        return;
    }
    // The lines just added are now the ledger's: they lose their marks as
    // duplicates, which needs no telling.
    checkAgain();
    QString said = QStringLiteral("口座 %1 %2 に %3 行を追加しました")
                       .arg(account.id, account.name, Numbers::grouped(qint64(rows.size())));
    if (!agreement.isEmpty())
        said += u'\n' + agreement;
    ctx.dialogs.information(said);
}
