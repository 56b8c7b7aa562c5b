/*
 * Creates a temporary folder, puts a ledger in it when asked, and only then makes it current; the
 * destructor returns to the earlier folder before the temporary one is removed with its member.
 */
#include "TestLedger.h"

#include <stdexcept>

#include <QDir>

#include "NewLedger.h"

TestLedger::TestLedger(Start start) : previous_(QDir::currentPath())
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    if (start == Start::WithCatalogue) {
        const QString error = createLedger(dir_.path());
        if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
    }
    QDir::setCurrent(dir_.path());
}

TestLedger::~TestLedger()
{
    QDir::setCurrent(previous_);
}

QString TestLedger::databasePath() const
{
    return dir_.filePath(QStringLiteral("SQDB.DB"));
}
