/*
 * Writes four ledger tables to CSV files and reads them back, one pair of buttons per table. Each
 * button calls uq5CSV with its number, which picks the table and the direction. An export selects
 * the rows and writes them out with a progress display. An import checks and reads the file, says
 * what it would replace, and asks; after a Yes it has the backups copied before the table is
 * overwritten. Both end in a summary message.
 */
#include "CsvPage.h"

#include <array>

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "Builder.h"
#include "Controls.h"
#include "CsvExchanges.h"
#include "CsvExport.h"
#include "CsvFile.h"
#include "CsvImport.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "Errors.h"
#include "Numbers.h"
#include "Structure.h"

using namespace Controls;

namespace {

// "現金.CSV 1,234 行 (除外 2 行) で 現金出納の 980 行を置き換えます"
QString importOutlook(const QString& path, const QString& page, const ImportPreview& preview, int rowsNow)
{
    const QString leftOut =
        preview.leftOut > 0 ? QStringLiteral(" (除外 %1 行)").arg(Numbers::grouped(preview.leftOut)) : QString();
    // The texts go into one arg call together, so a file name containing something like "%2" is
    // not taken for a placeholder.
    return QStringLiteral("%1 %2 行%3 で %4の %5 行を置き換えます")
        .arg(QFileInfo(path).fileName(), Numbers::grouped(preview.lines), leftOut, page, Numbers::grouped(rowsNow));
}

// The folder below the current directory of this moment, made with its
// parents when missing. A folder that cannot be made is not reported here:
// the file in it then fails to open, and that error names the file.
QString csvFolder()
{
    const QString folder = QDir::currentPath() + QStringLiteral("/口座/CSV/");
    QDir().mkpath(folder);
    return folder;
}

// The file is named by its whole path: the page's label speaks of a folder
// below the program, while the file goes below the ledger's folder.
QString exportSummary(const QString& path, const ExportResult& result)
{
    QString text = QStringLiteral(" CSV ﾌｧｲﾙに書出を終了しました ");
    text += QStringLiteral("\n%1 に %2 行を書き出しました").arg(path, Numbers::grouped(result.rows));
    // The two notes below appear only when their count is above zero, so an export without such
    // values reports just the path and the rows.
    if (result.unsafeValues > 0)
        text += QStringLiteral("\n「,」や改行などを含むため読み込むと元に戻らない値が %1 個あります")
                    .arg(result.unsafeValues);
    if (result.substitutedChars > 0)
        text += QStringLiteral("\nｺｰﾄﾞﾍﾟｰｼﾞ932にない %1 文字を「?」で書き出しました")
                    .arg(result.substitutedChars);
    return text;
}

QString importSummary(const ImportResult& result)
{
    // At most five left-out lines are spelled out, which keeps the message box short; the rest are
    // given as a number.
    constexpr int listed = 5;
    QString text = QStringLiteral("CSVからの読込終了しました\n%1 行を登録しました").arg(result.stored);
    const int leftOut = int(result.leftOut.size());
    if (leftOut == 0)
        return text;
    text += QStringLiteral("\n%1 行を読み飛ばしました").arg(leftOut);
    for (int i = 0; i < qMin(leftOut, listed); ++i) {
        const LeftOutLine& line = result.leftOut[size_t(i)];
        text += QStringLiteral("\n%1 行目: %2").arg(line.line).arg(line.reason);
    }
    // With 8 lines left out, five are listed and this adds "ほか 3 行".
    if (leftOut > listed)
        text += QStringLiteral("\nほか %1 行").arg(leftOut - listed);
    return text;
}

}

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
    // The buttons repeat the same two captions in each row, so each is tied to the label that
    // names its table. The labels are found by object name, so a renamed label must be renamed
    // here too.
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
    // The stretch takes the spare height, so both panels stay at the top.
    layout->addStretch(1);
    tabOrder_ = {c1mwtB, c2mrdB, c3lwtB, c4lrdB, c5zwtB, c6zrdB, c7wtB, c8rdB};

    // Pairs each button with its handler so that one loop can connect them all with the same error
    // handling.
    const std::array<std::pair<QPushButton*, void (CsvPage::*)()>, 8> clicks{{
        {c1mwtB, &CsvPage::c1mwtBClick},
        {c2mrdB, &CsvPage::c2mrdBClick},
        {c3lwtB, &CsvPage::c3lwtBClick},
        {c4lrdB, &CsvPage::c4lrdBClick},
        {c5zwtB, &CsvPage::c5zwtBClick},
        {c6zrdB, &CsvPage::c6zrdBClick},
        {c7wtB, &CsvPage::c7wtBClick},
        {c8rdB, &CsvPage::c8rdBClick},
    }};
    for (const auto& [button, click] : clicks) {
        // Each click runs inside guarded with the page's dialogs, so a handler needs no error
        // handling of its own. this->ctx is the member, as the lambda does not capture the
        // constructor's parameter.
        connect(button, &QPushButton::clicked, this,
                [this, click] { guarded(this->ctx.dialogs, [this, click] { (this->*click)(); }); });
    }
}

