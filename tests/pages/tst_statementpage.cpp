#include <QtTest>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTemporaryDir>

#include "Cp932.h"
#include "CsvPage.h"
#include "LedgerPage.h"
#include "DataFixture.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"
#include "PageControl.h"
#include "PlainGrid.h"
#include "StatementPage.h"

using namespace Keyboard;

namespace {

// Account 1 opens with 100,000 yen; account 2 holds the table's highest CNT,
// after which every imported row is numbered.
const QString ledgerRows = QStringLiteral(
    "delete from AKZDTY; delete from AKZLST;"
    "insert into AKZLST values (1, 1, '普通', 'みずほ', '101', '1111111', ''), (2, 1, '普通', 'りそな', '202', '2222222', '');"
    "insert into AKZDTY values (1, 1, '2000/01/01', 1, NULL, 100000, 100000, '繰越'),"
    " (5, 2, '2000/01/01', 1, NULL, 50, 50, 'x');");

QByteArray cp932(const QString& text)
{
    QByteArray bytes;
    Cp932Encoder().append(text, bytes);
    return bytes;
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

StatementPage& page(MainWindowFixture& f)
{
    return *f.window->ts6;
}

// The page reached as a user does, from the CSV page, with the focus in its
// account field.
bool openPage(MainWindowFixture& f)
{
    if (!f.start())
        return false;
    f.exec(ledgerRows);
    f.window->pc->setCurrentWidget(f.window->ts4);
    f.window->pc->tabBar()->setFocus();
    press(Qt::Key_PageDown, Qt::ControlModifier);
    if (f.window->pc->currentWidget() != &page(f))
        return false;
    press(Qt::Key_Tab);
    return focused() == page(f).m01idE;
}

// The file name typed into the file field, read with Enter.
void readStatement(MainWindowFixture& f, const QString& name)
{
    page(f).m04flE->setFocus();
    retype(name);
    press(Qt::Key_Return);
}

// A statement of the generic layout, "date,description,payment,receipt,balance"
// per line, written as s.csv and read on the page.
void readLines(MainWindowFixture& f, const QString& lines)
{
    writeFile(QStringLiteral("s.csv"), (QStringLiteral("日付,摘要,支払,入金,残高\n") + lines).toUtf8());
    readStatement(f, QStringLiteral("s.csv"));
}

// The cell editor puts its text in once the event loop runs.
void enterCell()
{
    press(Qt::Key_Return);
    QApplication::processEvents();
}

void importMarked()
{
    press(Qt::Key_I, Qt::AltModifier);
    QTest::qWait(200);
}

QStringList importedRows(MainWindowFixture& f)
{
    return f.column(QStringLiteral("select CNT||','||KID||','||DT||','||KB||','||ifnull(HG,'-')||','||ifnull(UG,'-')"
                                   "||','||ZG||','||TYO from AKZDTY where CNT > 5 order by CNT"));
}

// A row written while the page is hidden, as another page would write it,
// and the page shown again.
void writeElsewhere(MainWindowFixture& f, const QString& sql)
{
    f.window->pc->setCurrentWidget(f.window->ts1);
    f.dm.csq.exec(sql);
    f.window->pc->setCurrentWidget(&page(f));
}

bool acceptsInputMethod(QWidget* control)
{
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(control, &query);
    return query.value(Qt::ImEnabled).toBool();
}

QStringList previewColumn(MainWindowFixture& f, int column)
{
    QStringList texts;
    const QAbstractItemModel* model = page(f).dg6->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

}

class TestStatementPage : public QObject {
    Q_OBJECT

private slots:
    void banksImportExactly_data();
    void banksImportExactly();
    void againAddsNothingAndCtrlZTakesBack();
    void mismatchNamed();
    void marksAndCategories();
    void accountsAndFiles();
    void importsOnlyIntoTheAccountChecked();
    void choicesSurviveACheckAgain();
    void newAccountOpensAtTheBanksBalance();
    void escGoesBackAndFileFieldTakesNoInputMethod();
    void fileDialogStartsInDownloads();
    void largeStatementCountedAndStopped();
    void statusTextsWrapBesideTheButton();
    void summarySaysHowTheFileWasRead();
};

void TestStatementPage::banksImportExactly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("三菱UFJ銀行, code page 932")
        << cp932(QStringLiteral("日付,摘要,摘要内容,支払い金額,預かり金額,差引残高,メモ,未資金化区分,入払区分\r\n"
                                "\"2024/4/1\",\"カード\",\"ｾﾌﾞﾝｲﾚﾌﾞﾝ\",\"1,200\",\"\",\"98,800\",\"\",\"\",\"支払い\"\r\n"
                                "\"2024/4/5\",\"振込\",\"ｷﾕｳﾖ\",\"\",\"250,000\",\"348,800\",\"\",\"\",\"預かり\"\r\n"))
        << QStringList{"6,1,2024/04/01,11,1200,-,98800,カード ｾﾌﾞﾝｲﾚﾌﾞﾝ",
                       "7,1,2024/04/05,1,-,250000,348800,振込 ｷﾕｳﾖ"};
    QTest::newRow("住信SBIネット銀行, newest first, UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF")
               + QStringLiteral("日付,内容,出金金額(円),入金金額(円),残高(円),メモ\n"
                                "2024/04/03,ATM,10000,,90000,\n"
                                "2024/04/02,振込 ﾔﾏﾀﾞ,,5000,100000,\n"
                                "2024/04/02,デビット,5000,,95000,\n")
                     .toUtf8()
        << QStringList{"6,1,2024/04/02,11,5000,-,95000,デビット", "7,1,2024/04/02,1,-,5000,100000,振込 ﾔﾏﾀﾞ",
                       "8,1,2024/04/03,11,10000,-,90000,ATM"};
    QTest::newRow("三井住友銀行, era dates")
        << cp932(QStringLiteral("年月日,お引出し,お預入れ,お取り扱い内容,残高\r\n"
                                "H31.4.30,3000,,ﾃﾞﾝｷﾀﾞｲ,97000\r\n"
                                "R1.5.7,,3000,ﾌﾘｺﾐ,100000\r\n"))
        << QStringList{"6,1,2019/04/30,11,3000,-,97000,ﾃﾞﾝｷﾀﾞｲ", "7,1,2019/05/07,1,-,3000,100000,ﾌﾘｺﾐ"};
    QTest::newRow("another bank, told by its header, preamble and totals")
        << QStringLiteral("口座番号,1234567\n期間,2024/04/01～2024/04/30\n"
                          "取引日,取引内容,お支払金額,お預り金額,差引残高\n"
                          "2024年4月10日,ｽｰﾊﾟｰ,２，０００,,98000\n"
                          "合計,,2000,0,\n")
               .toUtf8()
        << QStringList{"6,1,2024/04/10,11,2000,-,98000,ｽｰﾊﾟｰ"};
}

void TestStatementPage::banksImportExactly()
{
    QFETCH(QByteArray, bytes);
    MainWindowFixture f;
    QVERIFY(openPage(f));
    writeFile(QStringLiteral("statement.csv"), bytes);
    readStatement(f, QStringLiteral("statement.csv"));
    QCOMPARE(focused(), page(f).dg6);
    importMarked();
    QFETCH(QStringList, stored);
    QCOMPARE(importedRows(f), stored);
    QCOMPARE(f.dialogs.shown.at(f.dialogs.shown.size() - 2).text,
             QStringLiteral("statement.csv の %1 行のうち %1 行を 口座 1 みずほ に追加します").arg(stored.size()));
    QCOMPARE(f.dialogs.shown.last().text,
             QStringLiteral("口座 1 みずほ に %1 行を追加しました\n銀行の残高と一致しています").arg(stored.size()));
}

// The same file again is all duplicates; Ctrl+Z takes the import back whole
// and the ledger page shows it.
void TestStatementPage::againAddsNothingAndCtrlZTakesBack()
{
    MainWindowFixture f;
    QVERIFY(openPage(f));
    const QStringList before = f.column(QStringLiteral("select * from AKZDTY order by rowid"));
    readLines(f, QStringLiteral("2024/05/01,a,100,,99900\n"
                                "2024/05/01,a,100,,99800\n"));
    importMarked();
    QCOMPARE(importedRows(f).size(), 2);
    QCOMPARE(previewColumn(f, 8), (QStringList{"重複 CNT 6", "重複 CNT 7"}));
    f.window->pc->setCurrentWidget(f.window->ts1);
    QCOMPARE(f.dm.qkm.recordCount(), 3);
    f.window->pc->setCurrentWidget(&page(f));

    page(f).dg6->setFocus();
    press(Qt::Key_Escape);
    QCOMPARE(focused(), page(f).m04flE);
    press(Qt::Key_Return);
    QCOMPARE(previewColumn(f, 0), (QStringList{"", ""}));
    importMarked();
    QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("取り込む行がありません(Spaceｷｰで取込の印を付けます)"));
    QCOMPARE(importedRows(f).size(), 2);

