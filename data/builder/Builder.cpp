#include "Builder.h"

#include "BuiltSelects.h"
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

// The columns the table has in the database; none while it does not exist.
QStringList tableColumns(Connection& db, const QString& table)
{
    Statement info(db.handle(), QStringLiteral("select name from pragma_table_info(?1)"));
    info.bind(1, table);
    QStringList names;
    while (info.step())
        names << info.column(0).text;
    return names;
}

MavoError damaged(const QString& table, const QString& row, const QString& fault)
{
    return MavoError(QStringLiteral("カタログ AAATST の表 %1 の構造行 %2 は%3。カタログを直してください")
                         .arg(table, row, fault));
}

}

QString& ValueSlots::operator[](int slot)
{
    if (slot < 1 || slot > int(slots_.size()))
        throw MavoError(QStringLiteral("値スロット %1 は範囲外です(表の列は50までです)").arg(slot));
    return slots_[slot - 1];
}

void ValueSlots::clear()
{
    slots_.fill(QString());
}

Builder::Builder(BuilderSources sources, Inform inform) : dm_(sources), inform_(std::move(inform)) {}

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
    if (kind != 1)
        return true;
    Cursor& qst = dm_.qst;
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
    if (table->checked)
        structure_ = *table->checked;
    else if (readStructure())
        table->checked = structure_;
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
    if (qw.recordCount() == 0) {
        qw.close();
        inform_(stnm + QStringLiteral(" ﾃｰﾌﾞﾙ名が見つかりません"));
        return nullptr;
    }
    const QString id = qw.field(QStringLiteral("TBID")).asString();
    qw.close();
    if (!Numbers::isDecimal(id))
        throw MavoError(QStringLiteral("%1 の表ID '%2' は整数ではありません").arg(stnm, id));
    return &kept_.insert(stnm, {id, std::nullopt}).value();
}

// A damaged catalogue is named here, before any statement is built from it,
// rather than echoed later as the engine's complaint about that statement.
bool Builder::readStructure()
{
    Cursor& qst = dm_.qst;
    structure_ = {stnm, {}};
    if (qst.recordCount() == 0)
        throw MavoError(QStringLiteral("カタログ AAATST に表 %1 の構造行が一つもありません。カタログを直してください")
                            .arg(stnm));
    const QStringList existing = tableColumns(dm_.db, stnm);
    for (qst.first(); !qst.eof(); qst.next()) {
        ColumnStructure column{structure("CNAM"), structure("KT")};
        const QString row = QStringLiteral("CNT %1 (%2)").arg(structure("CNT"), column.name);
        const QString length = structure("LN");
        const QString width = structure("DPW");
        if (!existing.isEmpty() && !existing.contains(column.name, Qt::CaseInsensitive))
            throw damaged(stnm, row, QStringLiteral("表にない列 %1 を指しています").arg(column.name));
        if (!length.isEmpty() && !Numbers::isInt(length))
            throw damaged(stnm, row, QStringLiteral("長さ LN が整数ではありません('%1')").arg(length));
        if (!width.isEmpty() && !Numbers::isInt(width))
            throw damaged(stnm, row, QStringLiteral("表示幅 DPW が整数ではありません('%1')").arg(width));
        column.character = isCharacterType(column.type);
        column.length = column.character ? wholeOr(length, 0) : 0;
        column.displayWidth = wholeOr(width, defaultDisplayWidth);
        structure_.columns.push_back(column);
    }
    return !existing.isEmpty();
}

QString Builder::structure(const char* column) const
{
    return dm_.qst.field(QString::fromLatin1(column)).asString();
}

void Builder::buildSelect()
{
    sqw.clear();
    if (!uqTst(StructureLookup::Rows))
        return;
    QString columns;
    for (dm_.qst.first(); !dm_.qst.eof(); dm_.qst.next())
        columns += (dm_.qst.recNo() == 0 ? QString() : QStringLiteral(", ")) + structure("CNAM");
    const QString from = QStringLiteral(" from ") + stnm + swh;
    sqw = QStringLiteral(" select ") + columns + from;
    dm_.selects.remember({sqw, QStringLiteral(" select rowid, ") + columns + from, structure_});
}

void Builder::buildInsert()
{
    sqw.clear();
    if (!uqTst(StructureLookup::Rows))
        return;
    QString text = QStringLiteral(" insert into ") + stnm + QStringLiteral(" ( ");
    sa[1].clear();
    bool accepted = true;
    for (dm_.qst.first(); !dm_.qst.eof(); dm_.qst.next()) {
        const int n = dm_.qst.recNo() + 1;
        sa[9] = sa[10 + n];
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
    if (!uqTst(StructureLookup::Rows))
        return;
    QString text = QStringLiteral(" update ") + stnm + QStringLiteral(" set ");
    bool accepted = true;
    for (dm_.qst.first(); !dm_.qst.eof(); dm_.qst.next()) {
        const int n = dm_.qst.recNo() + 1;
        sa[9] = sa[10 + n];
        accepted = formatSlot9() && accepted;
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
    if (!uqTst(StructureLookup::Rows))
        return;
    QString text = QStringLiteral(" create table if not exists ") + stnm + u'(';
    for (dm_.qst.first(); !dm_.qst.eof(); dm_.qst.next()) {
        if (dm_.qst.recNo() > 0)
            text += QStringLiteral(", ");
        sa[3] = structure("CNAM") + u' ';
        const QString kt = structure("KT");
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
    sa[7] = structure("KT");
    if (isCharacterType(sa[7]))
        return ucNul(sa[9], 2, wholeOr(structure("LN"), 0));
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
        dm_.db.exec(sqw);
        dm_.db.commit();
        return true;
    } catch (const MavoError& e) {
        lastError_ = e.message();
        try {
            dm_.db.rollback();
        } catch (const MavoError&) {
            // The statement already failed as a whole; nothing is left to undo.
        }
        return false;
    }
}
