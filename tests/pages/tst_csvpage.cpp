#include <sys/stat.h>

#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTabBar>
#include <QTemporaryDir>

#include "CashBookPage.h"
#include "CsvPage.h"
#include "DataFixture.h"
#include "DataGrid.h"
#include "HeldToPermissions.h"
#include "MainWindowFixture.h"
#include "PageControl.h"

Q_DECLARE_METATYPE(Dialogs::Answer)

namespace {

const QString exporting = QStringLiteral(" CSVﾌｧｲﾙに書出します ");
const QString question = QStringLiteral("現在のﾃｰﾌﾞﾙは消去されますがよろしいですか ");
const QString notFound = QStringLiteral("読込ﾌｧｲﾙが見つかりません:");

// The import's question, with the line that tells what the import will do.
QString asked(const QString& outlook)
{
    return question + u'\n' + outlook;
}

QString csvPath(const QString& file)
{
    return QDir::toNativeSeparators(QDir::currentPath() + QStringLiteral("/口座/CSV/") + file);
}

// The export's closing box: the file it wrote and how many rows.
QString exported(const QString& path, const QString& rows)
{
    return QStringLiteral(" CSV ﾌｧｲﾙに書出を終了しました \n%1 に %2 行を書き出しました").arg(path, rows);
}

QString exported(const QString& path, qsizetype rows)
{
    return exported(path, QString::number(rows));
}

QString imported(int stored)
{
    return QStringLiteral("CSVからの読込終了しました\n%1 行を登録しました").arg(stored);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// From the start-up focus through the tab strip to the CSV page.
bool openCsvPage(MainWindowFixture& f)
{
    if (!f.start())
        return false;
    f.window->pc->tabBar()->setFocus();
    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Right);
    return f.window->pc->currentWidget() == f.window->ts4;
}

// A button pressed the way a user does: by its Alt letter, or, for the
// account list's export whose Alt+C closes the window, by Tab from the tab
// strip and Enter. A shortcut's click arrives once the button has animated.
void pressButton(MainWindowFixture& f, Qt::Key letter)
{
    if (letter == Qt::Key_C) {
        f.window->pc->tabBar()->setFocus();
        for (int n = 0; n < 3; ++n)
            press(Qt::Key_Tab);
        press(Qt::Key_Return);
        return;
    }
    press(letter, Qt::AltModifier);
    QTest::qWait(200);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Real progress windows; each box that follows one waits long enough for a
// progress window still alive to show itself, and notes whether one did.
class ProgressWatchingDialogs : public ScriptedDialogs {
public:
    QWidget* window = nullptr;
    QStringList coveredTexts;

    std::unique_ptr<Progress> progress(const QString& label) override
    {
        ScriptedDialogs::progress(label);
        return MessageBoxDialogs(window).progress(label);
    }
    void information(const QString& text) override
    {
        ScriptedDialogs::information(text);
        if (watched.isEmpty())
            return;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 4500) {
            QTest::qWait(50);
            for (const QProgressDialog* dialog : window->findChildren<QProgressDialog*>()) {
                if (dialog->isVisible()) {
                    coveredTexts << text;
                    return;
                }
            }
        }
    }
};

QStringList rows(MainWindowFixture& f, const QString& table)
{
    return fixture::literalRows(f.dm.csq.handle(), QStringLiteral("select * from ") + table + QStringLiteral(" order by rowid"));
}

// A description typed into the cash book's grid and put into its row with
// Enter, the row not left; then the page keys on to the CSV page.
void typeIntoCashBookGridThenOpenCsvPage(MainWindowFixture& f, const QString& typed)
{
    // The day's first copy is made first, so that the import's is the newest.
    QTRY_COMPARE(f.dm.backups.copies().size(), std::size_t(1));
    DataGrid* grid = f.window->ts5->dg4;
    grid->setFocus();
    grid->selectField(QStringLiteral("TYO"));
    // The first key opens the cell's editor, which takes the rest.
    for (const QChar c : typed)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    press(Qt::Key_Return);
    QCOMPARE(f.dm.qgg.state(), Cursor::State::Edit);
    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(f.window->pc->currentWidget(), static_cast<QWidget*>(f.window->ts4));
}

// The cash book's descriptions in a copy of the ledger.
QStringList descriptionsIn(const QString& copy)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QStringList descriptions = fixture::literalRows(db, QStringLiteral("select TYO from AKZGIO order by rowid"));
    sqlite3_close(db);
    return descriptions;
}

}

