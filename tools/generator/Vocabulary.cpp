/*
 * Holds the fixed tables that describe what generated account and cash book rows can contain, and
 * hands them out through four small functions. Each account group ties together spans over the
 * name, monthly and occasional arrays defined before it. A span owns nothing, so those arrays must
 * live as long as the groups, which their static storage ensures. No amount is drawn here: an
 * entry gives only the range and the step.
 */
#include "Vocabulary.h"

#include <array>

namespace {

// Descriptions of bank rows follow a passbook: half-width katakana for the
// other party, as the description field's input mode suggests.
// Names short enough for the ledger page's header, where the account number
// follows at a fixed place.
constexpr std::array ordinaryNames{"青葉銀行", "みなと信金", "ひかり銀行", "若葉銀行"};
// Equal bounds make a fixed amount: the rent is 78000 every time. No day is later than 27, so each
// entry keeps its own day even in February.
constexpr std::array ordinaryMonthly{
    MonthlyEntry{5, {15, "保険料 ﾋｶﾘｾｲﾒｲ", 12400, 12400, 100}},
    MonthlyEntry{10, {13, "ｶｰﾄﾞ ｱｵﾊﾞｶｰﾄﾞ", 18000, 92000, 1}},
    MonthlyEntry{20, {12, "電気料金 ﾐﾅﾄﾃﾞﾝﾘｮｸ", 3800, 12500, 1}},
    MonthlyEntry{22, {12, "ｶﾞｽ料金 ﾐﾅﾄｶﾞｽ", 2400, 8600, 1}},
    MonthlyEntry{25, {1, "給与 ｱｵﾊﾞｼｮｳｼﾞ(ｶ", 246000, 318000, 1}},
    MonthlyEntry{26, {12, "電話料金 ﾂﾊﾞｻﾓﾊﾞｲﾙ", 4200, 8900, 1}},
    MonthlyEntry{27, {14, "家賃 ﾜｶﾊﾞﾌﾄﾞｳｻﾝ", 78000, 78000, 1000}},
};
// The step decides how round an amount is: the transfer fee can only be 110, 220, 330 or 440.
// Categories 3 and 4 are receipts, the others in this table payments.
constexpr std::array ordinaryOccasional{
    EntryKind{11, "ATM引出", 10000, 50000, 10000},   EntryKind{4, "ATM預入", 10000, 100000, 10000},
    EntryKind{3, "振込 ﾔﾏﾀﾞ ﾀﾛｳ", 3000, 30000, 1000}, EntryKind{17, "振込 ﾀﾅｶ ﾊﾅｺ", 5000, 50000, 1000},
    EntryKind{16, "振込手数料", 110, 440, 110},      EntryKind{18, "ﾃﾞﾋﾞｯﾄ ﾎｰﾑｾﾝﾀｰ", 580, 9800, 1},
    EntryKind{18, "ﾃﾞﾋﾞｯﾄ ｽｰﾊﾟｰ", 980, 14800, 1},    EntryKind{18, "ﾃﾞﾋﾞｯﾄ ﾄﾞﾗｯｸﾞｽﾄｱ", 480, 6200, 1},
};

constexpr std::array depositNames{"青葉定期", "みなと積立", "若葉定期"};
constexpr std::array depositMonthly{MonthlyEntry{26, {5, "積立 振替", 20000, 20000, 1000}}};
constexpr std::array depositOccasional{
    EntryKind{2, "利息", 1, 380, 1},
    EntryKind{5, "積立 振替", 10000, 50000, 10000},
    EntryKind{19, "一部解約 振替", 100000, 300000, 10000},
};

constexpr std::array securitiesNames{"ひかり証券", "つばさ証券"};
constexpr std::array securitiesMonthly{MonthlyEntry{15, {21, "投信 積立買付", 10000, 30000, 10000}}};
constexpr std::array securitiesOccasional{
    EntryKind{6, "配当金", 1200, 32000, 1},
    EntryKind{7, "売却代金", 50000, 300000, 1},
    EntryKind{21, "株式買付", 50000, 300000, 1},
    EntryKind{2, "MRF 分配金", 1, 200, 1},
};

// Category 3 makes this a receipt. All three groups open with it, in whole thousands.
constexpr EntryKind carriedOver{3, "繰越", 300000, 1500000, 1000};

// Each refill needs a category of 10 or less and each drain one of 11 or more, or it would push
// the balance further the wrong way. The closing 6, 1 and 2 are the activity: an ordinary account
// is six times as busy as a time-deposit one.
const std::array<AccountGroup, 3> groups{
    AccountGroup{"普通", "給与振込", ordinaryNames, carriedOver, ordinaryMonthly, ordinaryOccasional,
                 EntryKind{4, "ATM預入", 50000, 200000, 10000}, EntryKind{11, "ATM引出", 100000, 300000, 10000}, 6},
    AccountGroup{"定期", "満期 自動継続", depositNames, carriedOver, depositMonthly, depositOccasional,
                 EntryKind{5, "積立 振替", 50000, 100000, 10000},
                 EntryKind{19, "一部解約 振替", 500000, 1000000, 10000}, 1},
    AccountGroup{"証券", "特定口座", securitiesNames, carriedOver, securitiesMonthly, securitiesOccasional,
                 EntryKind{8, "入金 振替", 100000, 300000, 10000}, EntryKind{22, "出金 振替", 500000, 1000000, 10000},
                 2},
};

// isReceipt() is true for category 0, so it cannot mark these as payments; the direction must come
// from the table an entry was taken from. Postage runs from 84 in steps of 84, ten amounts up to
// 840.
constexpr std::array expenses{
    EntryKind{0, "昼食", 600, 1200, 10},      EntryKind{0, "ｺﾝﾋﾞﾆ", 120, 980, 1},
    EntryKind{0, "ｽｰﾊﾟｰ 食料品", 800, 5400, 1}, EntryKind{0, "書籍", 700, 3200, 10},
    EntryKind{0, "電車", 170, 1100, 10},      EntryKind{0, "ﾊﾞｽ", 210, 420, 10},
    EntryKind{0, "ﾄﾞﾗｯｸﾞｽﾄｱ", 300, 2800, 1}, EntryKind{0, "喫茶店", 380, 900, 10},
    EntryKind{0, "切手", 84, 840, 84},        EntryKind{0, "ﾊﾟﾝ屋", 180, 1200, 10},
    EntryKind{0, "理髪店", 1800, 3800, 100},  EntryKind{0, "ｸﾘｰﾆﾝｸﾞ", 400, 1800, 10},
    EntryKind{0, "文房具", 100, 1500, 10},    EntryKind{0, "外食", 1500, 6000, 10},
};

}

namespace Vocabulary {

std::span<const AccountGroup> accountGroups()
{
    return groups;
}

EntryKind cashOpening()
{
    return {0, "繰越", 10000, 40000, 1000};
}

std::span<const EntryKind> cashExpenses()
{
    return expenses;
}

// Category 0 as in the other cash entries; the amount is 20000, 30000, 40000 or 50000.
EntryKind cashFromBank()
{
    return {0, "銀行から引出", 20000, 50000, 10000};
}

}
