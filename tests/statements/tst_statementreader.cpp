/*
 * Checks the reading of whole statement files, from raw bytes or from disk, into a BankStatement.
 * The small builders above the tests make files in a chosen encoding, and rows, skipped lines,
 * years and faults are turned into short texts for comparison. Dates printed without a year depend
 * on the day of reading, so tests with such dates pass a fixed day. Problems within a row are
 * expected beside the good rows, while a file that cannot be read as a whole is expected to throw
 * StatementError.
 */
#include <sys/stat.h>

#include <algorithm>

#include <QtTest>

#include "Cp932.h"
#include "StatementReader.h"
#include "StatementShown.h"

namespace {

QByteArray cp932(const QString& text)
{
    Cp932Encoder encoder;
    QByteArray bytes;
    encoder.append(text, bytes);
    return bytes;
}

// Amounts are quoted because they contain commas. The balances follow on: 300,000 - 9,000 =
// 291,000.
const QString mufg = QStringLiteral(
    "日付,摘要,摘要内容,支払い金額,預かり金額,差引残高,メモ,未資金化区分,入払区分\n"
    "2023/4/1,振込,ｶ)ﾔﾏﾀﾞｼｮｳｼﾞ,,\"250,000\",\"300,000\",,,入金\n"
    "2023/4/3,カード,,\"9,000\",,\"291,000\",外食,,支払\n");

// Listed newest first, also within 1 May: the interest on the last line comes first in time, and
// its 50,000 grows to 100,000 and then falls to 97,000.
const QString sbi = QStringLiteral(
    "\"日付\",\"内容\",\"出金金額(円)\",\"入金金額(円)\",\"残高(円)\",\"メモ\"\n"
    "\"2023/05/02\",\"振込＊ヤマダ\",\"3,000\",\"\",\"97,000\",\"-\"\n"
    "\"2023/05/01\",\"ATM\",\"\",\"50,000\",\"100,000\",\"-\"\n"
    "\"2023/05/01\",\"利息\",\"\",\"1\",\"50,000\",\"-\"\n");

// The dates cross a change of era: H31.4.30 is the last day of Heisei and R1.5.7 lies in the first
// year of Reiwa, both in 2019.
const QString smbc = QStringLiteral(
    "年月日,お引出し,お預入れ,お取り扱い内容,残高\n"
    "H30.12.05,1000,,ｶｰﾄﾞ,19000\n"
    "H31.4.30,,500,ﾌﾘｺﾐ,19500\n"
    "R1.5.7,200,,ﾃｽｳﾘｮｳ,19300\n");

// Passes no day of reading. The dates in files given to it carry their years, so the results do
// not change with the day the tests run.
BankStatement readBytes(QByteArrayView bytes)
{
    SilentProgress progress;
    return StatementReader::read(bytes, progress);
}

// The day the statements below are read on.
const QDate today(2024, 6, 15);

BankStatement readOn(const QDate& day, QByteArrayView bytes)
{
    SilentProgress progress;
    return StatementReader::read(bytes, progress, day);
}

// The year given to dates printed without one, and where it came from.
QString shownYear(const BankStatement& s)
{
    // "-" means that no date in the statement had to be given a year.
    if (!s.yearless)
        return QStringLiteral("-");
    // Indexed by the number of the enum value, so these words must stay in the order of the enum
    // they name.
    static const QStringList from{QStringLiteral("period"), QStringLiteral("preamble"), QStringLiteral("rows"),
                                  QStringLiteral("today")};
    return QStringLiteral("%1 %2").arg(s.yearless->year).arg(from[int(s.yearless->from)]);
}

// The rows left out, counted by fault.
QStringList shownLeftOut(const BankStatement& s)
{
    // Also indexed by enum value: the order of the words must follow that of the faults, or counts
    // would be shown under the wrong name.
    static const QStringList faults{"none", "text", "columns", "date", "amount", "no amount", "both amounts"};
    QStringList all;
    for (const FaultCount& count : s.leftOut)
        all << QStringLiteral("%1 %2").arg(faults[int(count.fault)]).arg(count.lines);
    return all;
}

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // Ends the run with qFatal because QVERIFY contains a plain return, which does not compile in
    // a function that returns a value. A short write counts as failure as well.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    // The file is closed as the function returns, so the bytes are written out before a test opens
    // the path.
    return path;
}

}

// Whole statement files: the banks' layouts told from the header, the
// encodings and line ends, the lines around the rows, the order, and the
// files that are refused.
class TestStatementReader : public QObject {
    Q_OBJECT

private slots:
    void readsLayouts_data();
    void readsLayouts();
    void readsBanksFiles_data();
    void readsBanksFiles();
    void choosesYear_data();
    void choosesYear();
    void ordersDayByBalance_data();
    void ordersDayByBalance();
    void readsEncodings_data();
    void readsEncodings();
    void setsAsideLinesAroundTheRows();
    void refusesFilesWithoutHeader_data();
    void refusesFilesWithoutHeader();
    void namesTheEncoding_data();
    void namesTheEncoding();
    void reportsAndStops();
    void readsFile();
    void refusesFiles_data();
    void refusesFiles();
};

