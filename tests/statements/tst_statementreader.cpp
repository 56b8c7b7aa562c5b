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

const QString mufg = QStringLiteral(
    "日付,摘要,摘要内容,支払い金額,預かり金額,差引残高,メモ,未資金化区分,入払区分\n"
    "2023/4/1,振込,ｶ)ﾔﾏﾀﾞｼｮｳｼﾞ,,\"250,000\",\"300,000\",,,入金\n"
    "2023/4/3,カード,,\"9,000\",,\"291,000\",外食,,支払\n");

const QString sbi = QStringLiteral(
    "\"日付\",\"内容\",\"出金金額(円)\",\"入金金額(円)\",\"残高(円)\",\"メモ\"\n"
    "\"2023/05/02\",\"振込＊ヤマダ\",\"3,000\",\"\",\"97,000\",\"-\"\n"
    "\"2023/05/01\",\"ATM\",\"\",\"50,000\",\"100,000\",\"-\"\n"
    "\"2023/05/01\",\"利息\",\"\",\"1\",\"50,000\",\"-\"\n");

const QString smbc = QStringLiteral(
    "年月日,お引出し,お預入れ,お取り扱い内容,残高\n"
    "H30.12.05,1000,,ｶｰﾄﾞ,19000\n"
    "H31.4.30,,500,ﾌﾘｺﾐ,19500\n"
    "R1.5.7,200,,ﾃｽｳﾘｮｳ,19300\n");

BankStatement readBytes(QByteArrayView bytes)
{
    SilentProgress progress;
    return StatementReader::read(bytes, progress);
}

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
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
    QTest::newRow("SBI newest first, one date's rows turned round too")
        << sbi << "住信SBIネット銀行" << true
        << QStringList{"4 2023/05/01 -0 +1 =50000 利息", "3 2023/05/01 -0 +50000 =100000 ATM",
                       "2 2023/05/02 -3000 +0 =97000 振込＊ヤマダ"};
    QTest::newRow("SMBC with era dates")
        << smbc << "三井住友銀行" << false
        << QStringList{"2 2018/12/05 -1000 +0 =19000 ｶｰﾄﾞ", "3 2019/04/30 -0 +500 =19500 ﾌﾘｺﾐ",
                       "4 2019/05/07 -200 +0 =19300 ﾃｽｳﾘｮｳ"};
    QTest::newRow("SBI header in full-width brackets and padded")
        << QStringLiteral(" 日付 ,内容,出金金額（円）,入金金額（円）,残高（円）,メモ,\n2023/5/1,ATM,,100,100,\n")
        << "住信SBIネット銀行" << false << QStringList{"2 2023/05/01 -0 +100 =100 ATM"};
    QTest::newRow("other bank by its column names, notes not taken for a description")
        << QStringLiteral("お取引日,備考,お取引内容,お支払金額,お預り金額,入出金区分,お預り残高\n"
                          "2023/6/1,メモ書き,デンキ,\"1,500\",,出金,\"8,500\"\n")
        << "見出しから判断" << false << QStringList{"2 2023/06/01 -1500 +0 =8500 デンキ"};
    QTest::newRow("other bank without a balance")
        << QStringLiteral("取引日,摘要,出金,入金\n2023/6/1,ガス,100,\n2023/6/2,ガス,200,\n")
        << "見出しから判断" << false
        << QStringList{"2 2023/06/01 -100 +0 =? ガス", "3 2023/06/02 -200 +0 =? ガス"};
    QTest::newRow("quoted cells: commas, doubled quotes, a quote left open")
        << QStringLiteral("日付,摘要,支払,入金\n"
                          "2023/6/1,\"店 \"\"A,B\"\"\",\"9,000\",\n"
                          "2023/6/2,\"閉じない,100,\n"
                          "2023/6/3,\"X\" Y,100,\n"
                          "2023/6/4,Z,100,\n")
        << "見出しから判断" << false
        << QStringList{"2 2023/06/01 -9000 +0 =? 店 \"A,B\"", "3 ✗ 引用符 \" の対応が取れていません",
                       "4 ✗ 引用符 \" の対応が取れていません", "5 2023/06/04 -100 +0 =? Z"};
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
    QCOMPARE(shownSkipped(statement), QStringList());
}

