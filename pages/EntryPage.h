#pragma once

#include <functional>

#include "Backup.h"
#include "Balances.h"
#include "Page.h"

class Cursor;
struct ColumnStructure;
class DataGrid;
class QLabel;
class QLineEdit;

// One column of an entry page's table and the control that holds its text.
struct EntryColumn {
    QString field;
    QWidget* control;  // the count label or an edit field
    QString caption;   // names the control in messages
    // False for a control that a row taken for modification leaves alone.
    bool takenFromRow = true;
};

// An entry page described as data: its table and cursor, the controls of
// its columns, which amount is paid out and which received, and which rows
// of the table it shows. The row number, date, balance and description are
// the columns CNT, DT, ZG and TYO of every entry table.
struct EntryDescription {
    QString table;
    Cursor* cursor = nullptr;
    DataGrid* grid = nullptr;
    QLabel* mode = nullptr;
    // The table's columns in structure-row order: value slot 11 onwards.
    QList<EntryColumn> columns;
    QString paidOutField;
    QString receivedField;
    // Shown when a registration has neither amount.
    QString noAmounts;
    QString recalculationQuestion;
    // The preview counts an amount that is no number as 0 instead of
    // refusing it.
    bool previewCountsNonNumbersAsZero = false;
    // The condition that picks the page's rows out of the table ("KID = 3"),
    // empty for all of them.
    std::function<QString()> scope;
    // The tail of a search for the given text, already escaped for a literal.
    std::function<QString(const QString& escaped)> searchTail;
};

// The data operations of both entry pages (uq4, uq1) by their designed kinds.
// Registering and executing tell whether anything was stored.
enum class EntryOperation {
    Load = 1,  // opens the cursor with swh
    RegisterNew,
    RegisterModification,
    NextNumber,
    IntoSlots,
    Execute,  // runs sqw
    Recalculate,
};

// The machinery that both entry pages share: load, clear, take a row, copy
// into slots, next row number, preview, register, search and recalculation.
// Each page keeps its designed operation names as thin methods over it.
class EntryPage : public Page {
public:
    static const QString newMode;
    static const QString modifyMode;
    static const QString gridHint;

protected:
    EntryPage(const QString& name, PageContext& ctx, QWidget* parent);
    void describe(EntryDescription page);

    // The designed entry point of uq4 and uq1: an EntryOperation's number.
    bool operate(int kind);
    // The registration button: the entry checked, then stored as new or as
    // a modification. A row stored out of date order says so in the hint.
    void registerEntry();
    // F6: the page's rows put in date order (see DateOrder).
    void sortByDate();
    void keyPressEvent(QKeyEvent* event) override;

    // The page's rows in CNT order.
    QString rowsTail() const;
    // Opens the cursor on the builder's statement for the table with swh.
    void load();
    // The page's rows read again as stored; the entry stays as it is.
    void reloadRows();
    void clearEntry();
    // The cursor's current row into the entry state in modify mode; nothing
    // happens when there is no row.
    void takeRow();
    void nextNumber();
    void copyIntoSlots();
    // The statement in sqw; false, with the reason shown, when nothing was
    // stored.
    bool execute();
    void preview();
    // The preview as an amount field is left.
    void previewLeaving(const QLineEdit* left);
    void search();
    // An empty date field takes the date of the cursor's current row.
    void fillDate();
    // F1, F3, F5 and Esc in the grid.
    void gridKey(QKeyCombination key);
    // Enter to the next control, Esc to the previous one.
    void forwardBack(QKeyCombination key);
    // F1 in the description field searches; Enter and Esc move on and back.
    void descriptionKey(QKeyCombination key);

    bool inNewMode() const;
    bool inModifyMode() const;
    // Throws, for the user to read, when the page cannot tell its rows: the
    // ledger's account id missing or no number.
    void requireScope() const;

    // What the pages do differently: after a row was stored, after the
    // balances were recalculated, and on Esc in the grid.
    virtual void showStored() = 0;
    virtual void showRecalculated() = 0;
    virtual void leaveGrid() = 0;
    // False, with the reason shown, when the row being modified must not be
    // written as the entry stands.
    virtual bool mayModify() { return true; }

    EntryDescription d;
    QLabel* count = nullptr;
    QLineEdit* date = nullptr;
    QLineEdit* paidOut = nullptr;
    QLineEdit* received = nullptr;
    QLineEdit* balance = nullptr;
    QLineEdit* description = nullptr;

private:
    QWidget* controlOf(const QString& field) const;
    bool insertEntry();
    bool updateEntry();
    // Refuses an entry that would store something else than typed; true when
    // it may be stored.
    bool entryCanBeStored();
    bool columnsFit();
    // Sets the balance field to the balance worked out from the previous
    // one and the amounts; false, with the reason shown, when it is beyond
    // 32 bits.
    bool workOutBalance();
    qint64 workedOutBalance();
    void limitDescription();
    // F6's question, naming the rows that move and those without a date.
    QString sortQuestion(const BalanceRows& rows, int moving);
    // Why the column's control cannot be stored as it stands; empty when it
    // can.
    static QString refusalOf(const EntryColumn& column, const ColumnStructure& structure);
    QString captionOf(const QWidget* control) const;
    // The rows whose balances run together: the page's rows.
    BalanceRows balanceRows() const;
    int previousBalance();
    int previewAmount(const QLineEdit* field) const;
    // Rewrites the balance of every row in CNT order after a clear "はい";
    // false when nothing was rewritten.
    bool recalculate();
    // Long work on the page's rows, after a copy of the ledger, in a progress
    // window; false, with the reason and nothingChanged shown, when it was
    // stopped or failed, which leaves everything as it was.
    bool afterCopy(CopyReason reason, const QString& title, const QString& nothingChanged,
                   const std::function<void(Progress&)>& work);

    // How many rows after the last modified one had their balance carried on.
    int carried_ = 0;
    // The CNT of the rows the last registration stored, until the next load.
    QString storedCount_;
    // The CNT of the row the last registration stored.
    QString registered_;
};