void TestStatementReader::readsLayouts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("newestFirst");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("MUFG, descriptions joined")
        << mufg << "三菱UFJ銀行" << false
        << QStringList{"2 2023/04/01 -0 +250000 =300000 振込 ｶ)ﾔﾏﾀﾞｼｮｳｼﾞ", "3 2023/04/03 -9000 +0 =291000 カード"};
    // Reversing the whole file also turns the two rows of 1 May round, giving 50000, 100000,
    // 97000. The line numbers stay those of the file, so they now run downwards.
    QTest::newRow("SBI newest first, one date's rows turned round too")
        << sbi << "住信SBIネット銀行" << true
        << QStringList{"4 2023/05/01 -0 +1 =50000 利息", "3 2023/05/01 -0 +50000 =100000 ATM",
                       "2 2023/05/02 -3000 +0 =97000 振込＊ヤマダ"};
    // H30 is 2018, while H31 and R1 are both 2019.
    QTest::newRow("SMBC with era dates")
        << smbc << "三井住友銀行" << false
        << QStringList{"2 2018/12/05 -1000 +0 =19000 ｶｰﾄﾞ", "3 2019/04/30 -0 +500 =19500 ﾌﾘｺﾐ",
                       "4 2019/05/07 -200 +0 =19300 ﾃｽｳﾘｮｳ"};
    // The layout is still known by name although the brackets are full-width, the first name is
    // padded and an empty column follows.
    QTest::newRow("SBI header in full-width brackets and padded")
        << QStringLiteral(" 日付 ,内容,出金金額（円）,入金金額（円）,残高（円）,メモ,\n2023/5/1,ATM,,100,100,\n")
        << "住信SBIネット銀行" << false << QStringList{"2 2023/05/01 -0 +100 =100 ATM"};
    // 備考 is a note, so its text does not reach the description. The direction flag is not needed
    // either, as payment and receipt have columns of their own.
    QTest::newRow("other bank by its column names, notes not taken for a description")
        << QStringLiteral("お取引日,備考,お取引内容,お支払金額,お預り金額,入出金区分,お預り残高\n"
                          "2023/6/1,メモ書き,デンキ,\"1,500\",,出金,\"8,500\"\n")
        << "見出しから判断" << false << QStringList{"2 2023/06/01 -1500 +0 =8500 デンキ"};
    QTest::newRow("other bank without a balance")
        << QStringLiteral("取引日,摘要,出金,入金\n2023/6/1,ガス,100,\n2023/6/2,ガス,200,\n")
        << "見出しから判断" << false
        << QStringList{"2 2023/06/01 -100 +0 =? ガス", "3 2023/06/02 -200 +0 =? ガス"};
    // A doubled quote stands for one, and a comma within quotes belongs to the cell. A quote left
    // open spoils its own line and does not swallow the next ones; text after a closing quote
    // spoils a line too.
    QTest::newRow("quoted cells: commas, doubled quotes, a quote left open")
        << QStringLiteral("日付,摘要,支払,入金\n"
                          "2023/6/1,\"店 \"\"A,B\"\"\",\"9,000\",\n"
                          "2023/6/2,\"閉じない,100,\n"
                          "2023/6/3,\"X\" Y,100,\n"
                          "2023/6/4,Z,100,\n")
        << "見出しから判断" << false
        << QStringList{"2 2023/06/01 -9000 +0 =? 店 \"A,B\"", "3 ✗ 引用符 \" の対応が取れていません",
                       "4 ✗ 引用符 \" の対応が取れていません", "5 2023/06/04 -100 +0 =? Z"};
    // The dates of the readable rows, 3 June before 1 June, show that the file is newest first.
    // The bad row turns round with its neighbours and so stays between them.
    QTest::newRow("a bad row keeps its place when the file is turned round")
        << QStringLiteral("日付,摘要,支払,入金\n2023/6/3,C,1,\n2023/6/2,B,x,\n2023/6/1,A,1,\n")
        << "見出しから判断" << true
        << QStringList{"4 2023/06/01 -1 +0 =? A", "3 ✗ 支払金額 'x' を読めません", "2 2023/06/03 -1 +0 =? C"};
}

void TestStatementReader::readsLayouts()
{
    QFETCH(QString, file);
    QFETCH(QString, layout);
    QFETCH(bool, newestFirst);
    QFETCH(QStringList, lines);
    const BankStatement statement = readBytes(file.toUtf8());
    QCOMPARE(statement.layout, layout);
    QCOMPARE(statement.newestFirst, newestFirst);
    QCOMPARE(shownLines(statement), lines);
    // Nothing may be set aside in these files: a line that cannot be read is listed among the rows
    // with its reason, not among the skipped lines.
    QCOMPARE(shownSkipped(statement), QStringList());
}

