/*
 * Builds select, insert, update and create-table statements from the column descriptions in
 * AAATST, found through the table's TBID in AAATBN. ucSql picks the builder by kind. Each builder
 * clears sqw, has uqTst load the structure of stnm into the qst cursor, walks that cursor and
 * leaves the finished text in sqw, which uexSql runs and commits. An sqw left empty means that
 * nothing was built. The slots of sa are shared working space: column n's value comes in through
 * slot 10 + n and is formatted in slot 9.
 */
#include "Builder.h"

#include "Data.h"
#include "Error.h"
#include "Numbers.h"
#include "SqlText.h"

namespace {

constexpr int defaultDisplayWidth = 10;

// Lengths and widths only shape what is shown and kept; a catalogue that
// leaves one out must not stop every statement on its table.
int wholeOr(const QString& text, int fallback)
{
    return Numbers::isInt(text) ? text.toInt() : fallback;
}

}

QString& ValueSlots::operator[](int slot)
{
    // Slots are numbered from 1 while the storage starts at 0, so slot 1 is slots_[0] and slot 0
    // is refused.
    if (slot < 1 || slot > int(slots_.size()))
        throw MavoError(QStringLiteral("値スロット %1 は範囲外です(表の列は50までです)").arg(slot));
    return slots_[slot - 1];
}

void ValueSlots::clear()
{
    slots_.fill(QString());
}

Builder::Builder(Tdm& dm, Inform inform) : dm_(dm), inform_(std::move(inform)) {}

void Builder::ucSql(int kind)
{
    switch (kind) {
    case 1: return buildSelect();
    case 2: return buildInsert();
    case 3: return buildUpdate();
    case 6: return buildCreate();
    case 7: formatSlot9(); return;
    default: return;
    }
}

// Makes a value into SQL text in place: mode 1 takes a bare number, mode 2 a text. An empty value
// becomes NULL in both, before the number check could refuse it; any other mode leaves the value
// as it is. The text is cut before it is quoted, so the quotes do not count towards the length.
bool Builder::ucNul(QString& value, int mode, int length)
{
    if (mode != 1 && mode != 2)
        return true;
    if (value.isEmpty()) {
        value = QStringLiteral("NULL");
        return true;
    }
    if (mode == 1)
        return Numbers::isDecimal(value);
    value = sqlQuoted(leftCharacters(value, length));
    return true;
}

bool Builder::uqTst(int kind)
{
    KeptTable* table = keptTable();
    if (!table)
        return false;
    stid = table->id;
    // Any kind but 1 needs only the id: stid is set, but qst and structure_ still hold what they
    // held before.
    if (kind != 1)
        return true;
    Cursor& qst = dm_.qst;
    // The description is read from AAATST once per table and replayed from the kept rows
    // afterwards, so a change made there goes unseen while the entry stays in kept_.
    if (table->structureRows) {
        qst.open(*table->structureRows);
    } else {
        qst.close();
        qst.setSql(QStringLiteral(" select * from AAATST ") + QStringLiteral(" where TBID = ") + stid
                   + QStringLiteral(" order by CNT "));
        qst.open();
        qst.fetchAll();
        table->structureRows = qst.keep();
    }
    readStructure();
    return true;
}

Builder::KeptTable* Builder::keptTable()
{
    Cursor& qw = dm_.qw;
    qw.close();
    qw.setSql(QStringLiteral(" select * from AAATBN ") + QStringLiteral(" where TNAM = ") + sqlQuoted(stnm)
              + u' ');
    const auto found = kept_.find(stnm);
    if (found != kept_.end())
        return &found.value();
    qw.open();
    // An unknown name is not kept, so the next call asks the database and informs the user again.
    if (qw.recordCount() == 0) {
        qw.close();
        inform_(stnm + QStringLiteral(" ﾃｰﾌﾞﾙ名が見つかりません"));
        return nullptr;
    }
    const QString id = qw.field(QStringLiteral("TBID")).asString();
    qw.close();
    // uqTst puts the id into its where clause without quotes, so nothing but a decimal number may
    // pass.
    if (!Numbers::isDecimal(id))
        throw MavoError(QStringLiteral("%1 の表ID '%2' は整数ではありません").arg(stnm, id));
    // The pointer leads to the entry inside kept_, so the structure rows uqTst stores through it
    // are there for the next call.
    return &kept_.insert(stnm, {id, std::nullopt}).value();
}

void Builder::readStructure()
{
    Cursor& qst = dm_.qst;
    structure_ = {stnm, {}};
    for (qst.first(); !qst.eof(); qst.next()) {
        ColumnStructure column{structure("CNAM"), structure("KT")};
        column.character = isCharacterType(column.type);
        column.length = column.character ? wholeOr(structure("LN"), 0) : 0;
        column.displayWidth = wholeOr(structure("DPW"), defaultDisplayWidth);
        structure_.columns.push_back(column);
    }
}

