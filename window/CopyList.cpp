/*
 * Lets the user choose a copy of the ledger on Ctrl+Shift+Z and passes it to LedgerUndo. A filter
 * on the whole application sees the key, windowTakesKey decides whether the focused control must
 * keep it, and the copies are listed with what was read from each. goBackTo then asks its question
 * and restores.
 */
#include "CopyList.h"

#include <optional>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "CopyContents.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "Errors.h"
#include "LedgerUndo.h"
#include "MainWindow.h"
#include "Numbers.h"

namespace {

QString rowsText(const std::optional<qint64>& rows)
{
    return rows ? Numbers::grouped(*rows) : QStringLiteral("読めません");
}

// Whole kilobytes, rounded up, so a copy is never shown as empty.
QString sizeText(qint64 bytes)
{
    // 1 byte and 1024 bytes both give 1 KB, 1025 bytes give 2.
    return Numbers::grouped((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

// One row of texts per copy, as the list shows it.
QList<QStringList> rowsOf(const std::vector<LedgerCopy>& copies)
{
    // The rows keep the order of the copies, one for each, because the row chosen serves as the
    // index into them.
    QList<QStringList> rows;
    for (const LedgerCopy& copy : copies) {
        const CopyContents contents = readCopyContents(copy.path);
        rows << QStringList{copy.made.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), shownOperation(copy.operation),
                            rowsText(contents.cashBookRows), rowsText(contents.ledgerRows), sizeText(contents.size)};
    }
    return rows;
}

}

CopyList::CopyList(TmavoF& window, Tdm& dm, Dialogs& dialogs, LedgerUndo& undo)
    : QObject(&window), window_(window), dm_(dm), dialogs_(dialogs), undo_(undo)
{
    qApp->installEventFilter(this);
}

bool CopyList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress
        || static_cast<QKeyEvent*>(event)->keyCombination()
               != QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z))
        return false;
    if (!windowTakesKey(watched, window_, &QLineEdit::isRedoAvailable))
        return false;
    guarded(dialogs_, [this] { chooseAndGoBack(); });
    // The key is used up even when nothing is chosen, so the control never sees it.
    return true;
}

// The list is closed before the question about the chosen copy is asked.
void CopyList::chooseAndGoBack()
{
    const std::vector<LedgerCopy> copies = dm_.backups.copies();
    if (copies.empty()) {
        dialogs_.information(QStringLiteral("戻せるバックアップがありません"));
        return;
    }
    const std::optional<int> chosen = dialogs_.chooseCopy(rowsOf(copies));
    // The index is applied to the same list that was shown, not to a fresh reading, in which the
    // copies could have shifted.
    if (chosen)
        undo_.goBackTo(copies[size_t(*chosen)]);
}