// The CSV page driven by its keys: each table out to its file and back, the
// exact bytes written, a spreadsheet's file read in, and what keeps a table
// as it was.
class TestCsvPage : public QObject {
    Q_OBJECT

private slots:
    void roundTripsEachTable_data();
    void roundTripsEachTable();
    void exportsBytesAsWindowsWrites();
    void importsSpreadsheetFile();
    void stoppedWorkKeepsTableAndFile();
    void leftOutLinesListedUpToFive_data();
    void leftOutLinesListedUpToFive();
    void questionCountsInThousands();
    void exportCountsInThousands();
    void onlyYesReplacesRows_data();
    void onlyYesReplacesRows();
    void unreadableFileKeepsRows();
    void fifoIsNamedWithoutWaiting();
    void folderFollowsCurrentDirectory();
    void altLettersPressTheirButtons_data();
    void altLettersPressTheirButtons();
    void followsCatalogueOfItsOwn();
    void resultIsNotCoveredByProgress();
    void pendingGridEditGoesIntoTheCopy();
    void failedPendingEditStopsTheImport();
};

void TestCsvPage::roundTripsEachTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("exportKey");
    QTest::addColumn<int>("importKey");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("outlook");

    // Rows go in out of the export's order; an empty text comes back NULL.
    QTest::newRow("AKZDTY") << "AKZDTY" << "明細.CSV" << int(Qt::Key_A) << int(Qt::Key_B)
                            << "(3, 1, '2023/01/03', 12, 500, NULL, -490, 'ﾀｸｼｰ ''A'' 代'),"
                               "(1, 2, '2023/01/01', 3, NULL, 10, 10, ''),"
                               "(2, 1, '2023/01/02', 3, NULL, 0, 10, 'a,b')"
                            << QStringList{"1,2,'2023/01/01',3,NULL,10,10,NULL", "2,1,'2023/01/02',3,NULL,0,10,'a,b'",
                                           "3,1,'2023/01/03',12,500,NULL,-490,'ﾀｸｼｰ 'A' 代'"}
                            << "明細.CSV 3 行 で 口座明細の 4 行を置き換えます";
    QTest::newRow("AKZLST") << "AKZLST" << "口座.CSV" << int(Qt::Key_C) << int(Qt::Key_D)
                            << "(2, 1, '普通', 'ﾐｽﾞﾎ O''Brien', '058', '', 'a,b'),"
                               "(1, 2, '定期', 'ゆうちょ①', '001', '1234567', NULL)"
                            << QStringList{"1,2,'定期','ゆうちょ①','001','1234567',NULL",
                                           "2,1,'普通','ﾐｽﾞﾎ O'Brien','058',NULL,'a,b'"}
                            << "口座.CSV 2 行 で 口座編集の 3 行を置き換えます";
    QTest::newRow("LKSZ") << "LKSZ" << "残高.CSV" << int(Qt::Key_E) << int(Qt::Key_F)
                          << "(2, 99, 'SD計', NULL, 300, NULL, '2023/03/31'),"
                             "(1, 3, '髙島屋', '2023/03/01', -5, '～', '2023/03/31'),"
                             "(2, 2, '三井', '2023/03/03', 7, NULL, '2023/03/31'),"
                             "(1, 1, 'ゆうちょ', '2023/03/02', 305, '', '2023/03/31')"
                          << QStringList{"1,1,'ゆうちょ','2023/03/02',305,NULL,'2023/03/31'",
                                         "1,3,'髙島屋','2023/03/01',-5,'～','2023/03/31'",
                                         "2,2,'三井','2023/03/03',7,NULL,'2023/03/31'",
                                         "2,99,'SD計',NULL,300,NULL,'2023/03/31'"}
                          << "残高.CSV 4 行 で 残高集計の 5 行を置き換えます";
    QTest::newRow("AKZGIO") << "AKZGIO" << "現金.CSV" << int(Qt::Key_G) << int(Qt::Key_H)
                            << "(20, '2023/02/05', 100, 20, 2920, '∑'), (10, '2023/02/01', NULL, 3000, 3000, '繰越')"
                            << QStringList{"10,'2023/02/01',NULL,3000,3000,'繰越'",
                                           "20,'2023/02/05',100,20,2920,'∑'"}
                            << "現金.CSV 2 行 で 現金出納の 3 行を置き換えます";
}

