#include "CsvPage.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "Controls.h"

using namespace Controls;

CsvPage::CsvPage(PageContext& ctx, QWidget* parent) : Page(QStringLiteral("ts4"), ctx, parent)
{
    QFrame* a41P = panel(this, QStringLiteral("a41P"), 50);
    label(a41P, QStringLiteral("Label11"), QStringLiteral("口座関係ﾃｰﾌﾞﾙCSV読書"), 32, 8);
    QFrame* a42P = panel(this, QStringLiteral("a42P"), 320);
    label(a42P, QStringLiteral("Label12"), QStringLiteral("テーブル    |ファイル名|実際のﾃｰﾌﾞﾙ名(参考)"), 8, 16);
    label(a42P, QStringLiteral("Label13"), QStringLiteral("口座明細    |明細.CSV  |AKZDTY |"), 8, 64);
    label(a42P, QStringLiteral("Label14"), QStringLiteral("口座リスト  |口座.CSV  |AKZLST |"), 8, 112);
    label(a42P, QStringLiteral("Label15"), QStringLiteral("口座残高表  |残高.CSV  |LKSZ   |"), 8, 160);
    label(a42P, QStringLiteral("Label24"), QStringLiteral("現金出納表  |現金.CSV  |AKZGIO |"), 8, 208);
    label(a42P, QStringLiteral("Label16"),
          QStringLiteral("書出ファイルはMavo.exeの下の口座\\CSVのフォルダに作成します"), 8, 280);
    c1mwtB = button(a42P, QStringLiteral("c1mwtB"), QStringLiteral("書出(&A)"), 456, 64, 100, 25);
    c2mrdB = button(a42P, QStringLiteral("c2mrdB"), QStringLiteral("読込(&B)"), 624, 64, 100, 25);
    c3lwtB = button(a42P, QStringLiteral("c3lwtB"), QStringLiteral("書出(&C)"), 456, 112, 100, 25);
    c4lrdB = button(a42P, QStringLiteral("c4lrdB"), QStringLiteral("読込(&D)"), 624, 112, 100, 25);
    c5zwtB = button(a42P, QStringLiteral("c5zwtB"), QStringLiteral("書出(&E)"), 456, 160, 100, 25);
    c6zrdB = button(a42P, QStringLiteral("c6zrdB"), QStringLiteral("読込(&F)"), 624, 160, 100, 25);
    c7wtB = button(a42P, QStringLiteral("c7wtB"), QStringLiteral("書出(&G)"), 456, 208, 100, 25);
    c8rdB = button(a42P, QStringLiteral("c8rdB"), QStringLiteral("読込(&H)"), 624, 208, 100, 25);
    describeBy(c1mwtB, QStringLiteral("Label13"));
    describeBy(c2mrdB, QStringLiteral("Label13"));
    describeBy(c3lwtB, QStringLiteral("Label14"));
    describeBy(c4lrdB, QStringLiteral("Label14"));
    describeBy(c5zwtB, QStringLiteral("Label15"));
    describeBy(c6zrdB, QStringLiteral("Label15"));
    describeBy(c7wtB, QStringLiteral("Label24"));
    describeBy(c8rdB, QStringLiteral("Label24"));
    // Alt+C belongs to the close button, which comes first in the window;
    // two visible buttons on one letter would leave Alt+C pressing neither.
    c3lwtB->setShortcut(QKeySequence());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(a41P);
    layout->addWidget(a42P);
    layout->addStretch(1);
    tabOrder_ = {c1mwtB, c2mrdB, c3lwtB, c4lrdB, c5zwtB, c6zrdB, c7wtB, c8rdB};
}
