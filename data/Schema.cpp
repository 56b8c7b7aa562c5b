#include "Schema.h"

#include <QDir>

#include "Builder.h"
#include "Categories.h"
#include "CountIndex.h"
#include "DataModule.h"
#include "SqlText.h"

Schema::Schema(Tdm& dm, Builder& builder, Hook afterLedgerSeed)
    : dm_(dm), b_(builder), afterLedgerSeed_(std::move(afterLedgerSeed))
{
}

void Schema::uqCdb()
{
    dm_.csq.close();
    b_.stdb = QDir::currentPath() + QStringLiteral("/SQDB.DB");
    dm_.csq.open(b_.stdb);
    b_.forgetCatalogue();
    b_.stdb = QStringLiteral("csq");
    uqCtbl(Step::AllTables);
}

void Schema::uqCtbl(int kind)
{
    switch (Step(kind)) {
    case Step::AllTables: return ensureAll();
    case Step::Execute: b_.uexSql(); return;
    case Step::Table: return ensureTable();
    case Step::SeedLedger:
        seed("AKZDTY", {"1", "1", "2022/10/01", "3", "", "10", "10", "繰越"});
        if (afterLedgerSeed_)
            afterLedgerSeed_();
        return;
    case Step::SeedAccounts: return seed("AKZLST", {"1", "1", "普通", "ゆうちょ(例)", "058", "1234567", ""});
    case Step::SeedCashBook: return seed("AKZGIO", {"1", "2022/10/07", "", "10", "10", "繰越"});
    }
}

void Schema::ensureAll()
{
    b_.stdb = QStringLiteral("csq");
    for (const char* table : {"AKZDTY", "AKZLST", "AKZGIO", "LKSZ"}) {
        b_.stnm = QString::fromLatin1(table);
        uqCtbl(Step::Table);
    }
    createCountIndex(dm_.csq, QStringLiteral("AKZDTY"));
    createCountIndex(dm_.csq, QStringLiteral("AKZGIO"));
    // After the seed rows: the example row's 繰越 is the default's own.
    Categories::ensure(dm_.csq);
}

void Schema::ensureTable()
{
    Cursor& qw = dm_.qw;
    b_.sqw = QStringLiteral("select COUNT(*) as CNT from sqlite_master  where type = 'table' and name = ")
             + sqlQuoted(b_.stnm) + u' ';
    qw.close();
    qw.setSql(b_.sqw);
    qw.open();
    if (qw.field(QStringLiteral("CNT")).asInteger() <= 0) {
        b_.ucSql(SqlKind::CreateTable);
        uqCtbl(Step::Execute);
    }
    // One row tells whether the table is empty; reading them all would take
    // seconds on a ledger of decades.
    qw.close();
    qw.setSql(QStringLiteral(" select * from ") + b_.stnm + QStringLiteral(" limit 1 "));
    qw.open();
    if (qw.recordCount() == 0) {
        if (b_.stnm == u"AKZDTY")
            uqCtbl(Step::SeedLedger);
        else if (b_.stnm == u"AKZLST")
            uqCtbl(Step::SeedAccounts);
        else if (b_.stnm == u"AKZGIO")
            uqCtbl(Step::SeedCashBook);
    }
    qw.close();
}

// The slots start empty: a column after the seed's values is NULL, not what
// the previous table's seed left in its slot.
void Schema::seed(const char* table, const std::initializer_list<const char*>& values)
{
    b_.sa.clear();
    int slot = 11;
    for (const char* value : values)
        b_.sa[slot++] = QString::fromUtf8(value);
    b_.stnm = QString::fromLatin1(table);
    b_.ucSql(SqlKind::Insert);
    uqCtbl(Step::Execute);
}
