#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "Controls.h"
#include "CursorModel.h"

class QLineEdit;
class QWidget;
struct EntryColumn;

// One entry field of an entry page, described once: its caption titles the
// field's label and its grid column and names it in messages.
struct EntryField {
    QString field;
    QString caption;
    QString labelName;
    int labelLeft;
    QString editName;
    int editLeft;
    int width;
    Controls::Align align;
    Controls::InputMethod inputMethod;
};

// The fields of an entry panel, labels in one line above the edits.
struct EntryFields {
    QList<EntryField> fields;
    int labelTop;
    int editTop;

    // Makes each field's label and edit in the panel, the edit captioned by
    // its label; the edits in the fields' order.
    QList<QLineEdit*> build(QWidget* panel) const;
    // The grid's columns: each field under its caption, then the untitled
    // ones, which the page shows for reference.
    QList<GridColumn> gridColumns(const QStringList& untitled) const;
    // The entry columns of the fields, each held by its edit.
    QList<EntryColumn> entryColumns(const QList<QLineEdit*>& edits) const;
};