// One file of each layout banks were seen to write, whole: the columns
// told by meaning, the amounts and dates in their printed forms.
void TestStatementReader::readsBanksFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("skipped");
    // Spaces inside a date are accepted, as are the era written out and its letter with
    // zero-padded numbers: both 令和 6 and R06 give 2024. The text under メモ is left out of the
    // description.
    QTest::newRow("era dates under a header that notes them")
        << cp932(QStringLiteral("年月日（和暦）,摘要,メモ,お引出し,お預入れ,残高\r\n"
                                "令和 6 年 4 月 1 日,振込,給与,,\"250,000\",\"300,000\"\r\n"
                                "R06.04.02,カード,,\"9,000\",,\"291,000\"\r\n"))
        << "見出しから判断"
        << QStringList{"2 2024/04/01 -0 +250000 =300000 振込", "3 2024/04/02 -9000 +0 =291000 カード"} << "-" << 0;
    QTest::newRow("okurigana spelled out")
        << QStringLiteral("お取り引き日,お取り扱い内容,お引き出し額,お預け入れ額,残高\n"
                          "2024/4/1,ﾌﾘｺﾐ,,1000,11000\n2024/4/2,ATM,3000,,8000\n").toUtf8()
        << "見出しから判断" << QStringList{"2 2024/04/01 -0 +1000 =11000 ﾌﾘｺﾐ", "3 2024/04/02 -3000 +0 =8000 ATM"}
        << "-" << 0;
    // The receipt column comes first here, so 50,000 in the first amount column must be read as
    // money in. The two detail cells are joined with a space.
    QTest::newRow("amounts in yen noted, details joined")
        << cp932(QStringLiteral("取引日,受入金額（円）,払出金額（円）,詳細１,詳細２,現在（貸付）高\r\n"
                                "2024年4月1日,\"50,000\",,振込,ﾔﾏﾀﾞ,\"150,000\"\r\n"
                                "2024年4月3日,,\"20,000\",口座振替,ﾃﾞﾝｷ,\"130,000\"\r\n"))
        << "見出しから判断"
        << QStringList{"2 2024/04/01 -0 +50000 =150000 振込 ﾔﾏﾀﾞ", "3 2024/04/03 -20000 +0 =130000 口座振替 ﾃﾞﾝｷ"}
        << "-" << 0;
    // In a signed column a negative amount is a payment, held without its sign: -3086 becomes a
    // payment of 3086, and 350000 - 3086 = 346914.
    QTest::newRow("one signed column, eight-digit dates")
        << QStringLiteral("日付,内容,入出金(円),残高(円)\n20240401,給与,250000,350000\n20240402,ｶｰﾄﾞ,-3086,346914\n")
               .toUtf8()
        << "見出しから判断" << QStringList{"2 2024/04/01 -0 +250000 =350000 給与", "3 2024/04/02 -3086 +0 =346914 ｶｰﾄﾞ"}
        << "-" << 0;
    // The flag gives the direction, in short or polite forms such as 出 and お支払い. 振替 does not tell
    // it, so that row is left out. A negative amount turns the direction round: a receipt of -200
    // is a payment of 200, which the balances bear out, 345814 - 200 = 345614.
    QTest::newRow("every amount unsigned, its direction in a flag")
        << QStringLiteral("取引日,入出金区分,金額,摘要,残高\n2024/04/01,入金,250000,給与,350000\n"
                          "2024/04/02,お支払い,3086,ｶｰﾄﾞ,346914\n2024/04/03,出,1000,ATM,345914\n"
                          "2024/04/04,振替,100,x,345814\n2024/04/05,入金,-200,y,345614\n")
               .toUtf8()
        << "見出しから判断"
        << QStringList{"2 2024/04/01 -0 +250000 =350000 給与", "3 2024/04/02 -3086 +0 =346914 ｶｰﾄﾞ",
                       "4 2024/04/03 -1000 +0 =345914 ATM", "5 ✗ 入出金の別 '振替' から支払か預入か分かりません",
                       "6 2024/04/05 -200 +0 =345614 y"}
        << "-" << 0;
    // In a payment column the minus sign adds nothing, so -12200 is a payment of 12200 and not a
    // receipt. The full-width minus and ▲ are read as signs too.
    QTest::newRow("payments printed negative")
        << cp932(QStringLiteral("年月日,お引出し,お預入れ,お取り扱い内容,残高\r\n"
                                "2024/4/1,-12200,,ｶｰﾄﾞ,87800\r\n2024/4/2,-1000,,ATM,86800\r\n"
                                "2024/4/5,,30000,ﾌﾘｺﾐ,116800\r\n2024/4/8,-800,,ﾃｽｳﾘｮｳ,116000\r\n"
                                "2024/4/9,－2000,,ｶﾞｽ,114000\r\n2024/4/10,▲4000,,ﾃﾞﾝｷ,110000\r\n"))
        << "三井住友銀行"
        << QStringList{"2 2024/04/01 -12200 +0 =87800 ｶｰﾄﾞ", "3 2024/04/02 -1000 +0 =86800 ATM",
                       "4 2024/04/05 -0 +30000 =116800 ﾌﾘｺﾐ", "5 2024/04/08 -800 +0 =116000 ﾃｽｳﾘｮｳ",
                       "6 2024/04/09 -2000 +0 =114000 ｶﾞｽ", "7 2024/04/10 -4000 +0 =110000 ﾃﾞﾝｷ"}
        << "-" << 0;
    // In CP932 the byte 0x5C commonly stands for the yen sign and decodes to a backslash, so it
    // must be accepted before an amount. Both days lie before the reading day 15 June 2024, hence
    // 2024.
    QTest::newRow("no year, a backslash for the yen sign")
        << cp932(QStringLiteral("日付,摘要,お支払金額,お預り金額,残高\r\n"
                                "4月30日,ｶｰﾄﾞ,\"\\7,000\",,\"\\93,000\"\r\n"
                                "5月2日,ﾌﾘｺﾐ,,\"\\10,000\",\"\\103,000\"\r\n"))
        << "見出しから判断" << QStringList{"2 2024/04/30 -7000 +0 =93000 ｶｰﾄﾞ", "3 2024/05/02 -0 +10000 =103000 ﾌﾘｺﾐ"}
        << "2024 today" << 0;
    QTest::newRow("a period in era dates above a header with an empty column")
        << cp932(QStringLiteral("口座番号,店番123 普通 1234567\r\n"
                                "照会期間,平成 30 年 12 月 20 日 ～ 平成 31 年 01 月 19 日\r\n"
                                "件数,3\r\n"
                                "取引日,入出金明細ID,摘要,お支払金額,お預り金額,残高,\r\n"
                                "12/20,A001,ﾃﾞﾝｷ,\"5,000\",,\"95,000\",\r\n"
                                "12/28,A002,ｷﾕｳﾖ,,\"200,000\",\"295,000\",\r\n"
                                "01/05,A003,ｶｰﾄﾞ,\"15,000\",,\"280,000\"\r\n"))
        << "見出しから判断"
        << QStringList{"5 2018/12/20 -5000 +0 =95000 ﾃﾞﾝｷ", "6 2018/12/28 -0 +200000 =295000 ｷﾕｳﾖ",
                       "7 2019/01/05 -15000 +0 =280000 ｶｰﾄﾞ"}
        << "2019 period" << 3;
    // The year column may hold a western or an era year. The empty one on the last row is filled
    // from the rows that have theirs, which is why the year is reported as coming from the rows.
    QTest::newRow("a date in three columns, one without its year")
        << QStringLiteral("年,月,日,摘要,支払,入金,残高\n"
                          "2024,4,1,ATM,,\"10,000\",\"10,000\"\n"
                          "R6,4,2,ｶｰﾄﾞ,\"2,500\",,\"7,500\"\n"
                          ",4,3,ｶﾞｽ,500,,\"7,000\"\n")
               .toUtf8()
        << "見出しから判断"
        << QStringList{"2 2024/04/01 -0 +10000 =10000 ATM", "3 2024/04/02 -2500 +0 =7500 ｶｰﾄﾞ",
                       "4 2024/04/03 -500 +0 =7000 ｶﾞｽ"}
        << "2024 rows" << 0;
}

