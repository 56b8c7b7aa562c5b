#pragma once

#include <QString>
#include <QStringList>

#include "Builder.h"
#include "DataModule.h"
#include "DataFixture.h"
#include "TestLedger.h"

// A ledger with a table of its own beside the shipped ones: another table id,
// a Real number column, character columns of other lengths and a Numeric
// column, made by the builder from its catalogue rows. Writing a row with
// NAME 'bad' is refused by the engine with "名前が不正です".
struct EditedTable {
    TestLedger ledger;
    Tdm dm;
    Builder b{dm.builderSources(), [](const QString&) {}};

    explicit EditedTable(const QString& values = {})
    {
        fixture::execFile(ledger.databasePath(), QStringLiteral(R"(
insert into AAATBN (CNT, BID, TBID, SKB, TNAM, TYO) values (9, 1, 17, 'ZZ', 'ZZLIST', '');
insert into AAATST (CNT, BID, TBID, CID, CNAM, KT, LN, DPW) values
  (2, 1, 17, 2, 'NAME', 'varchar', 4,    8),
  (1, 1, 17, 1, 'NO',   'Real',    NULL, 4),
  (4, 1, 17, 4, 'QTY',  'Numeric', NULL, 6),
  (3, 1, 17, 3, 'NOTE', 'nchar',   6,   12);
)"));
        dm.csq.open(ledger.databasePath());
        b.stdb = QStringLiteral("csq");
        b.stnm = QStringLiteral("ZZLIST");
        b.ucSql(SqlKind::CreateTable);
        b.uexSql();
        for (const char* event : {"insert", "update"}) {
            dm.csq.exec(QStringLiteral("create trigger refuse_%1 before %1 on ZZLIST when new.NAME = 'bad' "
                                       "begin select raise(abort, '名前が不正です'); end")
                            .arg(QLatin1String(event)));
        }
        if (!values.isEmpty())
            dm.csq.exec(QStringLiteral("insert into ZZLIST (NO, NAME, NOTE, QTY) values ") + values);
    }

    // Opens the cursor on the builder's SELECT of the table, ordered by NO.
    void open(Cursor& cursor)
    {
        b.stnm = QStringLiteral("ZZLIST");
        b.swh = QStringLiteral(" order by NO ");
        b.ucSql(SqlKind::Select);
        cursor.close();
        cursor.setSql(b.sqw);
        cursor.open();
    }

    // Every stored row in the order the rows were written.
    QStringList stored() const
    {
        return fixture::literalRows(dm.csq.handle(), QStringLiteral("select NO, NAME, NOTE, QTY from ZZLIST order by rowid"));
    }
};
