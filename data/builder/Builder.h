#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QHash>
#include <QString>

#include "Cursor.h"
#include "Structure.h"

class BuiltSelects;
class Connection;

// What the builder reads and writes: the ledger, the structure cursor qst it
// loads for each build, a scratch cursor for the catalogue lookup, and where
// it leaves the selects it made for the cursors that will read them.
struct BuilderSources {
    Connection& db;
    Cursor& qst;
    Cursor& qw;
    BuiltSelects& selects;
};

// The kinds of statement ucSql builds.
enum class SqlKind { Select = 1, Insert = 2, Update = 3, CreateTable = 6, FormatSlot9 = 7 };
// What uqTst looks up: the table's structure rows into qst, or only its id.
enum class StructureLookup { Rows = 1, TableId = 2 };

// Sixty value slots numbered 1 to 60; column n of the current table is in
// slot 10 + n. A slot number outside that range stops the build.
class ValueSlots {
public:
    QString& operator[](int slot);
    void clear();

private:
    std::array<QString, 60> slots_;
};

// Turns the catalogue's structure rows of one table and the value slots into
// statement text, and executes statements. Callers drive it through its
// fields: set stnm (and swh, and the slots from 11 on), call ucSql, then run
// sqw with uexSql or open it on a cursor.
class Builder {
public:
    using Inform = std::function<void(const QString&)>;

    Builder(BuilderSources sources, Inform inform);

    ValueSlots sa;
    QString sqw;   // the statement text
    QString stnm;  // the current table
    QString swh;   // a tail for kinds 1 and 3: where and order by
    QString stid;  // table id of the last successful catalogue lookup
    QString stdb;  // database selector

    // The designed entry point takes a SqlKind's number.
    void ucSql(int kind);
    void ucSql(SqlKind kind) { ucSql(int(kind)); }
    // Mode 1 numeric, mode 2 character cut to length; false when a numeric
    // value is rejected (the value is then left as it was).
    bool ucNul(QString& value, int mode, int length);
    // Finds the table id of stnm and, for Rows, loads its structure rows
    // into qst. False when the catalogue has no such table. The catalogue is
    // read once for each table and kept: while the program holds the
    // ledger's lock nothing else can change it.
    bool uqTst(int kind);
    bool uqTst(StructureLookup kind) { return uqTst(int(kind)); }
    // Lets go of the catalogue rows kept, for a ledger connected anew.
    void forgetCatalogue() { kept_.clear(); }
    // Executes sqw and commits; false, with the database unchanged, when sqw
    // is empty or the engine refuses it. The reason stays in lastError().
    bool uexSql();
    const QString& lastError() const { return lastError_; }
    // The structure rows of the table the last build read, in order.
    const TableStructure& structure() const { return structure_; }

private:
    void buildSelect();
    void buildInsert();
    void buildUpdate();
    void buildCreate();
    bool formatSlot9();
    QString structure(const char* column) const;
    // True when the rows were checked against the table they describe,
    // which exists.
    bool readStructure();
    // The kept lookup of stnm, read from AAATBN the first time; none when
    // the catalogue has no such table.
    struct KeptTable {
        QString id;
        std::optional<Cursor::Kept> structureRows;
        // The structure read from those rows, once checked against the
        // table; the program never changes a table's columns.
        std::optional<TableStructure> checked;
    };
    KeptTable* keptTable();

    BuilderSources dm_;
    Inform inform_;
    QString lastError_;
    TableStructure structure_;
    QHash<QString, KeptTable> kept_;
};
