#include "LedgerPage.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Builder.h"
#include "Controls.h"
#include "DataModule.h"
#include "DataGrid.h"
#include "DescriptionCompletion.h"
#include "Dialogs.h"
#include "EntryFields.h"
#include "Error.h"
#include "Keys.h"
#include "Numbers.h"
#include "TableWatch.h"

using namespace Controls;

LedgerPage::LedgerPage(PageContext& ctx, QWidget* parent) : EntryPage(QStringLiteral("ts1"), ctx, parent)
{
    buildControls();
    describePage();
    watchControls();
    watchTables();
    completeDescriptions();
}

namespace {

const EntryFields entryFields{{
    {QStringLiteral("DT"), QStringLiteral("日付"), QStringLiteral("Label4"), 40, QStringLiteral("a13dtE"), 8, 128,
     Align::Left, InputMethod::Off},
    {QStringLiteral("KB"), QStringLiteral("区分"), QStringLiteral("Label5"), 136, QStringLiteral("a14kbE"), 138, 50,
     Align::Right, InputMethod::Off},
    {QStringLiteral("HG"), QStringLiteral("払額"), QStringLiteral("Label6"), 248, QStringLiteral("a15hgE"), 190, 128,
     Align::Right, InputMethod::Off},
    {QStringLiteral("UG"), QStringLiteral("受額"), QStringLiteral("Label7"), 376, QStringLiteral("a16ugE"), 328, 128,
     Align::Right, InputMethod::Off},
    {QStringLiteral("ZG"), QStringLiteral("残高"), QStringLiteral("Label8"), 504, QStringLiteral("a17zgE"), 458, 128,
     Align::Right, InputMethod::Off},
    {QStringLiteral("TYO"), QStringLiteral("摘要"), QStringLiteral("Label9"), 624, QStringLiteral("a18tyoE"), 588, 160,
     Align::Left, InputMethod::Katakana},
}, 40, 72};

}

void LedgerPage::buildControls()
{
    QFrame* a11P = panel(this, QStringLiteral("a11P"), 80);
    label(a11P, QStringLiteral("Label1"), QStringLiteral("口座ID"), 32, 8);
    a02nmL = label(a11P, QStringLiteral("a02nmL"), QStringLiteral("a02nmL"), 128, 43);
    a03knL = label(a11P, QStringLiteral("a03knL"), QStringLiteral("a03knL"), 264, 43);
    label(a11P, QStringLiteral("Label2"), QStringLiteral("表中で[F1]摘要ｺﾋﾟｰ [F3]行修正"), 400, 16);
    label(a11P, QStringLiteral("Label3"), QStringLiteral("[F5]新規入力 [ESC]表を抜ける"), 400, 48);
    a01idE = edit(a11P, QStringLiteral("a01idE"), 40, 40, 60, Align::Right, InputMethod::Off);
    a04rcB = button(a11P, QStringLiteral("a04rcB"), QStringLiteral("残高再計算"), 760, 48, 120, 25);
    captionBy(a01idE, QStringLiteral("Label1"));

    dg1 = new DataGrid(QStringLiteral("dg1"), ctx.dialogs, ctx.dm.qkm,
                       entryFields.gridColumns({QStringLiteral("CNT"), QStringLiteral("KID")}), this);

    QFrame* a12P = panel(this, QStringLiteral("a12P"), 120);
    a11modL = modeLabel(a12P, QStringLiteral("a11modL"), 8, 8, 27);
    a12cntL = label(a12P, QStringLiteral("a12cntL"), QStringLiteral("a12cntL"), 88, 8, 17);
    const QList<QLineEdit*> edits = entryFields.build(a12P);
    a13dtE = edits[0];
    a14kbE = edits[1];
    a15hgE = edits[2];
    a16ugE = edits[3];
    a17zgE = edits[4];
    a18tyoE = edits[5];
    limitDate(a13dtE);
    a19rgB = button(a12P, QStringLiteral("a19rgB"), QStringLiteral("登録(&R)"), 768, 75, 100, 25);

    stack(a11P, dg1, a12P);
    tabOrder_ = {a01idE, a04rcB, a13dtE, a14kbE, a15hgE, a16ugE, a17zgE, a18tyoE, a19rgB, dg1};
}

