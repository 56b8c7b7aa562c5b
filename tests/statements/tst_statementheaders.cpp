/*
 * Checks which columns of a statement's header line are taken for the date, description, amounts
 * and balance. A header is split into cells, passed to StatementLayouts::recognise, and the result
 * written back as one text that holds the layout's name and the columns behind each use. A header
 * that cannot be understood without guessing gives "-". The data rows hold the accepted spellings
 * first and mostly the refused headers after them.
 */
#include <QtTest>

#include "StatementCells.h"
#include "StatementLayout.h"

namespace {

// Which column the layout takes for what, as "日付=年+月+日 摘要=詳細１+詳細２";
// "-" for a line that is no header.
QString recognised(const QString& line)
{
    // The split cells are dereferenced without a test, so a header given here must have its quotes
    // closed.
    const std::optional<StatementLayout> layout = StatementLayouts::recognise(*splitCells(line));
    if (!layout)
        return QStringLiteral("-");
    QStringList uses;
    // Uses come in the layout's own order, not the file's: SMBC prints its description after the
    // amounts, yet 摘要 stands second in the result. Several columns behind one use are joined with
    // a plus sign.
    for (const ColumnUse& use : layout->uses)
        uses << use.value + u'=' + use.headers.join(u'+');
    return layout->name + u' ' + uses.join(u' ');
}

}

// Header lines as banks write them, each column told by what its name
// means: the names, their spellings and notes, and the names that only look
// like a value's.
class TestStatementHeaders : public QObject {
    Q_OBJECT

private slots:
    void recognisesColumns_data();
    void recognisesColumns();
};

