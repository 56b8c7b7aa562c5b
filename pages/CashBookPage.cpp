#include "CashBookPage.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Builder.h"
#include "Controls.h"
#include "Data.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "Errors.h"
#include "Numbers.h"
#include "SqlText.h"

using namespace Controls;

namespace {
const QString newMode = QStringLiteral("新規");
const QString modifyMode = QStringLiteral("修正");
}

CashBookPage::CashBookPage(PageContext& ctx, QWidget* parent) : Page(QStringLiteral("ts5"), ctx, parent)
{
    buildControls();
    watchControls();
}

void CashBookPage::buildControls()
{
    QFrame* a51P = panel(this, QStringLiteral("a51P"), 80);
    label(a51P, QStringLiteral("Label17"), QStringLiteral("表中で[F1]摘要ｺﾋﾟｰ [F3]行修正"), 400, 16);
    label(a51P, QStringLiteral("Label18"), QStringLiteral("[F5]新規入力 [ESC]表を抜ける"), 400, 48);
    d01czgB = button(a51P, QStringLiteral("d01czgB"), QStringLiteral("残高再計算"), 752, 48, 130, 25);

    dg4 = new DataGrid(QStringLiteral("dg4"), ctx.dialogs, ctx.dm.qgg,
                       {{QStringLiteral("DT"), QStringLiteral("日付")},
                        {QStringLiteral("SG"), QStringLiteral("出金額")},
                        {QStringLiteral("NG"), QStringLiteral("入金額")},
                        {QStringLiteral("ZG"), QStringLiteral("残高")},
                        {QStringLiteral("TYO"), QStringLiteral("摘要")},
                        {QStringLiteral("CNT"), QString()}},
                       this);

    QFrame* a52P = panel(this, QStringLiteral("a52P"), 120);
    d10modL = modeLabel(a52P, QStringLiteral("d10modL"), 8, 8, 30);
    d11cntL = label(a52P, QStringLiteral("d11cntL"), QStringLiteral("d11cntL"), 104, 8, 17);
    label(a52P, QStringLiteral("Label19"), QStringLiteral("日付"), 40, 48);
    label(a52P, QStringLiteral("Label20"), QStringLiteral("出金額"), 160, 48);
    label(a52P, QStringLiteral("Label21"), QStringLiteral("入金額"), 272, 48);
    label(a52P, QStringLiteral("Label22"), QStringLiteral("残高"), 400, 48);
    label(a52P, QStringLiteral("Label23"), QStringLiteral("摘要"), 544, 48);
    d12dtE = edit(a52P, QStringLiteral("d12dtE"), 8, 80, 130, Align::Left, InputMethod::Unchanged);
    d13sgE = edit(a52P, QStringLiteral("d13sgE"), 140, 80, 108, Align::Right, InputMethod::Off);
    d14ngE = edit(a52P, QStringLiteral("d14ngE"), 250, 80, 108, Align::Right, InputMethod::Off);
    d15zgE = edit(a52P, QStringLiteral("d15zgE"), 360, 80, 128, Align::Right, InputMethod::Off);
    d16tyE = edit(a52P, QStringLiteral("d16tyE"), 490, 80, 240, Align::Left, InputMethod::Katakana);
    d17rgB = button(a52P, QStringLiteral("d17rgB"), QStringLiteral("登録(&R)"), 760, 83, 100, 25);

    stack(a51P, dg4, a52P);
    tabOrder_ = {d01czgB, d12dtE, d13sgE, d14ngE, d15zgE, d16tyE, d17rgB, dg4};
}

