/*
 * Creates the CNT index; repeating the call changes nothing.
 */
#include "CountIndex.h"

#include "Sqlite.h"

void createCountIndex(Connection& db, const QString& table)
{
    db.exec(QStringLiteral("create index if not exists %1_CNT on %1 (CNT)").arg(table));
}