    press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.dialogs.shown.at(f.dialogs.shown.size() - 2).text.contains(QStringLiteral("明細取込の前に戻しますか")));
    QCOMPARE(f.dialogs.shown.last().text,
             QStringLiteral("明細を確認し直しました。2 行は口座明細と重複しなくなったため、取込の印を付けました"));
    QCOMPARE(f.column(QStringLiteral("select * from AKZDTY order by rowid")), before);
    QCOMPARE(previewColumn(f, 8), (QStringList{"新規", "新規"}));
}

void TestStatementPage::mismatchNamed()
{
    MainWindowFixture f;
    QVERIFY(openPage(f));
    readLines(f, QStringLiteral("2024/05/01,a,100,,99900\n"
                                "2024/05/02,b,200,,99200\n2024/05/03,c,300,,98900\n"));
    QCOMPARE(previewColumn(f, 8), (QStringList{"新規", "残高差 500", "新規"}));
    press(Qt::Key_Down);
    QCOMPARE(page(f).m07lnL->text(), QStringLiteral("3 行目: 残高差 500"));
    importMarked();
    QCOMPARE(f.dialogs.shown.last().text,
             QStringLiteral("口座 1 みずほ に 3 行を追加しました\n2024/05/02 の行から銀行の残高と 500 円違います"));
    QCOMPARE(f.column(QStringLiteral("select ZG from AKZDTY where CNT > 5 order by CNT")),
             (QStringList{"99900", "99700", "99400"}));
}

