#include "LedgerUndo.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>

#include "Backup.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "Errors.h"
#include "MainWindow.h"
#include "TableWatch.h"

// A copy's file name keeps the operation short.
QString shownOperation(const QString& operation)
{
    return operation == u"CSV読込" ? QStringLiteral("CSV 読込") : operation;
}

namespace {

// A copy kept by Ctrl+Z itself is the state before that step, whenever it was.
bool isStepBack(const LedgerCopy& copy)
{
    return copy.operation == u"元に戻す";
}

QString stateBefore(const LedgerCopy& copy)
{
    if (isStepBack(copy))
        return QStringLiteral("元に戻す前の状態");
    return QStringLiteral("%1 の %2の前").arg(copy.made.toString(QStringLiteral("MM/dd HH:mm")),
                                             shownOperation(copy.operation));
}

QString questionFor(const LedgerCopy& copy)
{
    if (isStepBack(copy))
        return stateBefore(copy) + QStringLiteral("に戻しますか");
    return stateBefore(copy) + QStringLiteral("に戻しますか。その後の入力も戻ります");
}

}

bool windowTakesKey(QObject* watched, const QWidget& window, bool (QLineEdit::*typing)() const)
{
    // A key travels up from the focused control; it is looked at once, on
    // the control of this window that has the focus.
    QWidget* focused = QApplication::focusWidget();
    if (watched != focused || focused->window() != &window)
        return false;
    const auto* edit = qobject_cast<QLineEdit*>(focused);
    if (!edit)
        return true;
    for (QWidget* parent = edit->parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(parent))
            return false;
    }
    return !(edit->*typing)();
}

LedgerUndo::LedgerUndo(TmavoF& window, Tdm& dm, Dialogs& dialogs)
    : QObject(&window), window_(window), dm_(dm), dialogs_(dialogs)
{
    qApp->installEventFilter(this);
}

bool LedgerUndo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo))
        return false;
    if (!windowTakesKey(watched, window_, &QLineEdit::isUndoAvailable))
        return false;
    takeBack();
    return true;
}

void LedgerUndo::takeBack()
{
    const std::vector<LedgerCopy> copies = dm_.backups.copies();
    if (copies.empty()) {
        dialogs_.information(QStringLiteral("戻せるバックアップがありません"));
        return;
    }
    goBackTo(copies.front());
}

// A damaged copy is named with its reason, and the next older one offered.
void LedgerUndo::goBackTo(const LedgerCopy& copy)
{
    std::optional<LedgerCopy> next = copy;
    QString question = questionFor(copy);
    while (next && dialogs_.question(question) == Dialogs::Answer::Yes) {
        const LedgerCopy asked = *std::exchange(next, std::nullopt);
        guarded(dialogs_, [&] {
            try {
                putIn(asked);
            } catch (const DamagedCopy& damaged) {
                next = olderThan(asked);
                if (!next)
                    throw;
                question = damaged.message() + u'\n' + questionFor(*next);
            }
        });
    }
}

std::optional<LedgerCopy> LedgerUndo::olderThan(const LedgerCopy& copy) const
{
    const std::vector<LedgerCopy> copies = dm_.backups.copies();
    const auto at = std::find_if(copies.begin(), copies.end(), [&](const LedgerCopy& c) { return c.path == copy.path; });
    if (at == copies.end() || std::next(at) == copies.end())
        return std::nullopt;
    return *std::next(at);
}

void LedgerUndo::putIn(const LedgerCopy& copy)
{
    QSet<QString> told;
    {
        const QMetaObject::Connection listening =
            connect(&dm_, &Tdm::changed, this, [&told](const TableChange& change) { told.insert(change.table); });
        const auto stopListening = qScopeGuard([&] { disconnect(listening); });
        // The copy made first keeps a grid's row being edited too, so that
        // Ctrl+Z again brings all of it back.
        const auto progress = dialogs_.progress(QStringLiteral("元に戻しています"));
        dm_.finishReads();
        dm_.backups.restore(copy, *progress);
    }
    // The copy may hold tables of other shapes: the catalogue is read again,
    // as on connecting.
    window_.builder().forgetCatalogue();
    showRestored(told);
    window_.setHint(stateBefore(copy) + QStringLiteral("に戻しました"));
}

// Every page shows the ledger as it now is, each keeping its entry and its
// account.
void LedgerUndo::showRestored(const QSet<QString>& tables)
{
    for (TableWatch* watch : window_.findChildren<TableWatch*>())
        watch->readIfShown(tables);
}
