#include "Transaction.h"

#include <QString>

#include "Connection.h"
#include "Error.h"

Transaction::Transaction(Connection& db) : db_(db)
{
    db_.exec(QStringLiteral("begin"));
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    try {
        db_.rollback();
    } catch (const MavoError&) {
        // A failed statement may already have ended the transaction.
    }
}

void Transaction::commit()
{
    db_.commit();
    open_ = false;
}
