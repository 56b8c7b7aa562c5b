#include "DataModule.h"

Tdm::Tdm()
    : qkm(csq, selects, QStringLiteral("qkm"), QStringLiteral("select * from akzdty order by cnt")),
      qkl(csq, selects, QStringLiteral("qkl"), QStringLiteral("select * from AKZLST")),
      qkg(csq, selects, QStringLiteral("qkg"), QStringLiteral("select * from AKZLST")),
      qgg(csq, selects, QStringLiteral("qgg"), QStringLiteral("select * from AKZGIO")),
      qzs(csq, selects, QStringLiteral("qzs"), QStringLiteral("select * from LKSZ")),
      qhm(csq, selects, QStringLiteral("qhm"), QStringLiteral("select * from Categories")),
      qst(csq, selects, QStringLiteral("qst"), QStringLiteral("select * from AAATST order by cnt")),
      qw(csq, selects, QStringLiteral("qw"), QStringLiteral("select * from AAATST order by cnt")),
      backups(csq)
{
    csq.whenChanged([this](const TableChange& change) {
        for (Cursor* cursor : cursors())
            cursor->told(change);
        emit changed(change);
    });
    // A step that copies the ledger first may replace or rewrite the rows
    // being edited; the copy and the step take the edit as the user sees it.
    backups.beforeCopying([this] { postEdits(); });
}

void Tdm::finishReads()
{
    for (Cursor* cursor : cursors())
        cursor->finishReading();
}

void Tdm::postEdits()
{
    for (Cursor* cursor : cursors()) {
        if (cursor->isOpen() && cursor->state() != Cursor::State::Browse)
            cursor->post();
    }
}

std::array<Cursor*, 8> Tdm::cursors()
{
    return {&qkm, &qkl, &qkg, &qgg, &qzs, &qhm, &qst, &qw};
}