void TestStatementReader::readsBanksFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, layout);
    QFETCH(QStringList, lines);
    QFETCH(QString, year);
    QFETCH(int, skipped);
    // Read on a fixed day, since one of the files has no year anywhere and would otherwise change
    // its result as time passes.
    const BankStatement statement = readOn(today, bytes);
    QCOMPARE(statement.layout, layout);
    QCOMPARE(shownLines(statement), lines);
    QCOMPARE(shownYear(statement), year);
    QCOMPARE(int(statement.skipped.size()), skipped);
}

// The year of dates printed without one: from the statement where it says,
// else the latest that puts no row after the day it is read; a statement
// across the new year gives its earlier rows the year before.
void TestStatementReader::choosesYear_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QDate>("readOn");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("year");
    const QString header = QStringLiteral("日付,摘要,支払,入金\n");
    // Read on 10 January 2024, 5 January can be of 2024. The December row before it would then lie
    // in the future, so it belongs to 2023.
    QTest::newRow("across the new year, read in January")
        << header + QStringLiteral("12/28,A,100,\n01/05,B,200,\n") << QDate(2024, 1, 10)
        << QStringList{"2 2023/12/28 -100 +0 =? A", "3 2024/01/05 -200 +0 =? B"} << "2024 today";
    // Read on 15 June 2024, 16 June has not come yet, so the latest possible year is 2023.
    QTest::newRow("a day after today's is of last year")
        << header + QStringLiteral("6月16日,A,100,\n") << today << QStringList{"2 2023/06/16 -100 +0 =? A"}
        << "2023 today";
    // The file was made on 5 January 2021, so 1/4 is of 2021 and 12/30 of the year before. The day
    // of reading in 2024 plays no part once the file gives a date.
    QTest::newRow("the day the file was made")
        << QStringLiteral("作成日,2021年1月5日\n") + header + QStringLiteral("12/30,A,100,\n1/4,B,100,\n") << today
        << QStringList{"3 2020/12/30 -100 +0 =? A", "4 2021/01/04 -100 +0 =? B"} << "2021 preamble";
    // Taken from the day the file was made, 4/30 would be of 2021. The period says which days the
    // rows cover, so it wins and gives 2020.
    QTest::newRow("a period rather than the day the file was made")
        << QStringLiteral("作成日,2021/05/10\n期間,2020/04/01,2020/04/30\n") + header + QStringLiteral("4/30,A,100,\n")
        << today << QStringList{"4 2020/04/30 -100 +0 =? A"} << "2020 period";
    // The first row fixes the end of 2023, and 2 January follows it in 2024. Giving it the year
    // 2023 as printed above would put it nearly a year before its neighbour.
    QTest::newRow("a row with its year near the new year")
        << header + QStringLiteral("2023/12/30,A,100,\n1/2,B,100,\n") << today
        << QStringList{"2 2023/12/30 -100 +0 =? A", "3 2024/01/02 -100 +0 =? B"} << "2024 rows";
    // 2023 has no 29 February. The row is left out with that reason rather than moved to a
    // neighbouring day, and the row before it is kept.
    QTest::newRow("29 February of a year without one")
        << QStringLiteral("期間,2023/02/01,2023/03/31\n") + header + QStringLiteral("2/28,A,100,\n2/29,B,100,\n")
        << today << QStringList{"3 2023/02/28 -100 +0 =? A", "4 ✗ 日付 2月29日 は 2023 年にありません"}
        << "2023 period";
    // The date lies after the day of reading, but its year is printed and is therefore not
    // changed.
    QTest::newRow("every date with its year") << header + QStringLiteral("2024/6/16,A,100,\n") << today
                                              << QStringList{"2 2024/06/16 -100 +0 =? A"} << "-";
}

