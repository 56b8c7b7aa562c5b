#include "EntryPage.h"

#include <algorithm>
#include <utility>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "Balances.h"
#include "Builder.h"
#include "DataModule.h"
#include "DataGrid.h"
#include "DateOrder.h"
#include "Dialogs.h"
#include "Error.h"
#include "Errors.h"
#include "Keys.h"
#include "Numbers.h"
#include "SqlText.h"
#include "TypedAmount.h"

const QString EntryPage::newMode = QStringLiteral("新規");
const QString EntryPage::modifyMode = QStringLiteral("修正");
const QString EntryPage::gridHint = QStringLiteral("F1ｷｰ:摘要欄ｺﾋﾟｰ F3ｷｰ:行修正 F5ｷｰ:新規入力");

namespace {

QString textOf(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return static_cast<const QLabel*>(control)->text();
}

void setTextOf(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
        return;
    }
    auto* label = static_cast<QLabel*>(control);
    label->setText(text);
    label->adjustSize();
}

QString where(const QString& condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
}

QString joined(const QString& condition, const QString& more)
{
    return condition.isEmpty() ? more : condition + QStringLiteral(" and ") + more;
}

// A balance read as empty text counts as 0, as a NULL does.
int balanceOf(const Field& zg)
{
    return zg.asString().isEmpty() ? 0 : zg.asInteger();
}

}

EntryPage::EntryPage(const QString& name, PageContext& ctx, QWidget* parent) : Page(name, ctx, parent) {}

void EntryPage::describe(EntryDescription page)
{
    d = std::move(page);
    count = static_cast<QLabel*>(controlOf(QStringLiteral("CNT")));
    date = static_cast<QLineEdit*>(controlOf(QStringLiteral("DT")));
    paidOut = static_cast<QLineEdit*>(controlOf(d.paidOutField));
    received = static_cast<QLineEdit*>(controlOf(d.receivedField));
    balance = static_cast<QLineEdit*>(controlOf(QStringLiteral("ZG")));
    description = static_cast<QLineEdit*>(controlOf(QStringLiteral("TYO")));
}

QWidget* EntryPage::controlOf(const QString& field) const
{
    for (const EntryColumn& column : d.columns) {
        if (column.field == field)
            return column.control;
    }
    return nullptr;
}

bool EntryPage::operate(int kind)
{
    ctx.b.stnm = d.table;
    switch (EntryOperation(kind)) {
    case EntryOperation::Load: load(); return true;
    case EntryOperation::RegisterNew:
        if (!insertEntry())
            return false;
        showStored();
        return true;
    case EntryOperation::RegisterModification:
        if (!mayModify() || !updateEntry())
            return false;
        showStored();
        return true;
    case EntryOperation::NextNumber: nextNumber(); return true;
    case EntryOperation::IntoSlots: copyIntoSlots(); return true;
    case EntryOperation::Execute: return execute();
    case EntryOperation::Recalculate:
        if (recalculate()) {
            showRecalculated();
            ctx.dialogs.information(QStringLiteral("残高再計算を終了しました"));
            date->setFocus();
        }
        return true;
    default: return false;
    }
}

void EntryPage::registerEntry()
{
    if (!entryCanBeStored() || !workOutBalance())
        return;
    const BalanceRows rows = balanceRows();
    bool modifiedRowStored = false;
    registered_.clear();
    if (inNewMode())
        operate(int(EntryOperation::RegisterNew));
    else if (inModifyMode())
        modifiedRowStored = operate(int(EntryOperation::RegisterModification));
    date->setFocus();
    QStringList said;
    if (modifiedRowStored)
        said << QStringLiteral("後続の %1 行の残高を更新しました").arg(carried_);
    if (!registered_.isEmpty() && DateOrder::outOfOrder(ctx.dm.csq, rows, registered_))
        said << QStringLiteral("CNT %1 の行は日付順から外れています(F6ｷｰで日付順に並べ替えます)").arg(registered_);
    if (!said.isEmpty())
        ctx.shell.setHint(said.join(QStringLiteral("。")));
}

// Moves the page's rows into date order after a clear "はい", with a copy of
// the ledger first so that Ctrl+Z takes it back.
void EntryPage::sortByDate()
{
    const BalanceRows rows = balanceRows();
    const int moving = DateOrder::rowsToMove(ctx.dm.csq, rows);
    if (moving == 0) {
        ctx.shell.setHint(QStringLiteral("行は日付順に並んでいます"));
        return;
    }
    if (ctx.dialogs.question(sortQuestion(rows, moving)) != Dialogs::Answer::Yes)
        return;
    const bool sorted = afterCopy(CopyReason::DateOrder, QStringLiteral("日付順に並べ替えています"),
                                  QStringLiteral("。行の順番も残高も変更していません"),
                                  [&](Progress& progress) { DateOrder::sort(ctx.dm.csq, rows, progress); });
    if (!sorted)
        return;
    showRecalculated();
    date->setFocus();
    ctx.shell.setHint(QStringLiteral("%1 行を日付順に並べ替えました").arg(moving));
}

