/*
 * Ties the cash entry form and its grid to the AKZGIO rows behind the cursor qgg. The constructor
 * builds the widgets, describes them to EntryPage, then connects focus, keys, clicks, table
 * changes and description completion. The handlers mostly pass straight on to shared entry
 * operations such as registerEntry, previewLeaving and gridKey. ud5 holds the page's own sequence:
 * the showStored, showRecalculated and leaveGrid overrides all go through its Reset, which reloads
 * the rows and clears the entry.
 */
#include "CashBookPage.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Builder.h"
#include "Controls.h"
#include "DataModule.h"
#include "DataGrid.h"
#include "DescriptionCompletion.h"
#include "EntryFields.h"
#include "TableWatch.h"

using namespace Controls;

// buildControls has to come first: the later steps pass on the widget pointers it sets, and those
// are uninitialised until then.
CashBookPage::CashBookPage(PageContext& ctx, QWidget* parent) : EntryPage(QStringLiteral("ts5"), ctx, parent)
{
    buildControls();
    describePage();
    watchControls();
    watchTables();
    completeDescriptions();
}

namespace {

// One row per field, read for the grid columns, the edits and the entry columns alike. The row
// order matters: buildControls picks the edits by index and describePage lists them in the same
// order, so a row moved or inserted here must be followed in both places.
const EntryFields entryFields{{
    {QStringLiteral("DT"), QStringLiteral("日付"), QStringLiteral("Label19"), 40, QStringLiteral("d12dtE"), 8, 130,
     Align::Left, InputMethod::Unchanged},
    {QStringLiteral("SG"), QStringLiteral("出金額"), QStringLiteral("Label20"), 160, QStringLiteral("d13sgE"), 140,
     108, Align::Right, InputMethod::Off},
    {QStringLiteral("NG"), QStringLiteral("入金額"), QStringLiteral("Label21"), 272, QStringLiteral("d14ngE"), 250,
     108, Align::Right, InputMethod::Off},
    {QStringLiteral("ZG"), QStringLiteral("残高"), QStringLiteral("Label22"), 400, QStringLiteral("d15zgE"), 360, 128,
     Align::Right, InputMethod::Off},
    {QStringLiteral("TYO"), QStringLiteral("摘要"), QStringLiteral("Label23"), 544, QStringLiteral("d16tyE"), 490, 240,
     Align::Left, InputMethod::Katakana},
}, 48, 80};

}

void CashBookPage::buildControls()
{
    QFrame* a51P = panel(this, QStringLiteral("a51P"), 80);
    label(a51P, QStringLiteral("Label17"), QStringLiteral("表中で[F1]摘要ｺﾋﾟｰ [F3]行修正"), 400, 16);
    label(a51P, QStringLiteral("Label18"), QStringLiteral("[F5]新規入力 [ESC]表を抜ける"), 400, 48);
    d01czgB = button(a51P, QStringLiteral("d01czgB"), QStringLiteral("残高再計算"), 752, 48, 130, 25);

    dg4 = new DataGrid(QStringLiteral("dg4"), ctx.dialogs, ctx.dm.qgg,
                       entryFields.gridColumns({QStringLiteral("CNT")}), this);

    QFrame* a52P = panel(this, QStringLiteral("a52P"), 120);
    d10modL = modeLabel(a52P, QStringLiteral("d10modL"), 8, 8, 30);
    d11cntL = label(a52P, QStringLiteral("d11cntL"), QStringLiteral("d11cntL"), 104, 8, 17);
    // The edits come back in the order of entryFields: 0 is DT, 1 SG, 2 NG, 3 ZG and 4 TYO.
    const QList<QLineEdit*> edits = entryFields.build(a52P);
    d12dtE = edits[0];
    d13sgE = edits[1];
    d14ngE = edits[2];
    d15zgE = edits[3];
    d16tyE = edits[4];
    limitDate(d12dtE);
    d17rgB = button(a52P, QStringLiteral("d17rgB"), QStringLiteral("登録(&R)"), 760, 83, 100, 25);

    stack(a51P, dg4, a52P);
    // The grid comes last in the tab order although it stands between the two panels.
    tabOrder_ = {d01czgB, d12dtE, d13sgE, d14ngE, d15zgE, d16tyE, d17rgB, dg4};
}