// Space leaves a line out and back in; the category is typed in its cell
// and refused when it says the other direction.
void TestStatementPage::marksAndCategories()
{
    MainWindowFixture f;
    QVERIFY(openPage(f));
    readLines(f, QStringLiteral("2024/05/01,a,100,,99900\n"
                                "2024/05/02,b,200,,99700\n2024/05/03,c,,300,100000\n"));
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    QCOMPARE(previewColumn(f, 0), (QStringList{"○", "", "○"}));
    QCOMPARE(previewColumn(f, 5), (QStringList{"99,900", "", "100,200"}));
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    press(Qt::Key_Up);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    type(QStringLiteral("5"));
    enterCell();
    QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("払額の行の区分は 11 以上です(10未満:入金 11以上:出金)"));
    QCOMPARE(focused(), page(f).dg6);
    type(QStringLiteral("15"));
    enterCell();
    importMarked();
    QCOMPARE(importedRows(f), (QStringList{"6,1,2024/05/01,15,100,-,99900,a", "7,1,2024/05/03,1,-,300,100200,c"}));
}

// The account is stepped with ↑↓ and shown by name; the file is typed or
// chosen with F4; what cannot be read is said and nothing is stored.
void TestStatementPage::accountsAndFiles()
{
    MainWindowFixture f;
    QVERIFY(openPage(f));
    QCOMPARE(page(f).m02nmL->text(), QStringLiteral("みずほ"));
    press(Qt::Key_Down);
    QCOMPARE(page(f).m01idE->text(), QStringLiteral("2"));
    QCOMPARE(page(f).m02nmL->text(), QStringLiteral("りそな"));
    QCOMPARE(page(f).m03knL->text(), QStringLiteral("2222222"));
    press(Qt::Key_Down);
    QCOMPARE(page(f).m01idE->text(), QStringLiteral("1"));
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    QCOMPARE(focused(), page(f).m04flE);

    writeFile(QStringLiteral("plain.csv"), QByteArray("a,b,c\n1,2,3\n"));
    readStatement(f, QStringLiteral("plain.csv"));
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Error);
    QVERIFY(f.dialogs.shown.last().text.contains(QStringLiteral("見出し")));
    QCOMPARE(focused(), page(f).m04flE);
    readStatement(f, QStringLiteral("missing.csv"));
    QVERIFY(f.dialogs.shown.last().text.contains(QStringLiteral("missing.csv")));

    writeFile(QStringLiteral("s.csv"), QByteArray("日付,摘要,支払,入金\n2024/05/01,a,100,\n"));
    f.dialogs.files << QDir::current().absoluteFilePath(QStringLiteral("s.csv"));
    press(Qt::Key_F4);
    QCOMPARE(f.dialogs.shown.last().text, QDir::currentPath());
    QCOMPARE(focused(), page(f).dg6);
    importMarked();
    QCOMPARE(importedRows(f), QStringList{"6,2,2024/05/01,11,100,-,-50,a"});
    QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("口座 2 りそな に 1 行を追加しました"));

    page(f).m01idE->setFocus();
    press(Qt::Key_Escape);
    QCOMPARE(focused(), f.window->pc->tabBar());
}