// Rows without a date sort before every date, as the engine orders NULL and
// the empty text before other text.
QString EntryPage::sortQuestion(const BalanceRows& rows, int moving)
{
    QString question = QStringLiteral("%1 行の位置が変わります。").arg(moving);
    if (const int undated = DateOrder::undatedRows(ctx.dm.csq, rows))
        question += QStringLiteral("日付のない %1 行は先頭に並びます。").arg(undated);
    return question + QStringLiteral("日付順に並べ替えて残高を再計算しますか?");
}

void EntryPage::keyPressEvent(QKeyEvent* event)
{
    if (event->keyCombination() == QKeyCombination(Qt::Key_F6)) {
        guarded(ctx.dialogs, [this] { sortByDate(); });
        return;
    }
    Page::keyPressEvent(event);
}

void EntryPage::requireScope() const
{
    d.scope();
}

bool EntryPage::inNewMode() const
{
    return d.mode->text() == newMode;
}

bool EntryPage::inModifyMode() const
{
    return d.mode->text() == modifyMode;
}

QString EntryPage::rowsTail() const
{
    return where(d.scope()) + QStringLiteral(" order by CNT ");
}

// After a row was stored the cursor reads only that row again, where it can
// (see Cursor::reopenLast); to the grid it is the same reload.
void EntryPage::load()
{
    Cursor& cursor = *d.cursor;
    Builder& b = ctx.b;
    const QString stored = std::exchange(storedCount_, QString());
    if (stored.isEmpty())
        cursor.close();
    b.stnm = d.table;
    b.ucSql(SqlKind::Select);
    cursor.reopenLast(b.sqw, stored);
    applyDisplayWidths(cursor);
    limitDescription();
}

// The description field holds no more than its column stores, so that what
// is typed, or taken from the completion list, is stored as the field shows
// it.
void EntryPage::limitDescription()
{
    const TableStructure& structure = ctx.b.structure();
    const int at = structure.indexOf(QStringLiteral("TYO"));
    if (at >= 0 && structure.columns[at].character)
        description->setMaxLength(std::max(structure.columns[at].length, 0));
}

void EntryPage::reloadRows()
{
    ctx.b.swh = rowsTail();
    operate(int(EntryOperation::Load));
}

void EntryPage::clearEntry()
{
    setTextOf(d.mode, newMode);
    for (const EntryColumn& column : d.columns) {
        if (column.takenFromRow)
            setTextOf(column.control, QString());
    }
}

void EntryPage::takeRow()
{
    const Cursor& cursor = *d.cursor;
    if (!cursor.isOpen() || cursor.recNo() < 0)
        return;
    setTextOf(d.mode, modifyMode);
    for (const EntryColumn& column : d.columns) {
        if (column.takenFromRow)
            setTextOf(column.control, cursor.field(column.field).asString());
    }
    date->setFocus();
}

void EntryPage::nextNumber()
{
    Cursor& qw = ctx.dm.qw;
    qw.close();
    qw.setSql(QStringLiteral(" select Max(CNT) as CNT from %1 ").arg(d.table));
    qw.open();
    const Field max = qw.field(QStringLiteral("CNT"));
    const QString next = max.asString().isEmpty() ? QStringLiteral("1")
                                                  : QString::number(Numbers::checked(qint64(max.asInteger()) + 1));
    qw.close();
    setTextOf(count, next);
}

// The slots start empty each time: a column the page does not fill is NULL,
// never what an earlier statement left there.
void EntryPage::copyIntoSlots()
{
    ctx.b.sa.clear();
    for (int i = 0; i < d.columns.size(); ++i)
        ctx.b.sa[11 + i] = textOf(d.columns[i].control);
}

bool EntryPage::execute()
{
    if (ctx.b.uexSql())
        return true;
    ctx.dialogs.information(QStringLiteral("登録できませんでした: %1").arg(ctx.b.lastError()));
    return false;
}

bool EntryPage::insertEntry()
{
    const QString typedCount = count->text();
    nextNumber();
    copyIntoSlots();
    ctx.b.swh.clear();
    ctx.b.stnm = d.table;
    ctx.b.ucSql(SqlKind::Insert);
    if (execute()) {
        storedCount_ = count->text();
        registered_ = storedCount_;
        return true;
    }
    setTextOf(count, typedCount);
    return false;
}

