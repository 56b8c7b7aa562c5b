/*
 * Gives each query its connection, its name and its starting SELECT; qkl and qkg start from the
 * same text, as do qst and qw, yet each is a separate object.
 */
#include "Data.h"

Tdm::Tdm()
    : qkm(csq, QStringLiteral("qkm"), QStringLiteral("select * from akzdty order by cnt")),
      qkl(csq, QStringLiteral("qkl"), QStringLiteral("select * from AKZLST")),
      qkg(csq, QStringLiteral("qkg"), QStringLiteral("select * from AKZLST")),
      qgg(csq, QStringLiteral("qgg"), QStringLiteral("select * from AKZGIO")),
      qzs(csq, QStringLiteral("qzs"), QStringLiteral("select * from LKSZ")),
      qst(csq, QStringLiteral("qst"), QStringLiteral("select * from AAATST order by cnt")),
      qw(csq, QStringLiteral("qw"), QStringLiteral("select * from AAATST order by cnt"))
{
}