void LedgerPage::describePage()
{
    EntryDescription page;
    page.table = QStringLiteral("AKZDTY");
    page.cursor = &ctx.dm.qkm;
    page.grid = dg1;
    page.mode = a11modL;
    // The account id is the page's choice of account, which taking a row for
    // modification leaves alone.
    page.columns = QList<EntryColumn>{{QStringLiteral("CNT"), a12cntL, QStringLiteral("CNT")},
                                      {QStringLiteral("KID"), a01idE, QStringLiteral("口座ID"), false}}
                   + entryFields.entryColumns({a13dtE, a14kbE, a15hgE, a16ugE, a17zgE, a18tyoE});
    page.paidOutField = QStringLiteral("HG");
    page.receivedField = QStringLiteral("UG");
    page.noAmounts = QStringLiteral("出金額、入金額とも入力がありません");
    page.recalculationQuestion = QStringLiteral("現在の口座残高を再計算しますか?");
    page.previewCountsNonNumbersAsZero = true;
    page.scope = [this] { return accountCondition(); };
    // The search also leaves the condition after the account in scratch slot
    // 2, as the designed search does; nothing reads it afterwards.
    page.searchTail = [this](const QString& escaped) {
        ctx.b.sa[2] = QStringLiteral(" and TYO like '%") + escaped + QStringLiteral("%'  order by CNT ");
        return QStringLiteral(" where ") + accountCondition() + QStringLiteral("  ") + ctx.b.sa[2];
    };
    describe(std::move(page));
}

// The account id stands unquoted in every statement on the account's rows:
// only a decimal id may reach one.
QString LedgerPage::accountCondition() const
{
    const QString id = a01idE->text();
    if (id.isEmpty())
        throw MavoError(QStringLiteral("口座IDを入力してください"));
    if (!Numbers::isDecimal(id))
        throw MavoError(QStringLiteral("口座ID '%1' は整数ではありません").arg(id));
    return QStringLiteral("KID = ") + id;
}

void LedgerPage::watchControls()
{
    watchField(a01idE, QStringLiteral("↑↓ｷｰで口座が変わります"), {}, {},
               [this](QKeyCombination key) { a01idEKeyDown(key); });
    watchField(a13dtE, QStringLiteral("↑↓ｷｰで日付が変わります"), [this] { a13dtEEnter(); }, [this] { leaveDate(a13dtE); },
               [this](QKeyCombination key) { a13dtEKeyDown(key); });
    watchField(a14kbE, {}, {}, {}, [this](QKeyCombination key) { a14kbEKeyDown(key); });
    watchField(a15hgE, {}, {}, {}, [this](QKeyCombination key) { a15hgEKeyDown(key); });
    watchField(a16ugE, {}, {}, {}, [this](QKeyCombination key) { a16ugEKeyDown(key); });
    watchField(a17zgE, {}, [this] { a17zgEEnter(); }, {}, [this](QKeyCombination key) { a17zgEKeyDown(key); });
    watchField(a18tyoE, QStringLiteral("F1ｷｰで表中に入りF1ｷｰで摘要欄をｺﾋﾟｰして戻ります"), {}, {},
               [this](QKeyCombination key) { a18tyoEKeyDown(key); });
    watchGrid(dg1, gridHint, [this](QKeyCombination key) { dg1KeyDown(key); });
    onClick(a04rcB, [this] { a04rcBClick(); });
    onClick(a19rgB, [this] { a19rgBClick(); });
}