void TestStatementReader::choosesYear()
{
    QFETCH(QString, file);
    QFETCH(QDate, readOn);
    QFETCH(QStringList, lines);
    QFETCH(QString, year);
    // The :: is needed because the fetched date named readOn hides the function of that name.
    const BankStatement statement = ::readOn(readOn, file.toUtf8());
    QCOMPARE(shownLines(statement), lines);
    QCOMPARE(shownYear(statement), year);
}

// One date's rows in the order their balances follow from one another,
// whatever order the bank listed them in; its order where they cannot tell.
void TestStatementReader::ordersDayByBalance_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("lines");
    // The day before ends at 1000. C fits first, 1000 - 200 = 800, then B, 800 + 500 = 1300, and D
    // goes on to 1200. In the listed order B would have to start from 800.
    QTest::newRow("receipts listed before the day's payment")
        << "2024/4/1,A,,1000,1000\n2024/4/2,B,,500,1300\n2024/4/2,C,200,,800\n2024/4/3,D,100,,1200\n"
        << QStringList{"2 2024/04/01 -0 +1000 =1000 A", "4 2024/04/02 -200 +0 =800 C", "3 2024/04/02 -0 +500 =1300 B",
                       "5 2024/04/03 -100 +0 =1200 D"};
    // With no earlier balance the rows must tell the start themselves. A needs 1000 before it,
    // which B leaves, and C needs 900, which A leaves, so B comes first.
    QTest::newRow("the first day, nothing before it")
        << "2024/4/1,A,100,,900\n2024/4/1,B,,1000,1000\n2024/4/1,C,50,,850\n"
        << QStringList{"3 2024/04/01 -0 +1000 =1000 B", "2 2024/04/01 -100 +0 =900 A", "4 2024/04/01 -50 +0 =850 C"};
    // Turning the file round puts B before C within 2 April, the wrong way for this bank. The
    // balances then set the day right, so reversing alone is not enough.
    QTest::newRow("newest first, a day's rows oldest first")
        << "2024/4/3,D,100,,1200\n2024/4/2,C,200,,800\n2024/4/2,B,,500,1300\n2024/4/1,A,,1000,1000\n"
        << QStringList{"5 2024/04/01 -0 +1000 =1000 A", "3 2024/04/02 -200 +0 =800 C", "4 2024/04/02 -0 +500 =1300 B",
                       "2 2024/04/03 -100 +0 =1200 D"};
    // C has no balance to check against, so the day is left as listed, although C before B would
    // fit B's own balance.
    QTest::newRow("a row without a balance keeps the bank's order")
        << "2024/4/1,A,,1000,1000\n2024/4/2,B,,500,1300\n2024/4/2,C,200,,\n"
        << QStringList{"2 2024/04/01 -0 +1000 =1000 A", "3 2024/04/02 -0 +500 =1300 B", "4 2024/04/02 -200 +0 =? C"};
    // C needs 1100 before it, which neither the day before nor B leaves. No order fits, so nothing
    // is moved.
    QTest::newRow("balances that do not chain keep the bank's order")
        << "2024/4/1,A,,1000,1000\n2024/4/2,B,,500,1300\n2024/4/2,C,200,,900\n"
        << QStringList{"2 2024/04/01 -0 +1000 =1000 A", "3 2024/04/02 -0 +500 =1300 B", "4 2024/04/02 -200 +0 =900 C"};
    // From 1000 both B and D lead to 900, then C back to 1000, then the other to 900. B is listed
    // before D, so B starts.
    QTest::newRow("two orders that chain: the one the bank listed first starts")
        << "2024/4/1,A,,1000,1000\n2024/4/2,C,,100,1000\n2024/4/2,B,100,,900\n2024/4/2,D,100,,900\n"
        << QStringList{"2 2024/04/01 -0 +1000 =1000 A", "4 2024/04/02 -100 +0 =900 B", "3 2024/04/02 -0 +100 =1000 C",
                       "5 2024/04/02 -100 +0 =900 D"};
}

