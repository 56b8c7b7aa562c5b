#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QHash>
#include <QString>

#include "BuiltStatement.h"
#include "Cursor.h"
#include "Structure.h"

class BuiltSelects;
class Connection;

// What the builder reads and writes: the ledger, the cursors the designed
// builds load (qst with the structure rows, qw with the catalogue lookup),
// and where it leaves the selects it made for the cursors that will read them.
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

// Turns the catalogue's structure rows of one table into statements: no
// statement on a data table names its columns in the program's text.
//
// It is asked with values (a table, a row's texts, a tail) and answers with
// the statement's text and its bound values; no call depends on another.
// The designed fields (stnm, swh, the slots, sqw with ucSql and uexSql) are
// the same builder driven the designed way, which writes values into the text
// as literals; they stay for the designed statements and their tests.
class Builder {
public:
    using Inform = std::function<void(const QString&)>;

    Builder(BuilderSources sources, Inform inform);

    // SELECT of every column in structure order, the tail appended. A cursor
    // given it knows its table and can write its edits back.
    BuiltStatement select(const QString& table, const SqlTail& tail = {});
    // INSERT of one row: the texts of its columns in structure order, a
    // missing one NULL. An empty text is NULL, a character column's text is
    // cut to its length, a numeric column's must be a decimal number: nothing
    // is built for one that is not.
    BuiltStatement insert(const QString& table, const QStringList& row);
    // UPDATE of every column from a row as insert takes it, where appended.
    BuiltStatement update(const QString& table, const QStringList& row, const SqlTail& where);
    // The table's columns as the catalogue describes them, checked against
    // the table; none, after saying so, when the catalogue has no such table.
    const TableStructure* structureOf(const QString& table);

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
    // The values of a row for the table's columns; none when a numeric
    // column's text is no number.
    std::optional<std::vector<Value>> rowValues(const TableStructure& table, const QStringList& row) const;
    // The kept lookup of a table, read from AAATBN the first time; none when
    // the catalogue has no such table.
    struct KeptTable {
        QString id;
        std::optional<Cursor::Kept> structureRows;
        // The structure read from those rows, once checked against the
        // table; the program never changes a table's columns.
        std::optional<TableStructure> checked;
    };
    KeptTable* keptTable();
    KeptTable* keptTable(const QString& table);
    KeptTable* missing(const QString& table);
    KeptTable* keep(const QString& table, const QString& id);

    BuilderSources dm_;
    Inform inform_;
    QString lastError_;
    TableStructure structure_;
    QHash<QString, KeptTable> kept_;
};