void CashBookPage::watchControls()
{
    const auto forwardBack = [this](int key, Qt::KeyboardModifiers) {
        if (key == Keys::Esc)
            ctx.shell.previousControl();
        else if (key == Keys::Enter)
            ctx.shell.nextControl();
    };
    watchField(
        d12dtE, QStringLiteral("↑↓で日付が変わります"),
        [this] {
            if (d12dtE->text().isEmpty())
                d12dtE->setText(ctx.dm.qgg.field(QStringLiteral("DT")).asString());
        },
        {}, [this](int key, Qt::KeyboardModifiers shift) { d12dtEKeyDown(key, shift); });
    watchField(d13sgE, {}, {}, [this] { uc5Zg(); }, forwardBack);
    watchField(d14ngE, {}, {}, [this] { uc5Zg(); }, forwardBack);
    watchField(d15zgE, {}, {}, {}, forwardBack);
    watchField(d16tyE, QStringLiteral("F1ｷｰで表中の摘要欄を検索します"), {}, {},
               [this, forwardBack](int key, Qt::KeyboardModifiers shift) {
                   if (key == Keys::F1)
                       searchDescription();
                   else
                       forwardBack(key, shift);
               });
    watchGrid(dg4, QStringLiteral("F1ｷｰ:摘要欄ｺﾋﾟｰ F3ｷｰ:行修正 F5ｷｰ:新規入力"),
              [this](int key, Qt::KeyboardModifiers) { dg4KeyDown(key); });
    connect(d01czgB, &QPushButton::clicked, this, [this] { guarded(ctx.dialogs, [this] { uq4(7); }); });
    connect(d17rgB, &QPushButton::clicked, this, [this] { guarded(ctx.dialogs, [this] { d17rgBClick(); }); });
}

void CashBookPage::d12dtEKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key == Keys::Esc)
        ctx.shell.focusTabs();
    else if (key == Keys::Enter)
        ctx.shell.nextControl();
    else
        stepDate(d12dtE, key, shift);
}

void CashBookPage::dg4KeyDown(int key)
{
    switch (key) {
    case Keys::Esc:
        ud5(1);
        d12dtE->setFocus();
        break;
    case Keys::F1:
        d16tyE->setText(ctx.dm.qgg.field(QStringLiteral("TYO")).asString());
        d16tyE->setFocus();
        break;
    case Keys::F3:
        ud5(2);
        break;
    case Keys::F5:
        d12dtE->setFocus();
        break;
    default:
        break;
    }
}

bool CashBookPage::uq4(int kind)
{
    Builder& b = ctx.b;
    b.stnm = QStringLiteral("AKZGIO");
    switch (kind) {
    case 1:
        ctx.dm.qgg.close();
        b.ucSql(1);
        ctx.dm.qgg.setSql(b.sqw);
        ctx.dm.qgg.open();
        applyDisplayWidths(ctx.dm.qgg);
        ctx.dm.qgg.last();
        return true;
    case 2: {
        const QString count = d11cntL->text();
        uq4(4);
        uq4(5);
        b.swh.clear();
        b.ucSql(2);
        if (!uq4(6)) {
            d11cntL->setText(count);
            return false;
        }
        ud5(1);
        return true;
    }
    case 3:
        uq4(5);
        b.swh = QStringLiteral(" where CNT = ") + b.sa[11];
        b.ucSql(3);
        if (!uq4(6))
            return false;
        ud5(1);
        return true;
    case 4: {
        Cursor& qw = ctx.dm.qw;
        qw.close();
        qw.setSql(QStringLiteral(" select Max(CNT) as CNT from AKZGIO "));
        qw.open();
        const Field max = qw.field(QStringLiteral("CNT"));
        d11cntL->setText(max.asString().isEmpty() ? QStringLiteral("1")
                                                   : QString::number(Numbers::checked(qint64(max.asInteger()) + 1)));
        qw.close();
        return true;
    }
    case 5:
        b.sa[11] = d11cntL->text();
        b.sa[12] = d12dtE->text();
        b.sa[13] = d13sgE->text();
        b.sa[14] = d14ngE->text();
        b.sa[15] = d15zgE->text();
        b.sa[16] = d16tyE->text();
        return true;
    case 6:
        if (b.uexSql())
            return true;
        ctx.dialogs.information(QStringLiteral("登録できませんでした: %1").arg(b.lastError()));
        return false;
    case 7:
        recalculate();
        return true;
    default:
        return false;
    }
}

void CashBookPage::ud5(int kind)
{
    if (kind == 1) {
        ctx.b.swh = QStringLiteral(" order by CNT ");
        uq4(1);
        d10modL->setText(newMode);
        d10modL->adjustSize();
        for (QLineEdit* field : {d12dtE, d13sgE, d14ngE, d15zgE, d16tyE})
            field->clear();
        d11cntL->clear();
    } else if (kind == 2) {
        const Cursor& qgg = ctx.dm.qgg;
        d10modL->setText(modifyMode);
        d10modL->adjustSize();
        d11cntL->setText(qgg.field(QStringLiteral("CNT")).asString());
        d11cntL->adjustSize();
        d12dtE->setText(qgg.field(QStringLiteral("DT")).asString());
        d13sgE->setText(qgg.field(QStringLiteral("SG")).asString());
        d14ngE->setText(qgg.field(QStringLiteral("NG")).asString());
        d15zgE->setText(qgg.field(QStringLiteral("ZG")).asString());
        d16tyE->setText(qgg.field(QStringLiteral("TYO")).asString());
        d12dtE->setFocus();
    }
}