void TestStatementReader::ordersDayByBalance()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, lines);
    const BankStatement statement = readBytes((QStringLiteral("日付,摘要,支払,入金,残高\n") + rows).toUtf8());
    QCOMPARE(shownLines(statement), lines);
}

void TestStatementReader::readsEncodings_data()
{
    const QString header = QStringLiteral("日付,摘要,支払,入金");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("lines");
    // The byte order mark has to be removed before the header is read, otherwise it would be part
    // of the first column's name.
    QTest::newRow("UTF-8 with BOM")
        << "\xEF\xBB\xBF" + (header + QStringLiteral("\r\n2023/1/5,ｶﾞｽ,10,\r\n")).toUtf8() << "UTF-8"
        << QStringList{"2 2023/01/05 -10 +0 =? ｶﾞｽ"};
    // A carriage return alone ends a line here; without that the whole file would be one line.
    QTest::newRow("UTF-8 without BOM, CR line ends")
        << (header + QStringLiteral("\r2023/1/5,表示,10,\r")).toUtf8() << "UTF-8"
        << QStringList{"2 2023/01/05 -10 +0 =? 表示"};
    // The second byte of 表 in CP932 is 0x5C, the same as a backslash. It must stay part of the
    // character, while the 0x5C before the amount is a yen sign.
    QTest::newRow("CP932, CR LF, a 0x5C second byte")
        << cp932(header + QStringLiteral("\r\n2023/1/5,表示ｶﾞｽ,\\10,\r\n")) << "CP932"
        << QStringList{"2 2023/01/05 -10 +0 =? 表示ｶﾞｽ"};
    // 0x7F cannot be the second byte of a CP932 character. One such line is left out with a
    // reason, and the encoding of the file and the lines around it stand.
    QTest::newRow("CP932 with a line that is no CP932")
        << cp932(header + QStringLiteral("\n2023/1/5,ガス,10,\n")) + "2023/1/6,\x85\x7f,10,\n" + cp932(QStringLiteral("2023/1/7,水道,20,\n"))
        << "CP932"
        << QStringList{"2 2023/01/05 -10 +0 =? ガス", "3 ✗ 文字コード CP932 として読めない文字を含んでいます",
                       "4 2023/01/07 -20 +0 =? 水道"};
    // The last line is the opposite trap: ﾃｰ in CP932 is the bytes C3 B0, which are also valid
    // UTF-8 for another character. It must be read as CP932 like the rest and not be set aside
    // with the line of 日本.
    QTest::newRow("CP932 with a line in UTF-8, which CP932 would read as other characters")
        << cp932(header + QStringLiteral("\n2023/1/5,ガス,10,\n")) + QStringLiteral("2023/1/6,日本,10,\n").toUtf8()
               + cp932(QStringLiteral("2023/1/7,ﾃｰ,20,\n"))
        << "CP932"
        << QStringList{"2 2023/01/05 -10 +0 =? ガス",
                       "3 ✗ この行は UTF-8 で、ﾌｧｲﾙの他の行は CP932 です。文字化けを防ぐため読みません"
                       "(ﾌｧｲﾙの文字コードをどちらかにそろえてください)",
                       "4 2023/01/07 -20 +0 =? ﾃｰ"};
    // The length 17 is given because a QByteArray made from a plain text would end at the NUL. The
    // mark at the start settles the encoding, so a bad byte spoils its line and does not turn the
    // file into CP932.
    QTest::newRow("UTF-8 with BOM and a line that is no UTF-8")
        << "\xEF\xBB\xBF" + (header + QStringLiteral("\n2023/1/5,ガス,10,\n")).toUtf8() + "2023/1/6,\xff,10,\n"
               + QByteArray("2023/1/7,x\0y,10,\n", 17) + "2023/1/8,z,30,\n"
        << "UTF-8"
        << QStringList{"2 2023/01/05 -10 +0 =? ガス", "3 ✗ 文字コード UTF-8 として読めない文字を含んでいます",
                       "4 ✗ NUL 文字を含む行は読めません", "5 2023/01/08 -30 +0 =? z"};
}