// The modification and the balances of the rows after it are stored in one
// transaction, all or nothing, so that a corrected amount leaves no stale
// balance behind it.
bool EntryPage::updateEntry()
{
    const QString modified = count->text();
    copyIntoSlots();
    const QString stored = ctx.b.sa[11];
    ctx.b.swh = QStringLiteral(" where CNT = ") + stored;
    ctx.b.stnm = d.table;
    ctx.b.ucSql(SqlKind::Update);
    if (ctx.b.sqw.isEmpty())
        return execute();
    QString refusal;
    try {
        Transaction transaction(ctx.dm.csq);
        ctx.dm.csq.exec(ctx.b.sqw);
        // An UPDATE that finds no row succeeds without storing anything: the
        // row was deleted (in the grid, or by an import) after it was taken.
        if (ctx.dm.csq.changes() == 0) {
            refusal = QStringLiteral("CNT %1 の行が見つかりません(ほかの操作で削除されています)。登録していません")
                          .arg(modified);
        } else {
            carried_ = Balances::carryForward(ctx.dm.csq, balanceRows(), modified);
            transaction.commit();
            storedCount_ = ctx.b.sa[11];
            registered_ = storedCount_;
        }
    } catch (const EngineError& e) {
        refusal = QStringLiteral("登録できませんでした: %1").arg(e.message());
    } catch (const MavoError& e) {
        ctx.dialogs.error(e.message() + QStringLiteral("。修正は登録せず、残高は一つも変更していません"));
        return false;
    }
    if (refusal.isEmpty())
        return true;
    ctx.dialogs.information(refusal);
    return false;
}

BalanceRows EntryPage::balanceRows() const
{
    return {d.table, d.scope(), d.paidOutField, d.receivedField};
}

bool EntryPage::entryCanBeStored()
{
    requireScope();
    if (paidOut->text().isEmpty() && received->text().isEmpty()) {
        ctx.dialogs.information(d.noAmounts);
        date->setFocus();
        return false;
    }
    return takeDate(date) && columnsFit();
}

// A numeric column takes its value unquoted: anything but a whole number
// would make the statement fail, and the typed entry would be lost with it.
// No column can take a NUL, which ends the statement's text. The balance is
// not checked: the registration works it out afresh.
bool EntryPage::columnsFit()
{
    Builder& b = ctx.b;
    b.stnm = d.table;
    if (!b.uqTst(StructureLookup::Rows))
        return false;
    const TableStructure& structure = b.structure();
    for (int i = 0; i < d.columns.size() && i < structure.columnCount(); ++i) {
        if (d.columns[i].control == balance)
            continue;
        const QString problem = refusalOf(d.columns[i], structure.columns[i]);
        if (problem.isEmpty())
            continue;
        const QString text = textOf(d.columns[i].control);
        ctx.dialogs.information(problem);
        // The focus goes to the text to mend, which stays as typed even where
        // entering the field fills it in.
        d.columns[i].control->setFocus();
        setTextOf(d.columns[i].control, text);
        return false;
    }
    return true;
}

// A number typed the Japanese way ("1,200", "１２００", "￥1,200") is stored
// as the plain number, which the field then shows. A text longer than its
// column would be stored cut.
QString EntryPage::refusalOf(const EntryColumn& column, const ColumnStructure& structure)
{
    const QString text = textOf(column.control);
    if (text.contains(QChar(0)))
        return QStringLiteral("%1 に使えない文字 NUL が含まれています").arg(column.caption);
    if (structure.character) {
        const qsizetype characters = text.toUcs4().size();
        if (characters <= structure.length)
            return {};
        return QStringLiteral("%1 は %2 文字までです(%3 文字あります)。短くしてください")
            .arg(column.caption)
            .arg(std::max(structure.length, 0))
            .arg(characters);
    }
    if (text.isEmpty())
        return {};
    const std::optional<QString> number = TypedAmount::read(text);
    if (!number)
        return TypedAmount::refusal(column.caption, text);
    if (!Numbers::isInt(*number))
        return TypedAmount::outOfRange(column.caption, text);
    setTextOf(column.control, *number);
    return {};
}

// The cursor follows the row the balance comes from, so the grid shows it;
// the balance itself is read from the table, since the cursor may hold only
// a search's rows.
int EntryPage::previousBalance()
{
    Cursor& cursor = *d.cursor;
    QString condition = d.scope();
    if (inNewMode()) {
        if (cursor.isOpen())
            cursor.last();
    } else if (inModifyMode()) {
        const QString modified = QString::number(Numbers::toInt(count->text()));
        if (cursor.isOpen() && cursor.locate(QStringLiteral("CNT"), modified))
            cursor.prior();
        condition = joined(condition, QStringLiteral("CNT < ") + modified);
    } else {
        return 0;
    }
    Cursor& qw = ctx.dm.qw;
    qw.close();
    qw.setSql(QStringLiteral(" select ZG from %1%2 order by CNT desc limit 1 ").arg(d.table, where(condition)));
    qw.open();
    const int previous = balanceOf(qw.field(QStringLiteral("ZG")));
    qw.close();
    return previous;
}

