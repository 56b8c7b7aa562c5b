#include "SummaryPage.h"

#include <QDate>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "Controls.h"
#include "Data.h"
#include "DataGrid.h"

using namespace Controls;

SummaryPage::SummaryPage(PageContext& ctx, QWidget* parent) : Page(QStringLiteral("ts2"), ctx, parent)
{
    QFrame* a21P = panel(this, QStringLiteral("a21P"), 60);
    label(a21P, QStringLiteral("Label10"), QStringLiteral("残高集計日"), 24, 16);
    b01dtE = edit(a21P, QStringLiteral("b01dtE"), 168, 15, 128, Align::Left, InputMethod::Unchanged);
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

    // The colour is set before today's date is filled in, and the hint after.
    events->watch(
        b01dtE,
        [this] {
            setFocusedColor(b01dtE, true);
            if (b01dtE->text().isEmpty())
                b01dtE->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
            this->ctx.shell.setHint(QStringLiteral("↑↓ｷｰで日付が変わります"));
        },
        [this] {
            setFocusedColor(b01dtE, false);
            this->ctx.shell.setHint(QString());
        },
        [this](int key, Qt::KeyboardModifiers shift) {
            if (key == Keys::Esc)
                this->ctx.shell.focusTabs();
            else if (key == Keys::Enter)
                this->ctx.shell.nextControl();
            else
                stepDate(b01dtE, key, shift);
        });
}

void SummaryPage::ud2()
{
    b01dtE->clear();
}
