#pragma once

#include <array>

#include <QObject>
#include <QString>

#include "Backup.h"
#include "Builder.h"
#include "BuiltSelects.h"
#include "Cursor.h"
#include "Sqlite.h"
#include "TableChange.h"

// The data module: the connection and every named cursor. Nothing is open
// until the start-up routine connects; each cursor is reused by closing it,
// setting its SQL text and opening it again.
//
// It is the one owner of what changed: every write reaches the ledger through
// csq, and after each commit the module tells which tables it changed.
class Tdm : public QObject {
    Q_OBJECT

public:
    Tdm();

    // A copy can be put into the ledger only while no read is under way on
    // its connection: every cursor reading forward reads to its end.
    void finishReads();
    // Writes every grid's row still being edited, so that a copy of the
    // ledger made next holds what the user sees.
    void postEdits();
    // The connection and cursors the statement builder works with.
    BuilderSources builderSources() { return {csq, qst, qw, selects}; }

    Connection csq;
    BuiltSelects selects;  // what the builder tells the cursors about their tables
    Cursor qkm;  // ledger rows of one account
    Cursor qkl;  // account list, shared by three pages
    Cursor qkg;  // a second view of the account list
    Cursor qgg;  // cash book rows
    Cursor qzs;  // balance summary rows
    Cursor qhm;  // 費目, the names of the ledger's codes
    Cursor qst;  // structure rows of the current table
    Cursor qw;   // scratch for single queries
    Backups backups;  // the ledger's copies

signals:
    // Once for each table a commit changed, by its name in upper case
    // (AKZGIO, AKZDTY, AKZLST, LKSZ), and once for every table, as a change
    // of another kind than rows added, when a copy was put back. The cursors
    // are told first. It comes while the writer is still at work: a listener
    // notes the change and reads nothing until then.
    void changed(const TableChange& change);

private:
    std::array<Cursor*, 8> cursors();
};
