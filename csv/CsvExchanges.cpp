/*
 * Holds the fixed list that ties each CSV file name to its database table, the order-by tail for
 * its rows and the page that shows them, built once on the first call.
 */
#include "CsvExchanges.h"

const std::array<CsvExchange, 4>& csvExchanges()
{
    static const std::array<CsvExchange, 4> all{{
        {QStringLiteral("明細.CSV"), QStringLiteral("AKZDTY"), {QStringLiteral(" order by CNT "), {}},
         QStringLiteral("口座明細")},
        {QStringLiteral("口座.CSV"), QStringLiteral("AKZLST"), {QStringLiteral(" order by KID "), {}},
         QStringLiteral("口座編集")},
        {QStringLiteral("残高.CSV"), QStringLiteral("LKSZ"), {QStringLiteral(" order by SD, KID "), {}},
         QStringLiteral("残高集計")},
        {QStringLiteral("現金.CSV"), QStringLiteral("AKZGIO"), {QStringLiteral(" order by cnt "), {}},
         QStringLiteral("現金出納")},
    }};
    return all;
}