// Lines read for account 1 are never added to another account with account
// 1's balances: a typed account checks the statement again, and an account
// whose check fails leaves nothing to import.
void TestStatementPage::importsOnlyIntoTheAccountChecked()
{
    MainWindowFixture f;
    QVERIFY(openPage(f));
    writeElsewhere(f, QStringLiteral("insert into AKZLST values (3, 1, '普通', 'ゆうちょ', '303', '3333333', '')"));
    writeElsewhere(f, QStringLiteral("insert into AKZDTY values (3, 3, '2000/01/01', 1, NULL, 10, 'x', 'y')"));
    readLines(f, QStringLiteral("2024/05/01,a,500,,99500\n2024/05/02,b,500,,99000\n"));
    QCOMPARE(previewColumn(f, 5), (QStringList{"99,500", "99,000"}));

    page(f).m01idE->setFocus();
    retype(QStringLiteral("2"));
    importMarked();
    QCOMPARE(f.dialogs.shown.at(f.dialogs.shown.size() - 2).text,
             QStringLiteral("s.csv の 2 行のうち 2 行を 口座 2 りそな に追加します"));
    QCOMPARE(importedRows(f), (QStringList{"6,2,2024/05/01,11,500,-,-450,a", "7,2,2024/05/02,11,500,-,-950,b"}));

    page(f).m01idE->setFocus();
    press(Qt::Key_Down);
    QCOMPARE(page(f).m01idE->text(), QStringLiteral("3"));
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Error);
    QVERIFY2(f.dialogs.shown.last().text.contains(QStringLiteral("残高を読めません")), qPrintable(f.dialogs.shown.last().text));
    QCOMPARE(page(f).dg6->model()->rowCount(), 0);
    importMarked();
    QCOMPARE(f.dialogs.shown.last().text,
             QStringLiteral("明細を口座 3 ゆうちょ の口座明細と照らし合わせていません。口座IDでEnterｷｰを押して"
                            "照らし合わせてから取り込んでください."));
    QCOMPARE(importedRows(f).size(), 2);

    // Back on an account whose check stands, the statement is checked again.
    press(Qt::Key_Up);
    QCOMPARE(previewColumn(f, 8), (QStringList{"重複 CNT 6 残高差 -99,950", "重複 CNT 7"}));
}

// The first statement into an account with no rows: the preview opens it
// with the balance the bank's first line implies, the user is told before
// anything is added, and the import agrees with the bank from the first line.
void TestStatementPage::newAccountOpensAtTheBanksBalance()
{
    MainWindowFixture f;
    QVERIFY(openPage(f));
    writeElsewhere(f, QStringLiteral("insert into AKZLST values (3, 1, '普通', 'ゆうちょ', '303', '3333333', '')"));
    page(f).m01idE->setFocus();
    retype(QStringLiteral("3"));
    press(Qt::Key_Return);
    readLines(f, QStringLiteral("2024/05/01,a,3086,,12000\n2024/05/02,b,,601,12601\n"));
    QCOMPARE(previewColumn(f, 1), (QStringList{"2024/04/30", "2024/05/01", "2024/05/02"}));
    QCOMPARE(previewColumn(f, 0), (QStringList{"○", "○", "○"}));
    QCOMPARE(page(f).dg6->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("繰越"));
    QCOMPARE(page(f).m07lnL->text(), QStringLiteral("繰越: 新規 口座の繰越(銀行の最初の行の残高から)"));
    QVERIFY2(page(f).m05smL->text().startsWith(QStringLiteral("見出しから判断の明細 2 行(取込 2 行と繰越)")),
             qPrintable(page(f).m05smL->text()));

    importMarked();
    QCOMPARE(f.dialogs.shown.at(f.dialogs.shown.size() - 2).text,
             QStringLiteral("s.csv の 2 行のうち 2 行を 口座 3 ゆうちょ に追加します\n"
                            "口座に行がないため、銀行の最初の行の残高から 2024/04/30 の繰越 15,086 円を加えます"));
    QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("口座 3 ゆうちょ に 3 行を追加しました\n銀行の残高と一致しています"));
    QCOMPARE(importedRows(f), (QStringList{"6,3,2024/04/30,1,-,15086,15086,繰越", "7,3,2024/05/01,11,3086,-,12000,a",
                                           "8,3,2024/05/02,1,-,601,12601,b"}));
}

