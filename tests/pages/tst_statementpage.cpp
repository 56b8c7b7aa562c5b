#include <QtTest>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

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
    QVERIFY(f.dialogs.shown.last().text.contains(QStringLiteral("明細取込の前に戻しますか")));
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

QTEST_MAIN(TestStatementPage)
#include "tst_statementpage.moc"