void TestCsvPage::roundTripsEachTable()
{
    QFETCH(QString, table);
    QFETCH(QString, file);
    QFETCH(int, exportKey);
    QFETCH(int, importKey);
    QFETCH(QString, values);
    QFETCH(QStringList, expected);
    QFETCH(QString, outlook);
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    f.exec(QStringLiteral("delete from %1; insert into %1 values %2").arg(table, values));

    pressButton(f, Qt::Key(exportKey));
    // A row that only the import can take away.
    f.exec(QStringLiteral("insert into %1 default values").arg(table));
    pressButton(f, Qt::Key(importKey));

    QCOMPARE(rows(f, table), expected);
    QCOMPARE(f.dialogs.texts(), QStringList({exporting, exported(csvPath(file), expected.size()), asked(outlook),
                                             imported(int(expected.size()))}));
    // Both counted every row.
    QCOMPARE(f.dialogs.watched.size(), 2);
    for (const ScriptedDialogs::Watched& progress : f.dialogs.watched) {
        QCOMPARE(progress.done, expected.size());
        QCOMPARE(progress.total, expected.size());
    }
}

// Stopped part-way, an export leaves the file it would have replaced and an
// import the rows it would have replaced.
void TestCsvPage::stoppedWorkKeepsTableAndFile()
{
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    f.exec(QStringLiteral("delete from AKZGIO; insert into AKZGIO values (1, '2023/01/05', NULL, 2000, 2000, '繰越')"));
    pressButton(f, Qt::Key_G);
    const QString path = csvPath(QStringLiteral("現金.CSV"));
    const QByteArray before = readFile(path);
    f.exec(QStringLiteral("insert into AKZGIO values (2, '2023/01/06', 300, NULL, 1700, 'a'),"
                          " (3, '2023/01/07', 300, NULL, 1400, 'b')"));
    const QStringList stored = rows(f, QStringLiteral("AKZGIO"));
    f.dialogs.shown.clear();
    f.dialogs.stopAt = 1;

    pressButton(f, Qt::Key_G);
    QCOMPARE(readFile(path), before);
    writeFile(path, QByteArray("7,2023/02/01,,1,1,x\r\n8,2023/02/02,,1,2,y\r\n"));
    pressButton(f, Qt::Key_H);

    QCOMPARE(rows(f, QStringLiteral("AKZGIO")), stored);
    QCOMPARE(f.dialogs.texts(),
             QStringList({exporting, path + QStringLiteral(" への書出を中止しました。ﾌｧｲﾙは元のままです"),
                          asked(QStringLiteral("現金.CSV 2 行 で 現金出納の 3 行を置き換えます")),
                          path + QStringLiteral(" の読込を中止しました。表は元のままです")}));
}

// CP932, CR LF after every line, NULL as nothing, a negative number, a quote
// and half-width katakana, the characters whose bytes Windows chooses among
// duplicates, and a report of what will not come back.
void TestCsvPage::exportsBytesAsWindowsWrites()
{
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    f.exec(QStringLiteral("delete from AKZGIO; insert into AKZGIO values"
                          " (2, '2023/01/06', -300, NULL, 2300, 'ﾀｸｼｰ O''Neil ①～髙∑'),"
                          " (1, '2023/01/05', NULL, 2000, 2000, '繰越'),"
                          " (3, '2023,01', NULL, NULL, 0, 'a,b €')"));
    pressButton(f, Qt::Key_G);

    QCOMPARE(readFile(csvPath(QStringLiteral("現金.CSV"))),
             QByteArray("1,2023/01/05,,2000,2000,\x8c\x4a\x89\x7a\r\n"
                        "2,2023/01/06,-300,,2300,\xc0\xb8\xbc\xb0 O'Neil \x87\x40\x81\x60\xfb\xfc\x87\x94\r\n"
                        "3,2023,01,,,0,a,b ?\r\n"));
    QCOMPARE(f.dialogs.texts(),
             QStringList({exporting, exported(csvPath(QStringLiteral("現金.CSV")), 3) + QStringLiteral("\n「,」や改行などを含むため読み込むと元に戻らない値が 1 個あります"
                                                               "\nｺｰﾄﾞﾍﾟｰｼﾞ932にない 1 文字を「?」で書き出しました")}));
}