// Lines left out with Space and typed categories stay as the user left them
// when another page's row makes the page check the statement again; a line
// that the check finds now stored loses its mark, and the user is told.
void TestStatementPage::choicesSurviveACheckAgain()
{
    MainWindowFixture f;
    QVERIFY(openPage(f));
    readLines(f, QStringLiteral("2024/05/01,a,100,,99900\n2024/05/02,b,200,,99700\n2024/05/03,c,,300,100000\n"));
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    type(QStringLiteral("7"));
    enterCell();
    const int shown = int(f.dialogs.shown.size());

    writeElsewhere(f, QStringLiteral("insert into AKZDTY values (8, 2, '2024/05/01', 11, 100, NULL, -50, 'a')"));
    QCOMPARE(previewColumn(f, 0), (QStringList{"○", "", "○"}));
    QCOMPARE(previewColumn(f, 2), (QStringList{"11", "11", "7"}));
    QCOMPARE(f.dialogs.shown.size(), shown);

    writeElsewhere(f, QStringLiteral("insert into AKZDTY values (9, 1, '2024/05/01', 11, 100, NULL, 99900, 'a')"));
    QCOMPARE(previewColumn(f, 0), (QStringList{"", "", "○"}));
    QCOMPARE(previewColumn(f, 2), (QStringList{"11", "11", "7"}));
    QCOMPARE(f.dialogs.shown.last().text,
             QStringLiteral("明細を確認し直しました。1 行は口座明細と重複するようになったため、取込の印を外しました"));
    importMarked();
    QCOMPARE(f.column(QStringLiteral("select CNT||','||KID||','||DT||','||KB||','||ifnull(UG,'-')||','||ZG||','||TYO "
                                     "from AKZDTY where CNT > 9")),
             QStringList{"10,1,2024/05/03,7,300,100200,c"});
}

// Esc steps back from 取込(I) to the grid, the file field and the account,
// as on the other pages; a path is typed without an input method.
void TestStatementPage::escGoesBackAndFileFieldTakesNoInputMethod()
{
    MainWindowFixture f;
    QVERIFY(openPage(f));
    QVERIFY(!acceptsInputMethod(page(f).m04flE));
    readLines(f, QStringLiteral("2024/05/01,a,100,,99900\n"));
    press(Qt::Key_Return);
    QCOMPARE(focused(), page(f).m06inB);
    press(Qt::Key_Escape);
    QCOMPARE(focused(), page(f).dg6);
    press(Qt::Key_Escape);
    QCOMPARE(focused(), page(f).m04flE);
    press(Qt::Key_Escape);
    QCOMPARE(focused(), page(f).m01idE);
}

// F4 opens where statements are downloaded until one has been read, then
// in the folder of the last one read.
void TestStatementPage::fileDialogStartsInDownloads()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("ダウンロード/月")));

    MainWindowFixture f;
    QVERIFY(openPage(f));
    page(f).m04flE->setFocus();
    press(Qt::Key_F4);
    QCOMPARE(f.dialogs.shown.last().text, home.filePath(QStringLiteral("ダウンロード")));

    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Downloads")));
    press(Qt::Key_F4);
    QCOMPARE(f.dialogs.shown.last().text, home.filePath(QStringLiteral("Downloads")));

    const QString statement = home.filePath(QStringLiteral("ダウンロード/月/s.csv"));
    writeFile(statement, QStringLiteral("日付,摘要,支払,入金\n2024/05/01,a,100,\n").toUtf8());
    f.dialogs.files << statement;
    page(f).m04flE->setFocus();
    press(Qt::Key_F4);
    QCOMPARE(page(f).dg6->model()->rowCount(), 1);
    page(f).m04flE->setFocus();
    press(Qt::Key_F4);
    QCOMPARE(f.dialogs.shown.last().text, home.filePath(QStringLiteral("ダウンロード/月")));
}