void CashBookPage::uc5Zg()
{
    Cursor& qgg = ctx.dm.qgg;
    int previous = 0;
    if (d10modL->text() == newMode) {
        qgg.last();
        previous = qgg.field(QStringLiteral("ZG")).asInteger();
    } else if (d10modL->text() == modifyMode) {
        const int count = Numbers::toInt(d11cntL->text());
        qgg.locate(QStringLiteral("CNT"), QString::number(count));
        qgg.prior();
        previous = qgg.bof() ? 0 : qgg.field(QStringLiteral("ZG")).asInteger();
    }
    const int withdrawal = d13sgE->text().isEmpty() ? 0 : Numbers::toInt(d13sgE->text());
    const int deposit = d14ngE->text().isEmpty() ? 0 : Numbers::toInt(d14ngE->text());
    d15zgE->setText(QString::number(Numbers::checked(qint64(previous) - withdrawal + deposit)));
}

// Amounts go unquoted into the statement: anything but a whole number would
// make it fail, and the typed entry would be lost with it.
bool CashBookPage::amountsAreNumbers()
{
    const struct {
        QLineEdit* field;
        const char16_t* caption;
    } amounts[] = {{d13sgE, u"出金額"}, {d14ngE, u"入金額"}, {d15zgE, u"残高"}};
    for (const auto& amount : amounts) {
        const QString text = amount.field->text();
        if (text.isEmpty())
            continue;
        if (!Numbers::isInt(text)) {
            const QString problem = Numbers::isDecimal(text) ? QStringLiteral("%1 '%2' は範囲外です(整数のオーバーフロー)")
                                                              : QStringLiteral("%1 '%2' は整数ではありません");
            ctx.dialogs.information(problem.arg(QString::fromUtf16(amount.caption), text));
            amount.field->setFocus();
            return false;
        }
    }
    return true;
}

void CashBookPage::d17rgBClick()
{
    Builder& b = ctx.b;
    b.sa[1] = d13sgE->text();
    b.sa[2] = d14ngE->text();
    if (b.sa[1].isEmpty() && b.sa[2].isEmpty()) {
        ctx.dialogs.information(QStringLiteral("出金額、入金額に入力がありません"));
        d12dtE->setFocus();
        return;
    }
    if (!amountsAreNumbers())
        return;
    const bool stored = d10modL->text() == newMode ? uq4(2) : d10modL->text() == modifyMode ? uq4(3) : true;
    if (stored)
        ud5(1);
    d12dtE->setFocus();
}

void CashBookPage::searchDescription()
{
    ctx.b.sa[1] = d16tyE->text();
    if (!ctx.b.sa[1].isEmpty()) {
        ctx.b.swh = QStringLiteral(" where TYO like '%") + sqlEscaped(ctx.b.sa[1]) + QStringLiteral("%' order by CNT ");
        uq4(1);
    }
    dg4->setFocus();
    dg4->selectField(QStringLiteral("TYO"));
}

void CashBookPage::recalculate()
{
    // Only a clear "はい" goes on: the recalculation overwrites balances that
    // may have been typed by hand.
    if (ctx.dialogs.question(QStringLiteral("現金残高を再計算しますか?")) != Dialogs::Answer::Yes)
        return;
    Builder& b = ctx.b;
    Cursor& qgg = ctx.dm.qgg;
    b.swh = QStringLiteral(" order by CNT ");
    uq4(1);
    int balance = 0;
    for (qgg.first(); !qgg.eof(); qgg.next()) {
        const QString count = qgg.field(QStringLiteral("CNT")).asString();
        balance = Numbers::checked(qint64(balance) - qgg.field(QStringLiteral("SG")).asInteger()
                                   + qgg.field(QStringLiteral("NG")).asInteger());
        b.sqw = Numbers::isDecimal(count) ? QStringLiteral("update AKZGIO set ZG = %1 where CNT = %2").arg(balance).arg(count)
                                          : QString();
        b.uexSql();
    }
    ud5(1);
    ctx.dialogs.information(QStringLiteral("残高再計算を終了しました"));
    d12dtE->setFocus();
}