// A file as a Japanese Windows spreadsheet saves it, with a blank line, lines
// with fewer and more fields, a bad number and a byte no code page 932 text
// holds, edited by hand.
void TestCsvPage::importsSpreadsheetFile()
{
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    writeFile(csvPath(QStringLiteral("現金.CSV")),
              QByteArray("1,2023/04/01,,5000,5000,\x8c\x4a\x89\x7a\r\n"                              // 繰越
                         "2,2023/04/02,1200,,3800,\"\xba\xb0\xcb\xb0 \"\"\xcc\xde\xda\xdd\xc4\xde\"\"\"\r\n"  // "ｺｰﾋｰ ""ﾌﾞﾚﾝﾄﾞ"""
                         "3,2023/04/03,\x87\x40\xfb\xfc\x81\x60\r\n"                             // ①髙～
                         "\r\n"
                         "5,2023/04/05,300,,3500,\xc0\xb8\xbc\xb0,\x89\x77\x82\xa9\x82\xe7,\x89\x4a\r\n"  // ﾀｸｼｰ,駅から,雨
                         "6,2023/04/06,\"1,200\",,2300,\xca\xde\xbd\r\n"                        // ﾊﾞｽ
                         "7,2023/04/07,,100,3400,\x85\x40\r\n"
                         "8,2023/04/08,-50,,3450,\x95\xd4\x8b\xe0\r\n"));                        // 返金
    fixture::StatementTrace trace(f.dm.csq.handle());
    pressButton(f, Qt::Key_H);
    // The catalogue is read at most once for the whole file, not once a line:
    // the program keeps what it read at start-up.
    QVERIFY(trace.statements().filter(QStringLiteral("AAATST")).size() <= 1);

    QCOMPARE(rows(f, QStringLiteral("AKZGIO")),
             QStringList({"1,'2023/04/01',NULL,5000,5000,'繰越'",
                          "2,'2023/04/02',1200,NULL,3800,'\"ｺｰﾋｰ \"\"ﾌﾞﾚﾝﾄﾞ\"\"\"'",
                          "3,'2023/04/03',NULL,NULL,NULL,'①髙～'",
                          "NULL,NULL,NULL,NULL,NULL,NULL",
                          "5,'2023/04/05',300,NULL,3500,'ﾀｸｼｰ,駅から,雨'",
                          "8,'2023/04/08',-50,NULL,3450,'返金'"}));
    QCOMPARE(f.dialogs.texts(),
             QStringList({asked(QStringLiteral("現金.CSV 8 行 (除外 2 行) で 現金出納の 1 行を置き換えます")),
                          imported(6) + QStringLiteral("\n2 行を読み飛ばしました"
                                                                 "\n6 行目: SG の値 '\"1' は数値ではありません"
                                                                 "\n7 行目: ｺｰﾄﾞﾍﾟｰｼﾞ932で読めないﾊﾞｲﾄがあります")}));
}

void TestCsvPage::leftOutLinesListedUpToFive_data()
{
    QTest::addColumn<int>("bad");
    QTest::addColumn<QString>("more");

    QTest::newRow("five, all listed") << 5 << QString();
    QTest::newRow("six, one more") << 6 << QStringLiteral("\nほか 1 行");
}

