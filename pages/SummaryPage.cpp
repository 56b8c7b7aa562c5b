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
#include "LatestRows.h"
#include "LedgerPage.h"
#include "Numbers.h"
#include "TableWatch.h"

using namespace Controls;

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
        [this](int key, Qt::KeyboardModifiers shift) { b01dtEKeyDown(key, shift); });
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

void SummaryPage::b01dtEKeyDown(int key, Qt::KeyboardModifiers shift)
{
    dateKey(b01dtE, key, shift, [this] { ctx.shell.focusTabs(); });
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
    switch (Operation(kind)) {
    case Operation::Build: return build();
    case Operation::Execute: return ctx.dm.csq.exec(ctx.b.sqw);
    case Operation::FillSlots: return fillSlots();
    }
}

// The whole build is one transaction: a build that fails part-way leaves the
// previous summary as it was, and the grid shows it.
void SummaryPage::build()
{
    Builder& b = ctx.b;
    const QString asOf = b01dtE->text();
    ctx.dm.qzs.close();
    QString stopped;
    QString failed;
    try {
        ledger_.uq3(AccountOrder::ByGroup);
        const auto progress = ctx.dialogs.progress(QStringLiteral("残高表を集計しています"));
        ctx.dm.backups.copyBefore(CopyReason::SummaryBuild, *progress);
        Transaction transaction(ctx.dm.csq);
        b.sqw = QStringLiteral(" delete from LKSZ ");
        uq2(Operation::Execute);
        writeRows(asOf, *progress);
        transaction.commit();
    } catch (const WorkStopped& e) {
        stopped = e.message();
    } catch (const MavoError& e) {
        failed = e.message() + QStringLiteral("。残高表は前回の集計のままです");
    }
    // Built, stopped or failed, the grid and the ledger's header follow what
    // LKSZ and the account list hold now, before any box is shown.
    showSummary();
    ledger_.retakeAccount();
    if (!stopped.isEmpty())
        ctx.dialogs.information(stopped);
    else if (!failed.isEmpty())
        ctx.dialogs.error(failed);
}

void SummaryPage::writeRows(const QString& asOf, Progress& progress)
{
    Cursor& qkl = ctx.dm.qkl;
    if (qkl.recordCount() == 0)
        throw MavoError(QStringLiteral("口座リストに口座がありません"));
    latest_ = LatestRows::read(ctx.dm.csq, asOf);
    asOf_ = asOf;
    QString group = qkl.field(QStringLiteral("SD")).asString();
    for (qkl.first(); !qkl.eof(); qkl.next()) {
        if (!progress.advance(qkl.recNo() + 1, qkl.recordCount()))
            throw WorkStopped(QStringLiteral("残高表の集計を中止しました。残高表は前回の集計のままです"));
        const QString sd = checkedAccountField(QStringLiteral("SD"));
        const QString kid = checkedAccountField(QStringLiteral("KID"));
        if (sd != group) {
            writeSubtotal(group);
            group = sd;
        }
        const auto found = latest_.constFind(kid);
        if (found == latest_.constEnd())
            continue;
        chosen_ = &found.value();
        writeRow(QStringLiteral("1"));
    }
    writeSubtotal(group);
    openSum(QStringLiteral(" select sum(ZG) as ZG from LKSZ where  KID > 0 and KID < 99 "));
    writeRow(QStringLiteral("3"));
}

// SD and KID stand unquoted in the summary's statements: only a decimal
// number may reach one.
QString SummaryPage::checkedAccountField(const QString& name) const
{
    const Cursor& qkl = ctx.dm.qkl;
    const QString value = qkl.field(name).asString();
    if (!Numbers::isDecimal(value)) {
        throw MavoError(QStringLiteral("口座 %1 (KID '%2') の %3 '%4' は整数ではありません")
                            .arg(qkl.field(QStringLiteral("KNAM")).asString(),
                                 qkl.field(QStringLiteral("KID")).asString(), name, value));
    }
    return value;
}

void SummaryPage::writeSubtotal(const QString& group)
{
    group_ = group;
    openSum(QStringLiteral(" select sum(ZG) as ZG from LKSZ where SD = ") + group);
    writeRow(QStringLiteral("2"));
}

void SummaryPage::openSum(const QString& sql)
{
    Cursor& qw = ctx.dm.qw;
    qw.close();
    qw.setSql(sql);
    qw.open();
}

// Slot 1 names the row's kind: "1" an account, "2" a group's subtotal, "3"
// the grand total.
void SummaryPage::writeRow(const QString& kind)
{
    Builder& b = ctx.b;
    b.sa.clear();
    b.sa[1] = kind;
    uq2(Operation::FillSlots);
    const QString name = b.sa[13];
    const QString kid = b.sa[12];
    b.stnm = QStringLiteral("LKSZ");
    b.swh.clear();
    b.ucSql(SqlKind::Insert);
    if (b.sqw.isEmpty())
        throw MavoError(QStringLiteral("%1 (KID '%2') の行に残高表の列に合わない値があります").arg(name, kid));
    uq2(Operation::Execute);
}

void SummaryPage::fillSlots()
{
    Builder& b = ctx.b;
    const Cursor& qkl = ctx.dm.qkl;
    const QString kind = b.sa[1];
    if (kind == u"1") {
        b.sa[11] = qkl.field(QStringLiteral("SD")).asString();
        b.sa[12] = qkl.field(QStringLiteral("KID")).asString();
        b.sa[13] = qkl.field(QStringLiteral("KNAM")).asString();
        b.sa[14] = Field(chosen_->dt).asString();
        b.sa[15] = Field(chosen_->zg).asString();
        b.sa[16] = Field(chosen_->tyo).asString();
    } else {
        b.sa[11] = group_;
        b.sa[12] = QStringLiteral("99");
        b.sa[13] = kind == u"2" ? QStringLiteral("SD計") : QStringLiteral("合計");
        b.sa[15] = ctx.dm.qw.field(QStringLiteral("ZG")).asString();
    }
    b.sa[17] = asOf_;
}

// The grid shows LKSZ in the order the build wrote it.
void SummaryPage::showAgain()
{
    if (ctx.dm.qzs.isOpen())
        showSummary();
}

void SummaryPage::showSummary()
{
    Builder& b = ctx.b;
    b.stnm = QStringLiteral("LKSZ");
    b.swh.clear();
    b.ucSql(SqlKind::Select);
    ctx.dm.qzs.setSql(b.sqw);
    ctx.dm.qzs.open();
}
