#include "AccountListPage.h"

#include <QFrame>

#include "Controls.h"
#include "DataModule.h"
#include "DataGrid.h"
#include "TableWatch.h"

using namespace Controls;

AccountListPage::AccountListPage(PageContext& ctx, QWidget* parent) : Page(QStringLiteral("ts3"), ctx, parent)
{
    QFrame* a31P = panel(this, QStringLiteral("a31P"), 80);
    label(a31P, QStringLiteral("Label25"), QStringLiteral("預金口座表(直接編集できます)"), 24, 16);
    label(a31P, QStringLiteral("Label26"), QStringLiteral("KIDは連番にしてください"), 600, 40);
    const auto off = InputMethod::Off;
    const auto katakana = InputMethod::Katakana;
    dg3 = new DataGrid(QStringLiteral("dg3"), ctx.dialogs, ctx.dm.qkl,
                       {{QStringLiteral("KID"), QString(), off},
                        {QStringLiteral("SD"), QString(), off},
                        {QStringLiteral("SYU"), QStringLiteral("種別"), katakana},
                        {QStringLiteral("KNAM"), QStringLiteral("口座名"), katakana},
                        {QStringLiteral("TNO"), QStringLiteral("支店番号"), off},
                        {QStringLiteral("KZNO"), QStringLiteral("口座番号"), off},
                        {QStringLiteral("BKO"), QStringLiteral("備考"), katakana}},
                       this);
    QFrame* a32P = panel(this, QStringLiteral("a32P"), 20);

    stack(a31P, dg3, a32P);
    tabOrder_ = {dg3};
    // The list another page wrote (an import, a copy put back) is read again
    // as the page is next shown.
    new TableWatch(*this, ctx.dm, ctx.dialogs, {{QStringLiteral("AKZLST"), &ctx.dm.qkl}},
                   [this](const QSet<QString>&) { showAsStored(); });
}

// In the order the list was opened in, on the account that was current: the
// list's current row is the one the ledger page steps from.
void AccountListPage::showAsStored()
{
    Cursor& qkl = ctx.dm.qkl;
    if (!qkl.isOpen())
        return;
    const QString current = qkl.field(QStringLiteral("KID")).asString();
    qkl.open();
    if (!current.isEmpty())
        qkl.locate(QStringLiteral("KID"), current);
}