void CashBookPage::describePage()
{
    EntryDescription page;
    page.table = QStringLiteral("AKZGIO");
    page.cursor = &ctx.dm.qgg;
    page.grid = dg4;
    page.mode = d10modL;
    // CNT is put in front by hand because it is shown in a label and has no edit, so entryFields
    // has no row for it.
    page.columns = QList<EntryColumn>{{QStringLiteral("CNT"), d11cntL, QStringLiteral("CNT")}}
                   + entryFields.entryColumns({d12dtE, d13sgE, d14ngE, d15zgE, d16tyE});
    page.paidOutField = QStringLiteral("SG");
    page.receivedField = QStringLiteral("NG");
    page.noAmounts = QStringLiteral("出金額、入金額に入力がありません");
    page.recalculationQuestion = QStringLiteral("現金残高を再計算しますか?");
    page.scope = [] { return QString(); };
    // The text goes between the quotes as it comes, so it must arrive already escaped. Searching
    // for 電気 gives " where TYO like '%電気%' order by CNT ".
    page.searchTail = [](const QString& escaped) {
        return QStringLiteral(" where TYO like '%") + escaped + QStringLiteral("%' order by CNT ");
    };
    describe(std::move(page));
}

void CashBookPage::watchControls()
{
    watchField(d12dtE, QStringLiteral("↑↓で日付が変わります"), [this] { d12dtEEnter(); }, [this] { leaveDate(d12dtE); },
               [this](QKeyCombination key) { d12dtEKeyDown(key); });
    watchField(d13sgE, {}, {}, [this] { d13sgEExit(); }, [this](QKeyCombination key) { forwardBack(key); });
    watchField(d14ngE, {}, {}, [this] { d14ngEExit(); }, [this](QKeyCombination key) { forwardBack(key); });
    // Unlike the two amounts, the balance field has no leave handler, so leaving it starts no
    // preview.
    watchField(d15zgE, {}, {}, {}, [this](QKeyCombination key) { forwardBack(key); });
    watchField(d16tyE, QStringLiteral("F1ｷｰで表中の摘要欄を検索します"), {}, {},
               [this](QKeyCombination key) { d16tyEKeyDown(key); });
    watchGrid(dg4, gridHint, [this](QKeyCombination key) { dg4KeyDown(key); });
    onClick(d01czgB, [this] { d01czgBClick(); });
    onClick(d17rgB, [this] { d17rgBClick(); });
}

// Rows another page wrote (an import, a copy put back) are read again as the
// page is next shown.
void CashBookPage::watchTables()
{
    new TableWatch(*this, ctx.dm, ctx.dialogs, {{QStringLiteral("AKZGIO"), &ctx.dm.qgg}},
                   [this](const QSet<QString>&) { reloadRows(); });
}

void CashBookPage::completeDescriptions()
{
    // The completion gets the description edit together with both amount edits; its last callback
    // runs the balance preview, the same one uc5Zg offers to other callers.
    new DescriptionCompletion(ctx, {QStringLiteral("AKZGIO"), {}, QStringLiteral("SG"), QStringLiteral("NG")},
                              {d16tyE, d13sgE, d14ngE}, [] { return QString(); }, [this] { uc5Zg(); });
}

void CashBookPage::d01czgBClick()
{
    uq4(EntryOperation::Recalculate);
}

void CashBookPage::d12dtEEnter()
{
    fillDate();
    enterDate(d12dtE);
}

void CashBookPage::d12dtEKeyDown(QKeyCombination key)
{
    // The callback is this page's way out of the date field: focus goes to the page tabs.
    dateKey(d12dtE, key, [this] { ctx.shell.focusTabs(); });
}

void CashBookPage::d13sgEExit()
{
    previewLeaving(d13sgE);
}

void CashBookPage::d14ngEExit()
{
    previewLeaving(d14ngE);
}

void CashBookPage::d16tyEKeyDown(QKeyCombination key)
{
    descriptionKey(key);
}

void CashBookPage::d17rgBClick()
{
    registerEntry();
}

void CashBookPage::dg4KeyDown(QKeyCombination key)
{
    gridKey(key);
}

bool CashBookPage::uq4(int kind)
{
    return operate(kind);
}

// A number that matches no View falls through the switch and does nothing.
void CashBookPage::ud5(int kind)
{
    switch (View(kind)) {
    case View::Reset:
        // The rows' tail is put into the builder before the load is run, and the entry is cleared
        // once the rows have been loaded.
        ctx.b.swh = rowsTail();
        uq4(EntryOperation::Load);
        clearEntry();
        break;
    case View::TakeRow: takeRow(); break;
    }
}

void CashBookPage::uc5Zg()
{
    preview();
}

void CashBookPage::showStored()
{
    ud5(View::Reset);
}

void CashBookPage::showRecalculated()
{
    ud5(View::Reset);
}

// The date field is focused last: its enter handler calls fillDate, and focusing it before the
// reset would have the entry cleared after that.
void CashBookPage::leaveGrid()
{
    ud5(View::Reset);
    d12dtE->setFocus();
}