void TestStatementReader::readsEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QStringList, lines);
    const BankStatement statement = readBytes(bytes);
    QCOMPARE(statement.encoding, encoding);
    QCOMPARE(shownLines(statement), lines);
}

// An account number and period above the header, a bad row among the rows,
// blank lines, and totals below: each line is either a row or set aside
// with its reason, and blank lines still count in the numbering.
void TestStatementReader::setsAsideLinesAroundTheRows()
{
    const QString file = QStringLiteral(
        "口座番号,1234567\n"
        "期間,2023/04/01,2023/04/30\n"
        "\n"
        "日付,摘要,支払,入金,残高\n"
        "2023/4/1,A,100,,900\n"
        "\n"
        "合計,,\n"
        "2023/4/31,B,100,,800\n"
        ",C,,50,850\n"
        "2023/4/2,D,,50,850\n"
        "   \n"
        ",合計,200,50,\n"
        "件数,3,,,\n");
    const BankStatement statement = readBytes(file.toUtf8());
    QCOMPARE(shownSkipped(statement),
             (QStringList{"1 明細の見出しより前の行です", "2 明細の見出しより前の行です",
                          "12 明細の後の行(合計など)です", "13 明細の後の行(合計など)です"}));
    QCOMPARE(shownLines(statement),
             (QStringList{"5 2023/04/01 -100 +0 =900 A", "7 ✗ 列が足りません(5 列必要なところ 3 列です)",
                          "8 ✗ 日付 '2023/4/31' を読めません", "9 ✗ 日付がありません",
                          "10 2023/04/02 -0 +50 =850 D"}));
    // A date that does not exist and a missing one are counted as the same fault, hence 2.
    QCOMPARE(shownLeftOut(statement), (QStringList{"columns 1", "date 2"}));
}

void TestStatementReader::refusesFilesWithoutHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    // Without a header nothing says which column is which, and the reader does not guess from the
    // rows.
    QTest::newRow("rows only") << QByteArray("2023/4/1,A,100,,900\n");
    QTest::newRow("no payment column") << QStringLiteral("日付,摘要,入金,残高\n2023/4/1,A,100,900\n").toUtf8();
    QTest::newRow("notes are no description") << QStringLiteral("日付,メモ,支払,入金\n2023/4/1,A,100,\n").toUtf8();
    // Both 支払 and 出金 mean a payment. Neither is preferred, so the line is no header and the file
    // has none.
    QTest::newRow("two payment columns") << QStringLiteral("日付,摘要,支払,出金,入金\n").toUtf8();
    QTest::newRow("header with a quote left open") << QStringLiteral("日付,\"摘要,支払,入金\n").toUtf8();
}

// A file in UTF-16 is refused by its encoding's name, with or without a byte
// order mark; so is a code page 932 file whose header is UTF-8.
void TestStatementReader::namesTheEncoding_data()
{
    const QString file = QStringLiteral("日付,摘要,支払,入金\r\n2023/1/5,ｶﾞｽ,10,\r\n");
    // QStringEncoder writes no byte order mark unless told to, so the rows that need one put its
    // bytes in front by hand.
    const auto utf16 = [&](QStringConverter::Encoding encoding) { return QByteArray(QStringEncoder(encoding)(file)); };
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QTest::newRow("UTF-16LE with BOM")
        << "\xFF\xFE" + utf16(QStringConverter::Utf16LE) << "明細ﾌｧｲﾙの文字コードが UTF-16 です";
    QTest::newRow("UTF-16BE with BOM")
        << "\xFE\xFF" + utf16(QStringConverter::Utf16BE) << "明細ﾌｧｲﾙの文字コードが UTF-16 です";
    // Without the mark the encoding has to be told from the bytes themselves, and the message must
    // be the same.
    QTest::newRow("UTF-16LE without BOM") << utf16(QStringConverter::Utf16LE) << "明細ﾌｧｲﾙの文字コードが UTF-16 です";
    // The file cannot be read wholly in either encoding: the header is UTF-8 and the last row
    // CP932. Saying that the two are mixed tells the user more than that no header was found.
    QTest::newRow("a UTF-8 header above CP932 rows")
        << file.toUtf8() + cp932(QStringLiteral("2023/1/6,表示,10,\r\n"))
        << "ﾌｧｲﾙに UTF-8 の行と CP932 の行が混ざっています";
}

void TestStatementReader::namesTheEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    try {
        readBytes(bytes);
        QFAIL("read a file in an encoding it cannot read");
    } catch (const StatementError& e) {
        // Looks for the words within the message, so text around them may change without breaking
        // the test.
        QVERIFY2(e.message().contains(said), qPrintable(e.message()));
    }
}