void TestStatementReader::readsEncodings_data()
{
    const QString header = QStringLiteral("日付,摘要,支払,入金");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("UTF-8 with BOM")
        << "\xEF\xBB\xBF" + (header + QStringLiteral("\r\n2023/1/5,ｶﾞｽ,10,\r\n")).toUtf8() << "UTF-8"
        << QStringList{"2 2023/01/05 -10 +0 =? ｶﾞｽ"};
    QTest::newRow("UTF-8 without BOM, CR line ends")
        << (header + QStringLiteral("\r2023/1/5,表示,10,\r")).toUtf8() << "UTF-8"
        << QStringList{"2 2023/01/05 -10 +0 =? 表示"};
    QTest::newRow("CP932, CR LF, a 0x5C second byte")
        << cp932(header + QStringLiteral("\r\n2023/1/5,表示ｶﾞｽ,\\10,\r\n")) << "CP932"
        << QStringList{"2 2023/01/05 -10 +0 =? 表示ｶﾞｽ"};
    QTest::newRow("CP932 with a line that is no CP932")
        << cp932(header + QStringLiteral("\n2023/1/5,ガス,10,\n")) + "2023/1/6,\x85\x7f,10,\n" + cp932(QStringLiteral("2023/1/7,水道,20,\n"))
        << "CP932"
        << QStringList{"2 2023/01/05 -10 +0 =? ガス", "3 ✗ 文字コード CP932 として読めない文字を含んでいます",
                       "4 2023/01/07 -20 +0 =? 水道"};
    QTest::newRow("CP932 with a line in UTF-8, which CP932 would read as other characters")
        << cp932(header + QStringLiteral("\n2023/1/5,ガス,10,\n")) + QStringLiteral("2023/1/6,日本,10,\n").toUtf8()
               + cp932(QStringLiteral("2023/1/7,ﾃｰ,20,\n"))
        << "CP932"
        << QStringList{"2 2023/01/05 -10 +0 =? ガス",
                       "3 ✗ この行は UTF-8 で、ﾌｧｲﾙの他の行は CP932 です。文字化けを防ぐため読みません"
                       "(ﾌｧｲﾙの文字コードをどちらかにそろえてください)",
                       "4 2023/01/07 -20 +0 =? ﾃｰ"};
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
}

void TestStatementReader::refusesFilesWithoutHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("rows only") << QByteArray("2023/4/1,A,100,,900\n");
    QTest::newRow("no payment column") << QStringLiteral("日付,摘要,入金,残高\n2023/4/1,A,100,900\n").toUtf8();
    QTest::newRow("notes are no description") << QStringLiteral("日付,メモ,支払,入金\n2023/4/1,A,100,\n").toUtf8();
    QTest::newRow("two payment columns") << QStringLiteral("日付,摘要,支払,出金,入金\n").toUtf8();
    QTest::newRow("header with a quote left open") << QStringLiteral("日付,\"摘要,支払,入金\n").toUtf8();
}

// A file in UTF-16 is refused by its encoding's name, with or without a byte
// order mark; so is a code page 932 file whose header is UTF-8.
void TestStatementReader::namesTheEncoding_data()
{
    const QString file = QStringLiteral("日付,摘要,支払,入金\r\n2023/1/5,ｶﾞｽ,10,\r\n");
    const auto utf16 = [&](QStringConverter::Encoding encoding) { return QByteArray(QStringEncoder(encoding)(file)); };
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QTest::newRow("UTF-16LE with BOM")
        << "\xFF\xFE" + utf16(QStringConverter::Utf16LE) << "明細ﾌｧｲﾙの文字コードが UTF-16 です";
    QTest::newRow("UTF-16BE with BOM")
        << "\xFE\xFF" + utf16(QStringConverter::Utf16BE) << "明細ﾌｧｲﾙの文字コードが UTF-16 です";
    QTest::newRow("UTF-16LE without BOM") << utf16(QStringConverter::Utf16LE) << "明細ﾌｧｲﾙの文字コードが UTF-16 です";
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
        QVERIFY2(e.message().contains(said), qPrintable(e.message()));
    }
}

// A large file reports how far it has read, and stops when asked.
void TestStatementReader::reportsAndStops()
{
    QString file = QStringLiteral("日付,摘要,支払,入金\n");
    for (int k = 0; k < 10'000; ++k)
        file += QStringLiteral("2023/1/5,ｶﾞｽ,%1,\n").arg(k + 1);
    const QByteArray bytes = file.toUtf8();

    struct Watching : Progress {
        QList<int> reports;
        int stopAfter = -1;
        bool advance(int done, int total) override
        {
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
    QVERIFY(watching.reports.last() < bytes.size());

    Watching stopping;
    stopping.bytesTotal = int(bytes.size());
    stopping.stopAfter = 1;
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
        QVERIFY2(e.message().startsWith(QStringLiteral("明細の見出し行が見つかりません。日付(日付・年月日・取引日など)")),
                 qPrintable(e.message()));
    }
}

void TestStatementReader::readsFile()
{
    QTemporaryDir folder;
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
    QTest::newRow("missing") << "なし.csv" << "No such file or directory";
    QTest::newRow("folder") << "フォルダ" << "通常のファイルではなくフォルダです";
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
    if (name == u"フォルダ")
        QVERIFY(QDir(folder.path()).mkdir(name));
    if (name == u"fifo.csv")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (name == u"large.csv") {
        // Sparse: the size is there without the bytes. A header first, so
        // that only the size can be what is refused.
        writeFile(folder, name, mufg.toUtf8());
        QVERIFY(QFile::resize(path, StatementReader::maximumFileSize + 1));
    }
    if (name == u"locked.csv") {
        if (geteuid() == 0)
            QSKIP("root reads any file");
        writeFile(folder, name, mufg.toUtf8());
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    try {
        SilentProgress progress;
        StatementReader::readFile(path, progress);
        QFAIL("read what is no statement file");
    } catch (const StatementError& e) {
        QCOMPARE(e.message(), QStringLiteral("読込ﾌｧｲﾙ %1 を読めません(%2)").arg(path, reason));
    }
}

QTEST_GUILESS_MAIN(TestStatementReader)
#include "tst_statementreader.moc"