// The rows and the account list another page wrote (an import, an edit of
// the list, a copy put back) are read again as the page is next shown. A
// summary build writes LKSZ only, which this page does not show: the build
// itself reopens the list ordered by SD, KID and takes the header's account
// again, and that order stays, as designed, through the readings below.
void LedgerPage::watchTables()
{
    new TableWatch(*this, ctx.dm, ctx.dialogs,
                   {{QStringLiteral("AKZDTY"), &ctx.dm.qkm}, {QStringLiteral("AKZLST"), &ctx.dm.qkl}},
                   [this](const QSet<QString>& tables) { showAsStored(tables.contains(QStringLiteral("AKZLST"))); });
}

// The list is opened again in the order it was opened in and the header's
// account taken from it again, with its rows; the list then goes back to its
// current row, which Up and Down step from. The entry stays as it is.
void LedgerPage::showAsStored(bool listChanged)
{
    Cursor& qkl = ctx.dm.qkl;
    if (listChanged && qkl.isOpen()) {
        const QString listRow = qkl.field(QStringLiteral("KID")).asString();
        qkl.open();
        retakeAccount();
        if (!listRow.isEmpty())
            qkl.locate(QStringLiteral("KID"), listRow);
    } else if (ctx.dm.qkm.isOpen()) {
        reloadRows();
    }
}

void LedgerPage::a04rcBClick()
{
    uq1(EntryOperation::Recalculate);
}

void LedgerPage::a13dtEEnter()
{
    fillDate();
    enterDate(a13dtE);
}

void LedgerPage::a13dtEKeyDown(QKeyCombination key)
{
    dateKey(a13dtE, key, [this] { a01idE->setFocus(); });
}

// Enter skips the receipt: a payment has none.
void LedgerPage::a15hgEKeyDown(QKeyCombination key)
{
    if (key == Keys::Enter)
        a17zgE->setFocus();
    else
        forwardBack(key);
}

// Esc skips the payment: a receipt has none.
void LedgerPage::a16ugEKeyDown(QKeyCombination key)
{
    if (key == Keys::Esc)
        a14kbE->setFocus();
    else
        forwardBack(key);
}

void LedgerPage::a17zgEEnter()
{
    uc1Zg();
}

void LedgerPage::a18tyoEKeyDown(QKeyCombination key)
{
    descriptionKey(key);
}

void LedgerPage::a19rgBClick()
{
    registerEntry();
}

void LedgerPage::dg1KeyDown(QKeyCombination key)
{
    gridKey(key);
}

void LedgerPage::a01idEKeyDown(QKeyCombination key)
{
    if (key == Keys::Up || key == Keys::Down)
        stepAccount(key);
    else if (key == Keys::Esc)
        ctx.shell.focusTabs();
    else if (key == Keys::Enter)
        a13dtE->setFocus();
}

// Up and Down walk the account list, wrapping at both ends.
void LedgerPage::stepAccount(QKeyCombination key)
{
    Cursor& qkl = ctx.dm.qkl;
    if (!qkl.isOpen())
        return;
    if (key == Keys::Up) {
        qkl.prior();
        if (qkl.bof())
            qkl.last();
    } else {
        qkl.next();
        if (qkl.eof())
            qkl.first();
    }
    ud1(View::TakeAccount);
}

// 10 and below are receipts, 11 and above payments.
void LedgerPage::a14kbEKeyDown(QKeyCombination key)
{
    if (key == Keys::Esc) {
        ctx.shell.previousControl();
        return;
    }
    if (key != Keys::Enter)
        return;
    if (a14kbE->text().isEmpty()) {
        ctx.dialogs.information(QStringLiteral("区分を入力してください(10未満:入金 11以上:出金)"));
        return;
    }
    if (Numbers::toInt(a14kbE->text()) < 11) {
        a15hgE->clear();
        a16ugE->setFocus();
    } else {
        a16ugE->clear();
        ctx.shell.nextControl();
    }
}

