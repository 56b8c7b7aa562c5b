#pragma once

#include <optional>

#include <QObject>
#include <QSet>
#include <QString>

#include "Backup.h"

class Dialogs;
class QLineEdit;
class QWidget;
class Tdm;
class TmavoF;

// Ctrl+Z takes the ledger back to its newest copy, after asking, wherever the
// focused control has no typing of its own to take back: a button, a grid, an
// untouched field. A field with typing keeps Ctrl+Z for its own undo.
//
// It watches the whole application, not the window's shortcuts: an editable
// line edit claims Ctrl+Z before any shortcut is looked at, even with nothing
// to undo, so only a look at the key before the control gets it can tell the
// two apart.
class LedgerUndo : public QObject {
public:
    LedgerUndo(TmavoF& window, Tdm& dm, Dialogs& dialogs);

    // Asks, then takes the ledger back to the given copy, keeping the ledger
    // as it was in a copy of its own; every page then shows it as stored.
    // An error is shown in a box and goes no further.
    void goBackTo(const LedgerCopy& copy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeBack();
    void putIn(const LedgerCopy& copy);
    std::optional<LedgerCopy> olderThan(const LedgerCopy& copy) const;
    // The page shown reads what the copy put back changed; the hidden pages
    // marked it as it was told.
    void showRestored(const QSet<QString>& tables);

    TmavoF& window_;
    Tdm& dm_;
    Dialogs& dialogs_;
};

// The operation a copy was made before, as the user reads it.
QString shownOperation(const QString& operation);

// Whether a key pressed on watched is the window's to take: it is looked at
// on the focused control of the window only, and left to a grid's open
// editor, whatever it holds (the ledger is not taken back from under a cell
// being typed), and to a field with typing the key works on (typing tells).
bool windowTakesKey(QObject* watched, const QWidget& window, bool (QLineEdit::*typing)() const);
