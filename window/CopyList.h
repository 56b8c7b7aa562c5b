#pragma once

#include <QObject>

class Dialogs;
class LedgerUndo;
class Tdm;
class TmavoF;

// Ctrl+Shift+Z lists every copy of the ledger, newest first, with what each
// holds, and goes back to the one chosen the way Ctrl+Z goes back to the
// newest: so an import is still within reach after a recalculation.
//
// On X11 Ctrl+Shift+Z is also the standard redo, which a line edit claims
// before any shortcut is looked at; like Ctrl+Z, the key is left to a field
// with typing to redo and to an open grid editor.
class CopyList : public QObject {
public:
    CopyList(TmavoF& window, Tdm& dm, Dialogs& dialogs, LedgerUndo& undo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseAndGoBack();

    TmavoF& window_;
    Tdm& dm_;
    Dialogs& dialogs_;
    LedgerUndo& undo_;
};
