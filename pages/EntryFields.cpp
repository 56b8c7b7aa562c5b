/*
 * Turns one list of field descriptions into a panel's controls, the grid's columns and the entry
 * columns; build comes first, as entryColumns needs its edits.
 */
#include "EntryFields.h"

#include <QLineEdit>

#include "EntryPage.h"

using namespace Controls;

QList<QLineEdit*> EntryFields::build(QWidget* panel) const
{
    QList<QLineEdit*> edits;
    for (const EntryField& f : fields) {
        label(panel, f.labelName, f.caption, f.labelLeft, labelTop);
        edits << edit(panel, f.editName, f.editLeft, editTop, f.width, f.align, f.inputMethod);
        // Must follow the append: last() is then this field's own edit.
        captionBy(edits.last(), f.labelName);
    }
    return edits;
}

QList<GridColumn> EntryFields::gridColumns(const QStringList& untitled) const
{
    QList<GridColumn> columns;
    for (const EntryField& f : fields)
        columns << GridColumn{f.field, f.caption};
    for (const QString& field : untitled)
        columns << GridColumn{field, QString()};
    return columns;
}

QList<EntryColumn> EntryFields::entryColumns(const QList<QLineEdit*>& edits) const
{
    QList<EntryColumn> columns;
    // Pairs by position, so edits needs at least one edit per field, in build's order;
    // takenFromRow stays true.
    for (int i = 0; i < fields.size(); ++i)
        columns << EntryColumn{fields[i].field, edits[i], fields[i].caption};
    return columns;
}
