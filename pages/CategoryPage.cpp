/*
 * Shows the category names in an editable grid and keeps a caption that counts the codes without a
 * name. showAsStored rebuilds the query, reads the rows and returns to the code that was current,
 * then calls countUnnamed. countUnnamed also runs by itself after a row is changed or removed,
 * working from the rows the cursor already holds, so an edit updates the caption without a new
 * query.
 */
#include "CategoryPage.h"

#include <QFrame>
#include <QLabel>
#include <QStringList>

#include "Categories.h"
#include "Controls.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "TableWatch.h"

using namespace Controls;

CategoryPage::CategoryPage(PageContext& ctx, QWidget* parent) : Page(QStringLiteral("ts8"), ctx, parent)
{
    QFrame* a81P = panel(this, QStringLiteral("a81P"), 80);
    label(a81P, QStringLiteral("Label81"), QStringLiteral("費目表(直接編集できます)"), 24, 16);
    label(a81P, QStringLiteral("Label82"), QStringLiteral("振替は 1。名前のない区分は、その行に費目と大費目を入れて名付けます"),
          24, 40);
    // Starts empty; countUnnamed fills it.
    unnamedL = label(a81P, QStringLiteral("Label83"), QString(), 500, 16);
    const auto off = InputMethod::Off;
    const auto on = InputMethod::Unchanged;
    dg8 = new DataGrid(QStringLiteral("dg8"), ctx.dialogs, ctx.dm.qhm,
                       {{QStringLiteral("code"), QStringLiteral("区分"), off},
                        {QStringLiteral("name"), QStringLiteral("費目"), on},
                        {QStringLiteral("grp"), QStringLiteral("大費目"), on},
                        {QStringLiteral("transfer"), QStringLiteral("振替"), off},
                        {QStringLiteral("reading"), QStringLiteral("読み"), on}},
                       this);
    QFrame* a82P = panel(this, QStringLiteral("a82P"), 20);

    stack(a81P, dg8, a82P);
    tabOrder_ = {dg8};
    // A row stored or dropped may name a code or leave one unnamed.
    connect(&ctx.dm.qhm, &Cursor::rowChanged, this, [this] { countUnnamed(); });
    connect(&ctx.dm.qhm, &Cursor::rowRemoved, this, [this] { countUnnamed(); });
    // Nothing is read before the page is first shown; the codes in use
    // follow the ledger's rows.
    auto* watch = new TableWatch(*this, ctx.dm, ctx.dialogs,
                                 {{QStringLiteral("CATEGORIES"), &ctx.dm.qhm}, {QStringLiteral("AKZDTY"), &ctx.dm.qhm}},
                                 [this](const QSet<QString>&) { showAsStored(); });
    watch->markAll();
}

// On the code that was current.
void CategoryPage::showAsStored()
{
    Cursor& qhm = ctx.dm.qhm;
    // The code is read before setSql and open replace the rows, and only while the cursor is open
    // and stands on a row. Otherwise it stays empty and no row is looked for afterwards.
    const QString current = qhm.isOpen() && qhm.recNo() >= 0 ? qhm.field(QStringLiteral("code")).asString() : QString();
    qhm.setSql(Categories::select(ctx.dm.csq, ctx.dm.selects));
    qhm.open();
    // The rows are fetched in full before the count, which walks the cursor's rows by number.
    qhm.fetchAll();
    if (!current.isEmpty())
        qhm.locate(QStringLiteral("code"), current);
    countUnnamed();
}

// From the rows shown: a code without a name that is not the new row being
// typed.
void CategoryPage::countUnnamed()
{
    const Cursor& qhm = ctx.dm.qhm;
    const int code = qhm.indexOf(QStringLiteral("code"));
    const int name = qhm.indexOf(QStringLiteral("name"));
    QStringList codes;
    // A missing code column gives a negative index, which ends the loop before the first row and
    // leaves the caption empty.
    for (int row = 0; code >= 0 && row < qhm.recordCount(); ++row) {
        const bool typed = row == qhm.recNo() && qhm.state() == Cursor::State::Insert;
        // The test is for null: a name that is empty but not null counts as a name, and a row with
        // no code is passed over.
        if (!typed && qhm.value(row, name).isNull() && !qhm.value(row, code).isNull())
            codes << Field(qhm.value(row, code)).asString();
    }
    // With codes 7 and 12 unnamed the caption reads "名前のない区分 2 件: 7, 12".
    unnamedL->setText(codes.isEmpty() ? QString()
                                      : QStringLiteral("名前のない区分 %1 件: %2")
                                            .arg(codes.size())
                                            .arg(codes.join(QStringLiteral(", "))));
}