int EntryPage::previewAmount(const QLineEdit* field) const
{
    const QString text = field->text();
    if (text.isEmpty())
        return 0;
    if (const std::optional<QString> amount = TypedAmount::read(text)) {
        if (!Numbers::isInt(*amount))
            throw MavoError(TypedAmount::outOfRange(captionOf(field), text));
        return Numbers::toInt(*amount);
    }
    if (d.previewCountsNonNumbersAsZero && !IsNum(text))
        return 0;
    throw MavoError(TypedAmount::refusal(captionOf(field), text));
}

QString EntryPage::captionOf(const QWidget* control) const
{
    for (const EntryColumn& column : d.columns) {
        if (column.control == control)
            return column.caption;
    }
    return {};
}

qint64 EntryPage::workedOutBalance()
{
    const int previous = previousBalance();
    return qint64(previous) - previewAmount(paidOut) + previewAmount(received);
}

// A bad amount in the other field was named when that field was left: the
// preview leaves the balance as it is instead of naming it a second time.
void EntryPage::previewLeaving(const QLineEdit* left)
{
    previewAmount(left);
    try {
        previewAmount(left == paidOut ? received : paidOut);
    } catch (const MavoError&) {
        return;
    }
    preview();
}

void EntryPage::preview()
{
    balance->setText(QString::number(Numbers::checked(workedOutBalance())));
}

// The stored balance is worked out here, never taken from the field: the
// field may still show an earlier preview, a click on 登録 having passed
// none, or a number typed over it. The field then shows what is stored.
bool EntryPage::workOutBalance()
{
    const qint64 worked = workedOutBalance();
    if (std::in_range<int>(worked)) {
        balance->setText(QString::number(worked));
        return true;
    }
    ctx.dialogs.information(QStringLiteral("残高 %1 は整数の範囲を超えるため登録していません。%2と%3を確かめてください")
                                .arg(Numbers::grouped(worked), captionOf(paidOut), captionOf(received)));
    (received->text().isEmpty() ? paidOut : received)->setFocus();
    return false;
}

void EntryPage::search()
{
    ctx.b.sa.clear();
    const QString text = description->text();
    if (!text.isEmpty()) {
        ctx.b.swh = d.searchTail(sqlEscaped(text));
        load();
    }
    d.grid->setFocus();
    d.grid->selectField(QStringLiteral("TYO"));
}

bool EntryPage::recalculate()
{
    // Only a clear "はい" goes on: the recalculation overwrites balances that
    // may have been typed by hand.
    if (ctx.dialogs.question(d.recalculationQuestion) != Dialogs::Answer::Yes)
        return false;
    const BalanceRows rows = balanceRows();
    return afterCopy(CopyReason::Recalculation, QStringLiteral("残高を再計算しています"),
                     QStringLiteral("。残高は一つも変更していません"),
                     [&](Progress& progress) { Balances::recalculate(ctx.dm.csq, rows, progress); });
}

bool EntryPage::afterCopy(CopyReason reason, const QString& title, const QString& nothingChanged,
                          const std::function<void(Progress&)>& work)
{
    try {
        const auto progress = ctx.dialogs.progress(title);
        ctx.dm.backups.copyBefore(reason, *progress);
        work(*progress);
        return true;
    } catch (const WorkStopped& stopped) {
        ctx.dialogs.information(stopped.message());
    } catch (const MavoError& e) {
        ctx.dialogs.error(e.message() + nothingChanged);
    }
    return false;
}

void EntryPage::fillDate()
{
    if (date->text().isEmpty() && d.cursor->isOpen())
        date->setText(d.cursor->field(QStringLiteral("DT")).asString());
}

void EntryPage::gridKey(QKeyCombination key)
{
    const Cursor& cursor = *d.cursor;
    if (key == Keys::F1) {
        if (cursor.isOpen())
            description->setText(cursor.field(QStringLiteral("TYO")).asString());
        description->setFocus();
    } else if (key == Keys::F3) {
        takeRow();
    } else if (key == Keys::F5) {
        date->setFocus();
    } else if (key == Keys::Esc) {
        leaveGrid();
    }
}

void EntryPage::descriptionKey(QKeyCombination key)
{
    if (key == Keys::F1)
        search();
    else
        forwardBack(key);
}

void EntryPage::forwardBack(QKeyCombination key)
{
    if (key == Keys::Esc)
        ctx.shell.previousControl();
    else if (key == Keys::Enter)
        ctx.shell.nextControl();
}