void CsvPage::c1mwtBClick()
{
    uq5CSV(1);
}

void CsvPage::c2mrdBClick()
{
    uq5CSV(2);
}

void CsvPage::c3lwtBClick()
{
    uq5CSV(3);
}

void CsvPage::c4lrdBClick()
{
    uq5CSV(4);
}

void CsvPage::c5zwtBClick()
{
    uq5CSV(5);
}

void CsvPage::c6zrdBClick()
{
    uq5CSV(6);
}

void CsvPage::c7wtBClick()
{
    uq5CSV(7);
}

void CsvPage::c8rdBClick()
{
    uq5CSV(8);
}

// Kinds run from 1 to 8 in button order: odd numbers export, even ones import, and two neighbours
// share a table. Any other number is ignored.
void CsvPage::uq5CSV(int kind)
{
    if (kind < 1 || kind > 8)
        return;
    // Kinds 5 and 6 both give index 2, the third exchange, since 4 / 2 and 5 / 2 are both 2 in
    // whole numbers. The exchanges must therefore stay in the order of the button rows.
    const CsvExchange& exchange = csvExchanges()[size_t(kind - 1) / 2];
    // csvFolder runs for imports as well, so pressing a read button also creates the folder if it
    // is missing.
    const QString path = QDir::toNativeSeparators(csvFolder() + exchange.file);
    if (kind % 2 == 1)
        exportCsv(path, exchange);
    else
        importCsv(path, exchange);
}

void CsvPage::exportCsv(const QString& path, const CsvExchange& exchange)
{
    ctx.dialogs.information(QStringLiteral(" CSVﾌｧｲﾙに書出します "));
    const BuiltStatement rows = ctx.b.select(exchange.table, exchange.order);
    // An empty statement means the catalogue has no such table; the builder
    // has said so.
    if (rows.isEmpty())
        return;
    // The lambda takes its locals by reference, and its result comes back through withProgress, so
    // the summary is shown after the work has ended.
    const ExportResult result = withProgress(ctx.dialogs, QStringLiteral("%1 に書き出しています").arg(path),
                                             [&](Progress& progress) {
                                                 return exportTable(ctx.dm.csq, rows, path, progress);
                                             });
    ctx.dialogs.information(exportSummary(path, result));
}

// The file is read and the table's structure looked up before the question,
// so that the question can say what the import will do.
void CsvPage::importCsv(const QString& path, const CsvExchange& exchange)
{
    // A missing file gets a plain message and ends the import before the catalogue or the table is
    // touched.
    if (!QFileInfo::exists(path)) {
        ctx.dialogs.information(QStringLiteral("読込ﾌｧｲﾙが見つかりません:") + path);
        return;
    }
    checkCsvFileToRead(path);
    // The catalogue is read once for the whole file.
    const TableStructure* found = ctx.b.structureOf(exchange.table);
    // Without a structure there is nothing to match the file against, so the import ends before
    // the file is read.
    if (!found)
        return;
    // A copy, so that the preview and the import work from the same structure, whatever becomes of
    // the one pointed to while the question is open.
    const TableStructure table = *found;
    // The text is read once and used for both the preview and the import, so a file changed while
    // the question is open does not alter what was agreed to.
    const CsvText file = readCsvText(path);
    const QString outlook = importOutlook(path, exchange.page, previewImport(table, file),
                                          tableRows(ctx.dm.csq, table));
    // Any answer but Yes, including a closed dialog, leaves the table as it is.
    if (ctx.dialogs.question(QStringLiteral("現在のﾃｰﾌﾞﾙは消去されますがよろしいですか \n") + outlook)
        != Dialogs::Answer::Yes)
        return;
    const ImportResult result = withProgress(ctx.dialogs, QStringLiteral("%1 を読み込んでいます").arg(path),
                                             [&](Progress& progress) {
                                                 // The copy has to come before importText, which
                                                 // replaces the rows. If it throws, the import is not
                                                 // reached and the table keeps its rows.
                                                 ctx.dm.backups.copyBefore(CopyReason::CsvImport, progress);
                                                 return importText(ctx.dm.csq, table, file, path, progress);
                                             });
    ctx.dialogs.information(importSummary(result));
}