void LedgerPage::a17zgEKeyDown(QKeyCombination key)
{
    if (key == Keys::Enter) {
        ctx.shell.nextControl();
    } else if (key == Keys::Esc) {
        if (Numbers::toInt(a14kbE->text()) < 11)
            ctx.shell.previousControl();
        else
            a15hgE->setFocus();
    }
}

bool LedgerPage::uq1(int kind)
{
    return operate(kind);
}

// The account as typed, its rows reloaded and the entry cleared.
void LedgerPage::showStored()
{
    ctx.b.swh = rowsTail();
    uq1(EntryOperation::Load);
    ud1(View::ClearEntry);
}

void LedgerPage::showRecalculated()
{
    ud1(View::TakeAccount);
}

void LedgerPage::leaveGrid()
{
    ud1(View::TakeAccount);
    a01idE->setFocus();
}

// A modification is written with the account id of the field: a row of
// another account would silently move to this one.
bool LedgerPage::mayModify()
{
    Cursor& qw = ctx.dm.qw;
    qw.close();
    qw.setSql(QStringLiteral(" select KID from AKZDTY where CNT = %1 ").arg(Numbers::toInt(a12cntL->text())));
    qw.open();
    const QString account = qw.field(QStringLiteral("KID")).asString();
    const bool same = qw.recordCount() == 0 || account == a01idE->text()
                      || (Numbers::isInt(account) && Numbers::isInt(a01idE->text())
                          && account.toInt() == a01idE->text().toInt());
    qw.close();
    if (!same) {
        ctx.dialogs.information(QStringLiteral("CNT %1 の行は口座ID %2 の行です。口座ID %3 の行としては修正できません")
                                    .arg(a12cntL->text(), account, a01idE->text()));
    }
    return same;
}

void LedgerPage::uq3()
{
    Cursor& qkl = ctx.dm.qkl;
    qkl.close();
    ctx.b.stnm = QStringLiteral("AKZLST");
    ctx.b.ucSql(SqlKind::Select);
    qkl.setSql(ctx.b.sqw);
    qkl.open();
}

void LedgerPage::ud1(int kind)
{
    switch (View(kind)) {
    case View::TakeAccount: return takeAccount();
    case View::ClearEntry: return clearEntry();
    case View::TakeRow: return takeRow();
    }
}

void LedgerPage::takeAccount()
{
    const Cursor& qkl = ctx.dm.qkl;
    for (auto [label, field] : {std::pair{a02nmL, "KNAM"}, std::pair{a03knL, "KZNO"}}) {
        label->setText(qkl.isOpen() ? qkl.field(QString::fromLatin1(field)).asString() : QString());
        label->adjustSize();
    }
    a01idE->setText(qkl.isOpen() ? qkl.field(QStringLiteral("KID")).asString() : QString());
    // An empty account list has no rows to show; it must not stop the
    // start-up of the other pages.
    if (!qkl.isOpen() || qkl.recNo() < 0) {
        ctx.dm.qkm.close();
        return;
    }
    ctx.b.swh = rowsTail();
    uq1(EntryOperation::Load);
}

void LedgerPage::ud3()
{
    ctx.b.swh = QStringLiteral(" order by KID ");
    uq3();
    ud1(View::TakeAccount);
    ud1(View::ClearEntry);
}

void LedgerPage::retakeAccount()
{
    Cursor& qkl = ctx.dm.qkl;
    if (qkl.isOpen() && !a01idE->text().isEmpty())
        qkl.locate(QStringLiteral("KID"), a01idE->text());
    ud1(View::TakeAccount);
}

// The chosen account's descriptions are offered before the other accounts'.
void LedgerPage::completeDescriptions()
{
    new DescriptionCompletion(ctx, {QStringLiteral("AKZDTY"), QStringLiteral("KID"), QStringLiteral("HG"), QStringLiteral("UG")},
                              {a18tyoE, a15hgE, a16ugE}, [this] { return a01idE->text(); }, [this] { uc1Zg(); });
}

void LedgerPage::uc1Zg()
{
    preview();
}