// A large file reports how far it has read, and stops when asked.
void TestStatementReader::reportsAndStops()
{
    QString file = QStringLiteral("日付,摘要,支払,入金\n");
    // Enough rows for at least two reports, which the test needs to see them grow.
    for (int k = 0; k < 10'000; ++k)
        file += QStringLiteral("2023/1/5,ｶﾞｽ,%1,\n").arg(k + 1);
    const QByteArray bytes = file.toUtf8();

    struct Watching : Progress {
        QList<int> reports;
        // With -1 the number of reports can never equal it, so this object does not stop the work
        // unless a test sets another value.
        int stopAfter = -1;
        bool advance(int done, int total) override
        {
            // The total must be the file's size in bytes on every report. It is checked with
            // qFatal because QCOMPARE cannot be used in a function that returns bool.
            if (total != bytesTotal)
                qFatal("reported a total of %d", total);
            reports << done;
            return reports.size() != stopAfter;
        }
        int bytesTotal = 0;
    };
    Watching watching;
    watching.bytesTotal = int(bytes.size());
    QCOMPARE(StatementReader::read(bytes, watching).lines.size(), size_t(10'000));
    QVERIFY(watching.reports.size() >= 2);
    QVERIFY(std::is_sorted(watching.reports.begin(), watching.reports.end()));
    // The last report comes before the end of the file; completion is told by the return of read,
    // not by a report of the full size.
    QVERIFY(watching.reports.last() < bytes.size());

    Watching stopping;
    stopping.bytesTotal = int(bytes.size());
    stopping.stopAfter = 1;
    // The first report is answered with false, and the single entry in the list shows that the
    // reader stopped there instead of asking again.
    QVERIFY_THROWS_EXCEPTION(WorkStopped, StatementReader::read(bytes, stopping));
    QCOMPARE(stopping.reports.size(), 1);
}

void TestStatementReader::refusesFilesWithoutHeader()
{
    QFETCH(QByteArray, bytes);
    try {
        readBytes(bytes);
        QFAIL("read a file without a header");
    } catch (const StatementError& e) {
        // Compares the beginning of the message, which says that no header was found and starts to
        // name the columns needed. The same words are expected for an empty file and for a header
        // with a missing or doubled column.
        QVERIFY2(e.message().startsWith(QStringLiteral("明細の見出し行が見つかりません。日付(日付・年月日・取引日など)")),
                 qPrintable(e.message()));
    }
}

void TestStatementReader::readsFile()
{
    QTemporaryDir folder;
    // The path holds Japanese characters as well, so the name must be passed on to the file system
    // correctly. The folder is removed with its contents when the test ends.
    const QString path = writeFile(folder, QStringLiteral("明細.csv"), cp932(smbc));
    SilentProgress progress;
    const BankStatement statement = StatementReader::readFile(path, progress);
    QCOMPARE(statement.encoding, QStringLiteral("CP932"));
    QCOMPARE(statement.lines.size(), size_t(3));
}

void TestStatementReader::refusesFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // The English reasons here and in the last row are the system's own error texts; the Japanese
    // ones are the reader's.
    QTest::newRow("missing") << "なし.csv" << "No such file or directory";
    QTest::newRow("folder") << "フォルダ" << "通常のファイルではなくフォルダです";
    // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
    // here does. The reader has to notice the kind of file without getting stuck.
    QTest::newRow("FIFO") << "fifo.csv" << "通常のファイルではなく名前付きパイプ(FIFO)です";
    QTest::newRow("over the size") << "large.csv" << "100 MB を超えています";
    QTest::newRow("unreadable") << "locked.csv" << "Permission denied";
}

void TestStatementReader::refusesFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    // Each name gets its own preparation in the fresh folder. なし.csv matches none of them and so
    // stays missing.
    if (name == u"フォルダ")
        QVERIFY(QDir(folder.path()).mkdir(name));
    if (name == u"fifo.csv")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (name == u"large.csv") {
        // Sparse: the size is there without the bytes. A header first, so
        // that only the size can be what is refused.
        writeFile(folder, name, mufg.toUtf8());
        // One byte over the limit, the smallest size that must be refused.
        QVERIFY(QFile::resize(path, StatementReader::maximumFileSize + 1));
    }
    if (name == u"locked.csv") {
        // Root may read a file whatever its permissions, so the refusal cannot be brought about
        // and the case is skipped.
        if (geteuid() == 0)
            QSKIP("root reads any file");
        writeFile(folder, name, mufg.toUtf8());
        // The owner keeps write permission and loses read permission, so opening the file for
        // reading fails with "Permission denied".
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    try {
        SilentProgress progress;
        StatementReader::readFile(path, progress);
        QFAIL("read what is no statement file");
    } catch (const StatementError& e) {
        // Compares the whole message, so the path as given and the reason both have to appear in
        // it.
        QCOMPARE(e.message(), QStringLiteral("読込ﾌｧｲﾙ %1 を読めません(%2)").arg(path, reason));
    }
}

QTEST_GUILESS_MAIN(TestStatementReader)
#include "tst_statementreader.moc"