QString Builder::structure(const char* column) const
{
    return dm_.qst.field(QString::fromLatin1(column)).asString();
}

void Builder::buildSelect()
{
    sqw.clear();
    if (!uqTst(1))
        return;
    QString columns;
    for (dm_.qst.first(); !dm_.qst.eof(); dm_.qst.next())
        columns += (dm_.qst.recNo() == 0 ? QString() : QStringLiteral(", ")) + structure("CNAM");
    // swh follows the table name directly and must bring its own leading space.
    const QString from = QStringLiteral(" from ") + stnm + swh;
    sqw = QStringLiteral(" select ") + columns + from;
    dm_.selects.remember({sqw, QStringLiteral(" select rowid, ") + columns + from, structure_});
}

void Builder::buildInsert()
{
    sqw.clear();
    if (!uqTst(1))
        return;
    QString text = QStringLiteral(" insert into ") + stnm + QStringLiteral(" ( ");
    sa[1].clear();
    bool accepted = true;
    for (dm_.qst.first(); !dm_.qst.eof(); dm_.qst.next()) {
        const int n = dm_.qst.recNo() + 1;
        sa[9] = sa[10 + n];
        // formatSlot9 stands before the && so that each column is formatted even after one was
        // refused; a single refusal leaves sqw empty.
        accepted = formatSlot9() && accepted;
        if (n == 1) {
            sa[1] = sa[9];
            text += structure("CNAM");
        } else {
            sa[10 + n] = sa[9];
            text += QStringLiteral(", ") + structure("CNAM");
            sa[1] += QStringLiteral(", ") + sa[10 + n];
        }
    }
    if (accepted)
        sqw = text + QStringLiteral(" ) values ( ") + sa[1] + QStringLiteral(" ) ");
}

void Builder::buildUpdate()
{
    sqw.clear();
    if (!uqTst(1))
        return;
    QString text = QStringLiteral(" update ") + stnm + QStringLiteral(" set ");
    bool accepted = true;
    for (dm_.qst.first(); !dm_.qst.eof(); dm_.qst.next()) {
        const int n = dm_.qst.recNo() + 1;
        sa[9] = sa[10 + n];
        accepted = formatSlot9() && accepted;
        // The formatted text replaces the raw value, so the slots must be filled afresh before
        // another build: a text would be quoted twice, and a NULL in a number column refused.
        sa[10 + n] = sa[9];
        text += (n == 1 ? QString() : QStringLiteral(", ")) + structure("CNAM") + QStringLiteral(" = ")
                + sa[10 + n];
    }
    if (accepted)
        sqw = text + swh;
}

void Builder::buildCreate()
{
    sqw.clear();
    if (!uqTst(1))
        return;
    QString text = QStringLiteral(" create table if not exists ") + stnm + u'(';
    for (dm_.qst.first(); !dm_.qst.eof(); dm_.qst.next()) {
        if (dm_.qst.recNo() > 0)
            text += QStringLiteral(", ");
        sa[3] = structure("CNAM") + u' ';
        const QString kt = structure("KT");
        // A character column NAME with LN 20 comes out as NAME nchar (20); a column without LN
        // gets its type alone.
        sa[4] = isCharacterType(kt) ? QStringLiteral("nchar ") : kt;
        sa[5] = structure("LN");
        text += u' ' + sa[3] + sa[4];
        if (!sa[5].isEmpty())
            text += u'(' + sa[5] + QStringLiteral(") ");
    }
    sqw = text + QStringLiteral(") ");
}

bool Builder::formatSlot9()
{
    // Reads the type and length from the row qst stands on, so the cursor must already be at the
    // column whose value is in slot 9.
    sa[7] = structure("KT");
    if (isCharacterType(sa[7]))
        return ucNul(sa[9], 2, dm_.qst.field(QStringLiteral("LN")).asInteger());
    return ucNul(sa[9], 1, 0);
}

bool Builder::uexSql()
{
    lastError_.clear();
    if (sqw.isEmpty()) {
        lastError_ = QStringLiteral("実行するSQL文がありません");
        return false;
    }
    try {
        dm_.csq.exec(sqw);
        dm_.csq.commit();
        return true;
    } catch (const MavoError& e) {
        // Kept before the rollback, so that the user sees why the statement failed even if the
        // rollback fails too.
        lastError_ = e.message();
        try {
            dm_.csq.rollback();
        } catch (const MavoError&) {
            // The statement already failed as a whole; nothing is left to undo.
        }
        return false;
    }
}