void TestCsvPage::leftOutLinesListedUpToFive()
{
    QFETCH(int, bad);
    QFETCH(QString, more);
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    QByteArray file("1,2023/04/01,,5000,5000,a\r\n");
    QString listed;
    for (int n = 0; n < bad; ++n) {
        file += QByteArray("9,2023/04/02,x") + QByteArray::number(n) + QByteArray(",,1,b\r\n");
        if (n < 5)
            listed += QStringLiteral("\n%1 行目: SG の値 'x%2' は数値ではありません").arg(n + 2).arg(n);
    }
    writeFile(csvPath(QStringLiteral("現金.CSV")), file);
    pressButton(f, Qt::Key_H);

    QCOMPARE(f.dialogs.texts(),
             QStringList({asked(QStringLiteral("現金.CSV %1 行 (除外 %2 行) で 現金出納の 1 行を置き換えます")
                                    .arg(bad + 1)
                                    .arg(bad)),
                          imported(1) + QStringLiteral("\n%1 行を読み飛ばしました").arg(bad) + listed + more}));
}

// The question's counts are grouped by thousands, as the user reads them.
void TestCsvPage::questionCountsInThousands()
{
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    QByteArray file;
    for (int n = 1; n <= 1234; ++n)
        file += QByteArray::number(n) + QByteArray(",2023/04/01,,1,1,a\r\n");
    file += QByteArray("x,2023/04/02,,1,1,b\r\n9,2023/04/02,y,,1,b\r\n");
    writeFile(csvPath(QStringLiteral("現金.CSV")), file);
    f.exec(QStringLiteral("insert into AKZGIO (CNT) values (2), (3)"));
    f.dialogs.answers = {Dialogs::Answer::No};
    pressButton(f, Qt::Key_H);

    QCOMPARE(f.dialogs.texts(),
             QStringList({asked(QStringLiteral("現金.CSV 1,236 行 (除外 2 行) で 現金出納の 3 行を置き換えます"))}));
    QCOMPARE(rows(f, QStringLiteral("AKZGIO")).size(), 3);
}

// So are the rows an export wrote.
void TestCsvPage::exportCountsInThousands()
{
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    f.exec(QStringLiteral("with recursive n(i) as (select 2 union all select i + 1 from n where i < 1234)"
                          " insert into AKZGIO (CNT, DT, NG, ZG, TYO) select i, '2023/04/01', 1, i, 'a' from n"));
    pressButton(f, Qt::Key_G);

    const QString path = csvPath(QStringLiteral("現金.CSV"));
    QCOMPARE(f.dialogs.texts(), QStringList({exporting, exported(path, QStringLiteral("1,234"))}));
    QCOMPARE(readFile(path).count("\r\n"), 1234);
}

void TestCsvPage::onlyYesReplacesRows_data()
{
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::addColumn<int>("count");
    QTest::newRow("yes") << Dialogs::Answer::Yes << 1;
    QTest::newRow("no") << Dialogs::Answer::No << 2;
    QTest::newRow("box closed") << Dialogs::Answer::None << 2;
}

void TestCsvPage::onlyYesReplacesRows()
{
    QFETCH(Dialogs::Answer, answer);
    QFETCH(int, count);
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    f.exec(QStringLiteral("insert into AKZLST (KID) values (2)"));
    writeFile(csvPath(QStringLiteral("口座.CSV")), "5,1,,,,,\r\n");
    f.dialogs.answers = {answer};
    pressButton(f, Qt::Key_D);
    QCOMPARE(rows(f, QStringLiteral("AKZLST")).size(), count);
    QCOMPARE(f.dialogs.texts().value(0), asked(QStringLiteral("口座.CSV 1 行 で 口座編集の 2 行を置き換えます")));
}

void TestCsvPage::unreadableFileKeepsRows()
{
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    const QStringList before = rows(f, QStringLiteral("AKZDTY"));
    const QString path = csvPath(QStringLiteral("明細.CSV"));
    writeFile(path, "5,1,2023/05/01,3,,10,20,x\r\n");
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    {
        HeldToPermissions held;
        pressButton(f, Qt::Key_B);
    }
    // The file is read before the question, which a file that cannot be read
    // never reaches.
    QCOMPARE(rows(f, QStringLiteral("AKZDTY")), before);
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(f.dialogs.shown[0].text, QStringLiteral("読込ﾌｧｲﾙ %1 を読めません(Permission denied)").arg(path));
}

