#include "SummaryPage.h"

#include <QDate>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "Builder.h"
#include "Controls.h"
#include "DataModule.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "Error.h"
#include "LedgerPage.h"
#include "Progress.h"
#include "SummaryBuild.h"
#include "TableWatch.h"

using namespace Controls;

namespace {

// The build's progress as the window shows it, noting the account the build
// reached, counted from 1.
class ReachedAccount : public Progress {
public:
    ReachedAccount(Progress& shown, int& reached) : shown_(shown), reached_(reached) {}
    bool advance(int done, int total) override
    {
        reached_ = done;
        return shown_.advance(done, total);
    }

private:
    Progress& shown_;
    int& reached_;
};

}

SummaryPage::SummaryPage(PageContext& ctx, LedgerPage& ledger, QWidget* parent)
    : Page(QStringLiteral("ts2"), ctx, parent), ledger_(ledger)
{
    QFrame* a21P = panel(this, QStringLiteral("a21P"), 60);
    label(a21P, QStringLiteral("Label10"), QStringLiteral("残高集計日"), 24, 16);
    b01dtE = edit(a21P, QStringLiteral("b01dtE"), 168, 15, 128, Align::Left, InputMethod::Unchanged);
    captionBy(b01dtE, QStringLiteral("Label10"));
    limitDate(b01dtE);
    b02skB = button(a21P, QStringLiteral("b02skB"), QStringLiteral("集計(&S)"), 336, 16, 100, 25);
    dg2 = new DataGrid(QStringLiteral("dg2"), ctx.dialogs, ctx.dm.qzs,
                       {{QStringLiteral("SD"), QString()},
                        {QStringLiteral("KID"), QString()},
                        {QStringLiteral("KNAM"), QStringLiteral("口座名")},
                        {QStringLiteral("TDT"), QStringLiteral("日付")},
                        {QStringLiteral("ZG"), QStringLiteral("残高")},
                        {QStringLiteral("TYO"), QStringLiteral("摘要")},
                        {QStringLiteral("SDT"), QString()}},
                       this);
    QFrame* a22P = panel(this, QStringLiteral("a22P"), 20);

    stack(a21P, dg2, a22P);
    tabOrder_ = {b01dtE, b02skB, dg2};
    events->watch(
        b01dtE, [this] { b01dtEEnter(); }, [this] { b01dtEExit(); },
        [this](QKeyCombination key) { b01dtEKeyDown(key); });
    onClick(b02skB, [this] { b02skBClick(); });
    // LKSZ written by another page (an import, a copy put back) shows in an
    // open grid as the page is next shown. Stale on purpose: a grid not opened
    // since the start stays empty until the first build, and the summary is
    // the result of the last build, so the ledger rows and the account list
    // are not watched.
    new TableWatch(*this, ctx.dm, ctx.dialogs, {{QStringLiteral("LKSZ"), &ctx.dm.qzs}},
                   [this](const QSet<QString>&) { showAgain(); });
}

void SummaryPage::ud2()
{
    b01dtE->clear();
}

// The colour is set before today's date is filled in, and the hint after.
void SummaryPage::b01dtEEnter()
{
    setFocusedColor(b01dtE, true);
    if (b01dtE->text().isEmpty())
        b01dtE->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    ctx.shell.setHint(QStringLiteral("↑↓ｷｰで日付が変わります"));
    enterDate(b01dtE);
}

void SummaryPage::b01dtEExit()
{
    setFocusedColor(b01dtE, false);
    ctx.shell.setHint(QString());
    leaveDate(b01dtE);
}

void SummaryPage::b01dtEKeyDown(QKeyCombination key)
{
    dateKey(b01dtE, key, [this] { ctx.shell.focusTabs(); });
}

// A summary as of a text that is no date would compare it with the rows'
// dates as text and pick rows no date would. An empty date is kept: it sums
// the rows without a date.
void SummaryPage::b02skBClick()
{
    if (b01dtE->text().isEmpty() || takeDate(b01dtE))
        uq2(Operation::Build);
}

void SummaryPage::uq2(int kind)
{
    if (Operation(kind) == Operation::Build)
        build();
}

// The whole build is one transaction: a build that fails part-way leaves the
// previous summary as it was, and the grid shows it.
void SummaryPage::build()
{
    const QString asOf = b01dtE->text();
    ctx.dm.qzs.close();
    QString stopped;
    QString failed;
    int reached = 0;
    try {
        listAccounts();
        const auto progress = ctx.dialogs.progress(QStringLiteral("残高表を集計しています"));
        ctx.dm.backups.copyBefore(CopyReason::SummaryBuild, *progress);
        ReachedAccount accounts(*progress, reached);
        SummaryBuild::write(ctx.dm.csq, ctx.b, asOf, accounts);
    } catch (const WorkStopped& e) {
        stopped = e.message();
    } catch (const MavoError& e) {
        failed = e.message() + QStringLiteral("。残高表は前回の集計のままです");
    }
    // Built, stopped or failed, the grid and the ledger's header follow what
    // LKSZ and the account list hold now, before any box is shown. The list
    // stays on the account the build reached, the one the ledger takes when
    // its header names none.
    if (reached > 0)
        ctx.dm.qkl.moveTo(reached - 1);
    showSummary();
    ledger_.retakeAccount();
    if (!stopped.isEmpty())
        ctx.dialogs.information(stopped);
    else if (!failed.isEmpty())
        ctx.dialogs.error(failed);
}

// The account list shared with the ledger and account list pages runs by SD,
// then KID, from the build on, the order the summary is written in.
void SummaryPage::listAccounts()
{
    Cursor& qkl = ctx.dm.qkl;
    qkl.setStatement(ctx.b.select(QStringLiteral("AKZLST"), SummaryBuild::accountOrder()));
    qkl.open();
}

// The grid shows LKSZ in the order the build wrote it.
void SummaryPage::showAgain()
{
    if (ctx.dm.qzs.isOpen())
        showSummary();
}

void SummaryPage::showSummary()
{
    ctx.dm.qzs.setStatement(ctx.b.select(QStringLiteral("LKSZ")));
    ctx.dm.qzs.open();
}
