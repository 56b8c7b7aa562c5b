#include "LedgerPage.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Builder.h"
#include "Controls.h"
#include "Data.h"
#include "DataGrid.h"
#include "Error.h"
#include "Numbers.h"

using namespace Controls;

LedgerPage::LedgerPage(PageContext& ctx, QWidget* parent) : Page(QStringLiteral("ts1"), ctx, parent)
{
    buildControls();
    watchControls();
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

    dg1 = new DataGrid(QStringLiteral("dg1"), ctx.dialogs, ctx.dm.qkm,
                       {{QStringLiteral("DT"), QStringLiteral("日付")},
                        {QStringLiteral("KB"), QStringLiteral("区分")},
                        {QStringLiteral("HG"), QStringLiteral("払額")},
                        {QStringLiteral("UG"), QStringLiteral("受額")},
                        {QStringLiteral("ZG"), QStringLiteral("残高")},
                        {QStringLiteral("TYO"), QStringLiteral("摘要")},
                        {QStringLiteral("CNT"), QString()},
                        {QStringLiteral("KID"), QString()}},
                       this);

    QFrame* a12P = panel(this, QStringLiteral("a12P"), 120);
    a11modL = modeLabel(a12P, QStringLiteral("a11modL"), 8, 8, 27);
    a12cntL = label(a12P, QStringLiteral("a12cntL"), QStringLiteral("a12cntL"), 88, 8, 17);
    label(a12P, QStringLiteral("Label4"), QStringLiteral("日付"), 40, 40);
    label(a12P, QStringLiteral("Label5"), QStringLiteral("区分"), 136, 40);
    label(a12P, QStringLiteral("Label6"), QStringLiteral("払額"), 248, 40);
    label(a12P, QStringLiteral("Label7"), QStringLiteral("受額"), 376, 40);
    label(a12P, QStringLiteral("Label8"), QStringLiteral("残高"), 504, 40);
    label(a12P, QStringLiteral("Label9"), QStringLiteral("摘要"), 624, 40);
    a13dtE = edit(a12P, QStringLiteral("a13dtE"), 8, 72, 128, Align::Left, InputMethod::Off);
    a14kbE = edit(a12P, QStringLiteral("a14kbE"), 138, 72, 50, Align::Right, InputMethod::Off);
    a15hgE = edit(a12P, QStringLiteral("a15hgE"), 190, 72, 128, Align::Right, InputMethod::Off);
    a16ugE = edit(a12P, QStringLiteral("a16ugE"), 328, 72, 128, Align::Right, InputMethod::Off);
    a17zgE = edit(a12P, QStringLiteral("a17zgE"), 458, 72, 128, Align::Right, InputMethod::Off);
    a18tyoE = edit(a12P, QStringLiteral("a18tyoE"), 588, 72, 160, Align::Left, InputMethod::Katakana);
    a19rgB = button(a12P, QStringLiteral("a19rgB"), QStringLiteral("登録(&R)"), 768, 75, 100, 25);

    stack(a11P, dg1, a12P);
    tabOrder_ = {a01idE, a04rcB, a13dtE, a14kbE, a15hgE, a16ugE, a17zgE, a18tyoE, a19rgB, dg1};
}

void LedgerPage::watchControls()
{
    watchField(a01idE, QStringLiteral("↑↓ｷｰで口座が変わります"), {}, {}, [this](int key, Qt::KeyboardModifiers) {
        if (key == Keys::Esc)
            ctx.shell.focusTabs();
    });
    watchField(
        a13dtE, QStringLiteral("↑↓ｷｰで日付が変わります"),
        [this] {
            if (a13dtE->text().isEmpty())
                a13dtE->setText(ctx.dm.qkm.field(QStringLiteral("DT")).asString());
        },
        {}, [this](int key, Qt::KeyboardModifiers shift) { stepDate(a13dtE, key, shift); });
    for (QLineEdit* field : {a14kbE, a15hgE, a16ugE, a17zgE})
        watchField(field, {});
    watchField(a18tyoE, QStringLiteral("F1ｷｰで表中に入りF1ｷｰで摘要欄をｺﾋﾟｰして戻ります"));
    watchGrid(dg1, QStringLiteral("F1ｷｰ:摘要欄ｺﾋﾟｰ F3ｷｰ:行修正 F5ｷｰ:新規入力"), {});
}

void LedgerPage::uq1(int kind)
{
    ctx.b.stnm = QStringLiteral("AKZDTY");
    if (kind != 1)
        return;
    Cursor& qkm = ctx.dm.qkm;
    qkm.close();
    ctx.b.ucSql(1);
    qkm.setSql(ctx.b.sqw);
    qkm.open();
    applyDisplayWidths(qkm);
    qkm.last();
}

void LedgerPage::uq3()
{
    Cursor& qkl = ctx.dm.qkl;
    qkl.close();
    ctx.b.stnm = QStringLiteral("AKZLST");
    ctx.b.ucSql(1);
    qkl.setSql(ctx.b.sqw);
    qkl.open();
}

void LedgerPage::ud1(int kind)
{
    if (kind == 1) {
        const Cursor& qkl = ctx.dm.qkl;
        if (!qkl.isOpen()) {
            a01idE->clear();
            a02nmL->clear();
            a03knL->clear();
            return;
        }
        a01idE->setText(qkl.field(QStringLiteral("KID")).asString());
        a02nmL->setText(qkl.field(QStringLiteral("KNAM")).asString());
        a02nmL->adjustSize();
        a03knL->setText(qkl.field(QStringLiteral("KZNO")).asString());
        a03knL->adjustSize();
        // An empty account list has no rows to show; it must not stop the
        // start-up of the other pages.
        if (a01idE->text().isEmpty()) {
            ctx.dm.qkm.close();
            return;
        }
        // The account id stands unquoted in the tail: only a decimal id may
        // reach the statement.
        if (!Numbers::isDecimal(a01idE->text()))
            throw MavoError::notInteger(a01idE->text());
        ctx.b.swh = QStringLiteral(" where KID = ") + a01idE->text() + QStringLiteral(" order by CNT ");
        uq1(1);
    } else if (kind == 2) {
        a11modL->setText(QStringLiteral("新規"));
        a11modL->adjustSize();
        a12cntL->clear();
        for (QLineEdit* field : {a13dtE, a14kbE, a15hgE, a16ugE, a17zgE, a18tyoE})
            field->clear();
    }
}

void LedgerPage::ud3()
{
    ctx.b.swh = QStringLiteral(" order by KID ");
    uq3();
    ud1(1);
    ud1(2);
}