// A long statement's counts are grouped by thousands; reading it can be
// stopped, and then nothing is left to import.
void TestStatementPage::largeStatementCountedAndStopped()
{
    MainWindowFixture f;
    QVERIFY(openPage(f));
    QString lines;
    for (int k = 0; k < 5000; ++k)
        lines += QStringLiteral("2024/05/01,a,1,,\n");
    readLines(f, lines);
    QVERIFY2(page(f).m05smL->text().startsWith(QStringLiteral("見出しから判断の明細 5,000 行(取込 5,000 行)")),
             qPrintable(page(f).m05smL->text()));

    f.dialogs.stopAt = 1;
    readStatement(f, QStringLiteral("s.csv"));
    QCOMPARE(f.dialogs.watched.last().label, QStringLiteral("明細を読み込んでいます"));
    QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("明細の読込を中止しました"));
    QCOMPARE(page(f).dg6->model()->rowCount(), 0);
    QCOMPARE(page(f).m05smL->text(), QString());
    importMarked();
    QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("明細ﾌｧｲﾙを読み込んでください(F4ｷｰで選べます)"));
    QCOMPARE(importedRows(f), QStringList());
}

// A long verdict or summary wraps in the room left of 取込(I), and is shown
// whole.
void TestStatementPage::statusTextsWrapBesideTheButton()
{
    MainWindowFixture f;
    QVERIFY(openPage(f));
    readLines(f, QStringLiteral("2024/05/01,a,1,000,,99000\n"));
    for (QLabel* status : {page(f).m05smL, page(f).m07lnL}) {
        QVERIFY(!status->text().isEmpty());
        QVERIFY2(status->geometry().right() < page(f).m06inB->geometry().left(), qPrintable(status->objectName()));
        QVERIFY2(status->heightForWidth(status->width()) <= status->height(), qPrintable(status->objectName()));
        QVERIFY(status->geometry().bottom() < status->parentWidget()->height());
    }
    QLabel* verdict = page(f).m07lnL;
    QVERIFY(verdict->heightForWidth(verdict->width()) > verdict->fontMetrics().lineSpacing());
}

// Under the grid: the columns taken for each value, the encoding, the year
// given to dates printed without one and the rows left out by their fault,
// all in the room the summary has.
void TestStatementPage::summarySaysHowTheFileWasRead()
{
    MainWindowFixture f;
    QVERIFY(openPage(f));
    writeFile(QStringLiteral("m.csv"),
              cp932(QStringLiteral("口座,普通 1234567\r\n期間,2024/04/01,2024/05/31\r\n"
                                   "日付,摘要,摘要内容,支払い金額,預かり金額,差引残高,メモ,未資金化区分,入払区分\r\n"
                                   "4/1,振込,ﾔﾏﾀﾞ,,\"250,000\",\"350,000\",,,入金\r\n"
                                   "4/3,カード,,x,,\"341,000\",外食,,支払\r\n"
                                   "4/31,カード,,100,,\"340,900\",,,支払\r\n"
                                   "5/3,カード,,\"9,000\",,\"341,000\",,,支払\r\n"
                                   "5/4,カード,,y,,1,,,支払\r\n")));
    readStatement(f, QStringLiteral("m.csv"));
    QLabel* summary = page(f).m05smL;
    QCOMPARE(summary->text(),
             QStringLiteral("三菱UFJ銀行の明細 5 行(取込 2 行) 明細以外の 2 行は読み飛ばしました "
                            "列 日付=日付 摘要=摘要+摘要内容 支払=支払い金額 預入=預かり金額 残高=差引残高 文字コード CP932 "
                            "年のない日付は 2024 年(明細の期間から) 除外 3 行(日付 1、金額 2)"));
    QVERIFY(summary->heightForWidth(summary->width()) <= summary->height());
    QVERIFY(summary->geometry().right() < page(f).m06inB->geometry().left());
}

QTEST_MAIN(TestStatementPage)
#include "tst_statementpage.moc"