// A FIFO in place of the file: named at once, before the question, and the
// table and the FIFO stay as they were; the export does not replace it.
void TestCsvPage::fifoIsNamedWithoutWaiting()
{
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    const QStringList before = rows(f, QStringLiteral("AKZDTY"));
    const QString path = csvPath(QStringLiteral("明細.CSV"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    pressButton(f, Qt::Key_B);
    pressButton(f, Qt::Key_A);

    const QString fifo = QStringLiteral("(通常のファイルではなく名前付きパイプ(FIFO)です)");
    QCOMPARE(f.dialogs.texts(), QStringList({QStringLiteral("読込ﾌｧｲﾙ %1 を読めません").arg(path) + fifo, exporting,
                                             QStringLiteral("書出ﾌｧｲﾙ %1 に書き込めません").arg(path) + fifo}));
    QCOMPARE(f.dialogs.shown[0].kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(rows(f, QStringLiteral("AKZDTY")), before);
    QVERIFY(QFileInfo(path).isFile() == false && QFileInfo::exists(path));
}

// The folder is the one below the current directory at the click, made with
// its parents; an export replaces its file without a question.
void TestCsvPage::folderFollowsCurrentDirectory()
{
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString path = csvPath(QStringLiteral("現金.CSV"));

    pressButton(f, Qt::Key_H);
    QVERIFY(QFileInfo(QFileInfo(path).path()).isDir());
    pressButton(f, Qt::Key_G);
    f.exec(QStringLiteral("update AKZGIO set ZG = 99"));
    pressButton(f, Qt::Key_G);
    QDir::setCurrent(f.ledger.path());

    QCOMPARE(readFile(path), QByteArray("1,2022/10/07,,10,99,\x8c\x4a\x89\x7a\r\n"));
    QVERIFY(!QDir(f.ledger.path()).exists(QStringLiteral("口座")));
    QCOMPARE(f.dialogs.texts(),
             QStringList({notFound + path, exporting, exported(path, 1), exporting, exported(path, 1)}));
}

void TestCsvPage::altLettersPressTheirButtons_data()
{
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("exports");
    QTest::newRow("A") << int(Qt::Key_A) << "明細.CSV" << true;
    QTest::newRow("B") << int(Qt::Key_B) << "明細.CSV" << false;
    QTest::newRow("D") << int(Qt::Key_D) << "口座.CSV" << false;
    QTest::newRow("E: an empty table") << int(Qt::Key_E) << "残高.CSV" << true;
    QTest::newRow("F") << int(Qt::Key_F) << "残高.CSV" << false;
    QTest::newRow("G") << int(Qt::Key_G) << "現金.CSV" << true;
    QTest::newRow("H") << int(Qt::Key_H) << "現金.CSV" << false;
}

void TestCsvPage::altLettersPressTheirButtons()
{
    QFETCH(int, letter);
    QFETCH(QString, file);
    QFETCH(bool, exports);
    MainWindowFixture f;
    QVERIFY(openCsvPage(f));
    pressButton(f, Qt::Key(letter));
    const QString path = csvPath(file);
    // An export says as many rows as its file has lines.
    QCOMPARE(f.dialogs.texts(), exports ? QStringList({exporting, exported(path, readFile(path).count("\r\n"))})
                                        : QStringList({notFound + path}));
    QCOMPARE(QFile::exists(path), exports);
    if (letter == Qt::Key_E)
        QCOMPARE(readFile(path), QByteArray());
}

// Other table ids, a Real balance, a short description and an extra column:
// the file follows the catalogue.
void TestCsvPage::followsCatalogueOfItsOwn()
{
    MainWindowFixture f;
    f.exec(QStringLiteral("update AAATBN set TBID = TBID + 40; update AAATST set TBID = TBID + 40;"
                          "update AAATST set KT = 'Real' where TBID = 43 and CNAM = 'ZG';"
                          "update AAATST set LN = 4 where TBID = 43 and CNAM = 'TYO';"
                          "insert into AAATST values (7, 1, 43, 7, 'MEMO', 'varchar', 2, 8)"));
    QVERIFY(openCsvPage(f));
    writeFile(csvPath(QStringLiteral("現金.CSV")), "1,2023/06/01,,10,10,abcdef,xyz\r\n"
                                                   "2,2023/06/02,1,,9,gh\r\n");
    pressButton(f, Qt::Key_H);
    QCOMPARE(f.column(QStringLiteral("select typeof(ZG) || ' ' || quote(TYO) || ' ' || quote(MEMO) from AKZGIO")),
             QStringList({"real 'abcd' 'xy'", "real NULL 'gh'"}));
    pressButton(f, Qt::Key_G);
    QCOMPARE(readFile(csvPath(QStringLiteral("現金.CSV"))),
             QByteArray("1,2023/06/01,,10,10,abcd,xy\r\n2,2023/06/02,1,,9,,gh\r\n"));
}

// The progress window of a short export or import is gone before its result
// box, and stays gone past the delay after which it would show itself.
void TestCsvPage::resultIsNotCoveredByProgress()
{
    TestLedger ledger;
    Tdm dm;
    ProgressWatchingDialogs dialogs;
    TmavoF window(dm, &dialogs);
    dialogs.window = &window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.ts4->c7wtBClick();
    window.ts4->c8rdBClick();
    QCOMPARE(dialogs.texts(), QStringList({exporting, exported(csvPath(QStringLiteral("現金.CSV")), 1), asked(QStringLiteral("現金.CSV 1 行 で 現金出納の 1 行を置き換えます")), imported(1)}));
    QCOMPARE(dialogs.coveredTexts, QStringList());
}

// A description typed into the cash book's grid is stored before the import
// and kept in the copy made for it, and the cash book then shows the rows
// imported.
void TestCsvPage::pendingGridEditGoesIntoTheCopy()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    writeFile(csvPath(QStringLiteral("現金.CSV")), "7,2023/02/01,,500,500,x\r\n8,2023/02/02,100,,400,y\r\n");
    typeIntoCashBookGridThenOpenCsvPage(f, QStringLiteral("typed"));
    pressButton(f, Qt::Key_H);

    QCOMPARE(f.dialogs.texts(), QStringList({asked(QStringLiteral("現金.CSV 2 行 で 現金出納の 1 行を置き換えます")),
                                             imported(2)}));
    QCOMPARE(rows(f, QStringLiteral("AKZGIO")),
             QStringList({"7,'2023/02/01',NULL,500,500,'x'", "8,'2023/02/02',100,NULL,400,'y'"}));
    const std::vector<LedgerCopy> copies = f.dm.backups.copies();
    QVERIFY(!copies.empty());
    QCOMPARE(copies.front().operation, QStringLiteral("CSV読込"));
    QCOMPARE(descriptionsIn(copies.front().path), QStringList{"'typed'"});

    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(f.window->pc->currentWidget(), static_cast<QWidget*>(f.window->ts5));
    QCOMPARE(f.dm.qgg.recordCount(), 2);
    QCOMPARE(f.dm.qgg.value(1, f.dm.qgg.fieldIndex(QStringLiteral("TYO"))).text, QStringLiteral("y"));
    QCOMPARE(f.dialogs.texts().size(), 2);
}

// An edit that cannot be stored (its row deleted meanwhile) stops the import
// with its reason, before the copy: the table stays as it was.
void TestCsvPage::failedPendingEditStopsTheImport()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    writeFile(csvPath(QStringLiteral("現金.CSV")), "7,2023/02/01,,500,500,x\r\n");
    typeIntoCashBookGridThenOpenCsvPage(f, QStringLiteral("typed"));
    f.exec(QStringLiteral("delete from AKZGIO; insert into AKZGIO values (5, '2023/01/05', NULL, 9, 9, 'kept')"));
    pressButton(f, Qt::Key_H);

    QCOMPARE(rows(f, QStringLiteral("AKZGIO")), QStringList{"5,'2023/01/05',NULL,9,9,'kept'"});
    QCOMPARE(f.dm.backups.copies().size(), std::size_t(1));
    QCOMPARE(f.dialogs.shown.size(), 2);
    QCOMPARE(f.dialogs.shown[1].kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(f.dialogs.shown[1].text,
             QStringLiteral("AKZGIO の行が見つかりません(ほかの操作で変更または削除されています)"));
}

QTEST_MAIN(TestCsvPage)
#include "tst_csvpage.moc"
