#pragma once

#include <optional>

#include <QDialog>
#include <QStringList>

class QTableWidget;

// The box that lists the ledger's copies, newest first, one row each, in the
// window's font: ↑↓ choose a row, Enter takes it, Esc closes with none.
class CopyChooser : public QDialog {
public:
    CopyChooser(const QList<QStringList>& rows, QWidget* parent);

    // Shows the box until a row is taken or the box is closed.
    std::optional<int> choose();

private:
    void fill(const QList<QStringList>& rows);
    void fitToRows();

    QTableWidget* table_;
};