void TestStatementHeaders::recognisesColumns_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("columns");
    // A known bank gives its own name; a header told by the meaning of its columns gives 見出しから判断.
    // The memo and the two flag columns get no use.
    QTest::newRow("MUFG by name, notes and flags not taken")
        << "日付,摘要,摘要内容,支払い金額,預かり金額,差引残高,メモ,未資金化区分,入払区分"
        << "三菱UFJ銀行 日付=日付 摘要=摘要+摘要内容 支払=支払い金額 預入=預かり金額 残高=差引残高";
    QTest::newRow("SBI by name") << "日付,内容,出金金額(円),入金金額(円),残高(円),メモ"
                                 << "住信SBIネット銀行 日付=日付 摘要=内容 支払=出金金額(円) 預入=入金金額(円) 残高=残高(円)";
    QTest::newRow("SMBC by name") << "年月日,お引出し,お預入れ,お取り扱い内容,残高"
                                  << "三井住友銀行 日付=年月日 摘要=お取り扱い内容 支払=お引出し 預入=お預入れ 残高=残高";
    QTest::newRow("era date noted in brackets")
        << "年月日（和暦）,摘要,メモ,お引出し,お預入れ,残高"
        << "見出しから判断 日付=年月日（和暦） 摘要=摘要 支払=お引出し 預入=お預入れ 残高=残高";
    QTest::newRow("okurigana and honorifics")
        << "お取り引き日,お取り扱い内容,お引き出し額,お預け入れ額,残高"
        << "見出しから判断 日付=お取り引き日 摘要=お取り扱い内容 支払=お引き出し額 預入=お預け入れ額 残高=残高";
    // Brackets are passed over even in the middle of a name, so 現在（貸付）高 is a balance. The receipt
    // column stands before the payment column here, so position cannot decide the direction.
    QTest::newRow("units in brackets, numbered details, a note inside a name")
        << "取引日,受入金額（円）,払出金額（円）,詳細１,詳細２,現在（貸付）高"
        << "見出しから判断 日付=取引日 摘要=詳細１+詳細２ 支払=払出金額（円） 預入=受入金額（円） 残高=現在（貸付）高";
    // With one column for both directions the use is 入出金 and there is no 支払 or 預入.
    QTest::newRow("one signed amount column") << "日付,内容,入出金(円),残高(円)"
                                              << "見出しから判断 日付=日付 摘要=内容 入出金=入出金(円) 残高=残高(円)";
    QTest::newRow("a plain amount is signed") << "取引日,金額,摘要,残高"
                                              << "見出しから判断 日付=取引日 摘要=摘要 入出金=金額 残高=残高";
    // Both names contain 入出金 but end in 内容, which makes them descriptions. The amounts come from
    // the pair of columns further on.
    QTest::newRow("descriptions that name both directions")
        << "取扱日付,入出金内容,入出金先内容,お支払金額,お預り金額,取引後残高"
        << "見出しから判断 日付=取扱日付 摘要=入出金内容+入出金先内容 支払=お支払金額 預入=お預り金額 残高=取引後残高";
    QTest::newRow("a date split in three") << "年,月,日,摘要,支払,入金,残高"
                                           << "見出しから判断 日付=年+月+日 摘要=摘要 支払=支払 預入=入金 残高=残高";
    // Outer spaces are trimmed from the names, the space inside one is kept, and columns with an
    // empty name are passed over.
    QTest::newRow("half-width kana, padding, a trailing empty column")
        << " ご利用日 ,ﾄﾘﾋｷﾅｲﾖｳ 摘要,ｵﾋｷﾀﾞｼ 出金,入金, ,"
        << "見出しから判断 日付=ご利用日 摘要=ﾄﾘﾋｷﾅｲﾖｳ 摘要 支払=ｵﾋｷﾀﾞｼ 出金 預入=入金";
    // めも入金 contains the word for a receipt; taken as one it would make a second receipt column
    // beside 入金.
    QTest::newRow("a note in hiragana") << "操作日,取引内容,出金,入金,めも入金"
                                        << "見出しから判断 日付=操作日 摘要=取引内容 支払=出金 預入=入金";
    QTest::newRow("flags, numbers and ids among amounts")
        << "番号,日付,明細区分,取引区分,摘要,入出金明細ID,お引出し,お預入れ,入払区分,未資金化区分"
        << "見出しから判断 日付=日付 摘要=摘要 支払=お引出し 預入=お預入れ";
    QTest::newRow("a date split in three by notes, a time beside it")
        << "操作日(年),操作日(月),操作日(日),操作時刻(時),操作時刻(分),取引順番号,摘要,お支払金額,お預り金額,残高,メモ"
        << "見出しから判断 日付=操作日(年)+操作日(月)+操作日(日) 摘要=摘要 支払=お支払金額 預入=お預り金額 残高=残高";
    QTest::newRow("a signed column before its description") << "取引日,入出金(円),残高(円),入出金内容"
        << "見出しから判断 日付=取引日 摘要=入出金内容 入出金=入出金(円) 残高=残高(円)";
    QTest::newRow("a payee is no amount") << "ご利用日,お支払先,振込先名,お支払金額,お預り金額"
        << "見出しから判断 日付=ご利用日 摘要=お支払先+振込先名 支払=お支払金額 預入=お預り金額";
    // The flag is needed here, because the amount column alone does not say which way the money
    // went. Beside separate payment and receipt columns such flags are ignored.
    QTest::newRow("a direction flag beside one amount") << "取引日,入出金区分,金額,摘要,残高"
        << "見出しから判断 日付=取引日 摘要=摘要 入出金=金額 入出金の別=入出金区分 残高=残高";
    // Two flags could contradict one another, so neither is chosen and the header is refused.
    QTest::newRow("two direction flags beside one amount") << "取引日,入出金区分,入払区分,金額,摘要" << "-";
    QTest::newRow("a flag is no signed amount") << "日付,摘要,入払区分,残高" << "-";
    QTest::newRow("an id is no signed amount") << "日付,摘要,入出金明細ID,残高" << "-";
    QTest::newRow("a note is no date") << "メモ日付,摘要,支払,入金" << "-";
    QTest::newRow("a number is no date") << "取引日番号,摘要,支払,入金" << "-";
    QTest::newRow("a flag is no amount") << "日付,摘要,明細区分,取引区分" << "-";
    // 預金種目 shares a character with the names for receipts but tells the kind of account, so 入金
    // stays the one receipt column.
    QTest::newRow("a kind of account is no receipt") << "日付,摘要,預金種目,出金,入金"
                                                     << "見出しから判断 日付=日付 摘要=摘要 支払=出金 預入=入金";
    QTest::newRow("a note is no description") << "日付,メモ,支払,入金" << "-";
    // From here on a use is claimed twice or lacks a part. The header is refused as a whole, since
    // picking one of the columns could import wrong amounts or dates.
    QTest::newRow("both a signed column and a pair") << "日付,摘要,入出金,支払,入金" << "-";
    QTest::newRow("a signed column and a payment") << "日付,摘要,入出金,支払" << "-";
    QTest::newRow("two dates") << "日付,取引日,摘要,支払,入金" << "-";
    QTest::newRow("two signed columns") << "日付,摘要,入出金,金額" << "-";
    QTest::newRow("a date split without its day") << "年,月,摘要,支払,入金" << "-";
    QTest::newRow("no receipt") << "日付,摘要,支払,残高" << "-";
    QTest::newRow("two balances") << "日付,摘要,支払,入金,残高,現在高" << "-";
}

void TestStatementHeaders::recognisesColumns()
{
    QFETCH(QString, header);
    QFETCH(QString, columns);
    // Compares the whole text, so a column taken in addition fails the test just as a missing one
    // does.
    QCOMPARE(recognised(header), columns);
}

QTEST_GUILESS_MAIN(TestStatementHeaders)
#include "tst_statementheaders.moc"
