/*
 * Wraps the select as a subquery, with its own values bound, so that the engine counts the rows.
 */
#include "RowCount.h"

#include "BuiltStatement.h"
#include "Sqlite.h"

int rowCount(Connection& db, const BuiltStatement& select)
{
    Statement count(db.handle(), QStringLiteral("select count(*) from ( %1 )").arg(select.text));
    bindValues(count, select.values);
    return count.step() ? int(count.integer(0)) : 0;
}
