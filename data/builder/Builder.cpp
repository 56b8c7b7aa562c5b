/*
 * Builds select, insert, update and create statements from the catalogue, where AAATBN gives a
 * table's id and AAATST its columns. Two routes run side by side. The value calls go through
 * structureOf and return text with bound values, while ucSql goes through uqTst, which loads qst,
 * and leaves literal text in sqw for uexSql to run. Both share kept_, so a table checked by one
 * route is not checked again by the other until forgetCatalogue. Both also write structure_, and
 * the designed route works in the slots of sa, so a later build can overwrite what an earlier one
 * left there.
 */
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

// One structure row as the catalogue holds it, every field as its text.
struct StructureRow {
    QString count, name, type, length, width;
};

QString columnList(const TableStructure& table)
{
    QStringList names;
    for (const ColumnStructure& column : table.columns)
        names << column.name;
    return names.join(QStringLiteral(", "));
}

// Returns the error for the caller to throw. The three texts go into one arg call, so a percent
// sign inside a catalogue value is not taken for a placeholder.
MavoError damaged(const QString& table, const QString& row, const QString& fault)
{
    return MavoError(QStringLiteral("カタログ AAATST の表 %1 の構造行 %2 は%3。カタログを直してください")
                         .arg(table, row, fault));
}

TableStructure checkedStructure(const QString& table, const std::vector<StructureRow>& rows,
                                const QStringList& existing)
{
    if (rows.empty())
        throw MavoError(QStringLiteral("カタログ AAATST に表 %1 の構造行が一つもありません。カタログを直してください")
                            .arg(table));
    TableStructure structure{table, {}};
    for (const StructureRow& row : rows) {
        ColumnStructure column{row.name, row.type};
        const QString named = QStringLiteral("CNT %1 (%2)").arg(row.count, column.name);
        // An empty list means the table is not in the database yet, so there is nothing to compare
        // with; buildCreate depends on getting past this. Case is ignored because SQLite ignores
        // it in column names.
        if (!existing.isEmpty() && !existing.contains(column.name, Qt::CaseInsensitive))
            throw damaged(table, named, QStringLiteral("表にない列 %1 を指しています").arg(column.name));
        if (!row.length.isEmpty() && !Numbers::isInt(row.length))
            throw damaged(table, named, QStringLiteral("長さ LN が整数ではありません('%1')").arg(row.length));
        if (!row.width.isEmpty() && !Numbers::isInt(row.width))
            throw damaged(table, named, QStringLiteral("表示幅 DPW が整数ではありません('%1')").arg(row.width));
        column.character = isCharacterType(column.type);
        column.length = column.character ? wholeOr(row.length, 0) : 0;
        // Text that is not an integer has already thrown above, so the fallback of 10 is there for
        // a row that leaves the width out.
        column.displayWidth = wholeOr(row.width, defaultDisplayWidth);
        structure.columns.push_back(column);
    }
    return structure;
}

}

QString& ValueSlots::operator[](int slot)
{
    // Column n sits in slot 10 + n, so column 50 takes slot 60, the last one. A 51st column asks
    // for slot 61 and throws here.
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
    // A number without a case, such as 4, returns with sqw untouched, so the statement built
    // before is still in it.
    switch (kind) {
    case 1: return buildSelect();
    case 2: return buildInsert();
    case 3: return buildUpdate();
    case 6: return buildCreate();
    // This kind does no lookup: it formats slot 9 by the row qst stands on, so qst must already
    // hold structure rows.
    case 7: formatSlot9(); return;
    default: return;
    }
}

bool Builder::ucNul(QString& value, int mode, int length)
{
    if (mode != 1 && mode != 2)
        return true;
    // Tested before the mode matters, so an empty text becomes the bare word NULL for numbers and
    // characters alike.
    if (value.isEmpty()) {
        value = QStringLiteral("NULL");
        return true;
    }
    // A number goes into the statement without quotes, so text that is not decimal has to be
    // turned away here.
    if (mode == 1)
        return Numbers::isDecimal(value);
    // The cut comes before the quoting, so doubled quotes do not use up the length. With length 3,
    // a'bc is cut to a'b and written as 'a''b'; cutting afterwards could split a doubled quote or
    // lose the closing one.
    value = sqlQuoted(leftCharacters(value, length));
    return true;
}

bool Builder::uqTst(int kind)
{
    KeptTable* table = keptTable();
    if (!table)
        return false;
    stid = table->id;
    // For the id alone the work ends here, and qst and structure_ keep what the previous lookup
    // left in them.
    if (kind != 1)
        return true;
    Cursor& qst = dm_.qst;
    // qst is shared and may hold another table's rows by now, so the kept rows are put back on
    // every call that asks for rows.
    if (table->structureRows) {
        qst.open(*table->structureRows);
    } else {
        qst.close();
        // The id is pasted in as a bare number; keep() has already refused one that is not
        // decimal.
        qst.setSql(QStringLiteral(" select * from AAATST ") + QStringLiteral(" where TBID = ") + stid
                   + QStringLiteral(" order by CNT "));
        qst.open();
        qst.fetchAll();
        table->structureRows = qst.keep();
    }
    // readStructure is false while the table does not exist. The structure is then usable but not
    // kept as checked, so the next lookup compares the columns again once the table has been
    // created.
    if (table->checked)
        structure_ = *table->checked;
    else if (readStructure())
        table->checked = structure_;
    return true;
}

// The designed lookup: through the scratch cursor qw, by a literal.
Builder::KeptTable* Builder::keptTable()
{
    // This happens even when kept_ has the table, so a build disturbs qw. A caller must read its
    // own result from qw first, as Schema::ensureTable does with CNT.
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
        return missing(stnm);
    }
    const QString id = qw.field(QStringLiteral("TBID")).asString();
    qw.close();
    return keep(stnm, id);
}

// The lookup of the value builds, which touches no shared cursor.
Builder::KeptTable* Builder::keptTable(const QString& table)
{
    const auto found = kept_.find(table);
    if (found != kept_.end())
        return &found.value();
    Statement lookup(dm_.db.handle(), QStringLiteral("select TBID from AAATBN where TNAM = ?1"));
    lookup.bind(1, table);
    if (!lookup.step())
        return missing(table);
    return keep(table, Field(lookup.column(0)).asString());
}

// Nothing is kept for an unknown name, so each later lookup asks the catalogue again and informs
// the user again.
Builder::KeptTable* Builder::missing(const QString& table)
{
    inform_(table + QStringLiteral(" ﾃｰﾌﾞﾙ名が見つかりません"));
    return nullptr;
}

Builder::KeptTable* Builder::keep(const QString& table, const QString& id)
{
    // Checked before the insert, so a bad id leaves no entry behind. Both routes rely on it: uqTst
    // writes the id into SQL text and structureOf converts it to an integer.
    if (!Numbers::isDecimal(id))
        throw MavoError(QStringLiteral("%1 の表ID '%2' は整数ではありません").arg(table, id));
    // The pointer leads into the hash. Use it before the next table is added or forgetCatalogue
    // runs, and do not store it.
    return &kept_.insert(table, {id, std::nullopt}).value();
}

// A damaged catalogue is named here, before any statement is built from it,
// rather than echoed later as the engine's complaint about that statement.
bool Builder::readStructure()
{
    Cursor& qst = dm_.qst;
    std::vector<StructureRow> rows;
    for (qst.first(); !qst.eof(); qst.next())
        rows.push_back({structure("CNT"), structure("CNAM"), structure("KT"), structure("LN"), structure("DPW")});
    const QStringList existing = tableColumns(dm_.db, stnm);
    structure_ = checkedStructure(stnm, rows, existing);
    return !existing.isEmpty();
}

const TableStructure* Builder::structureOf(const QString& table)
{
    KeptTable* kept = keptTable(table);
    if (!kept)
        return nullptr;
    if (kept->checked)
        return &*kept->checked;
    Statement read(dm_.db.handle(),
                   QStringLiteral("select CNT, CNAM, KT, LN, DPW from AAATST where TBID = ?1 order by CNT"));
    read.bind(1, kept->id.toLongLong());
    std::vector<StructureRow> rows;
    while (read.step()) {
        const auto text = [&read](int column) { return Field(read.column(column)).asString(); };
        rows.push_back({text(0), text(1), text(2), text(3), text(4)});
    }
    const QStringList existing = tableColumns(dm_.db, table);
    structure_ = checkedStructure(table, rows, existing);
    // With no table to check against, the result is the shared structure_, not a kept copy. The
    // next lookup may overwrite it, so a caller that needs it longer must copy it.
    if (existing.isEmpty())
        return &structure_;
    kept->checked = structure_;
    return &*kept->checked;
}

BuiltStatement Builder::select(const QString& table, const SqlTail& tail)
{
    const TableStructure* structure = structureOf(table);
    if (!structure)
        return {};
    const QString columns = columnList(*structure);
    const QString from = QStringLiteral(" from ") + table + tail.text;
    BuiltStatement built{QStringLiteral(" select ") + columns + from, tail.values};
    // Both texts come from the same column list and tail and differ only in the leading rowid,
    // which moves the catalogue's columns one place to the right in the second.
    dm_.selects.remember({built.text, QStringLiteral(" select rowid, ") + columns + from, *structure});
    return built;
}

BuiltStatement Builder::insert(const QString& table, const QStringList& row)
{
    const TableStructure* structure = structureOf(table);
    if (!structure)
        return {};
    std::optional<std::vector<Value>> values = rowValues(*structure, row);
    if (!values)
        return {};
    // rowValues returns one value per column even for a short row, so the number of placeholders
    // matches the number of values.
    QStringList placeholders;
    for (int i = 0; i < structure->columnCount(); ++i)
        placeholders << QStringLiteral("?");
    return {QStringLiteral(" insert into ") + table + QStringLiteral(" ( ") + columnList(*structure)
                + QStringLiteral(" ) values ( ") + placeholders.join(QStringLiteral(", ")) + QStringLiteral(" ) "),
            std::move(*values)};
}

BuiltStatement Builder::update(const QString& table, const QStringList& row, const SqlTail& where)
{
    const TableStructure* structure = structureOf(table);
    if (!structure)
        return {};
    std::optional<std::vector<Value>> values = rowValues(*structure, row);
    if (!values)
        return {};
    QStringList assignments;
    for (const ColumnStructure& column : structure->columns)
        assignments << column.name + QStringLiteral(" = ?");
    // Plain question marks are numbered from left to right and the where text comes last, so its
    // values must too. With three columns, parameters 1 to 3 are the new values and 4 is the first
    // of the where.
    values->insert(values->end(), where.values.begin(), where.values.end());
    return {QStringLiteral(" update ") + table + QStringLiteral(" set ") + assignments.join(QStringLiteral(", "))
                + where.text,
            std::move(*values)};
}

// The values the designed build writes as literals, as the engine would read
// those literals; none where a literal would be refused.
std::optional<std::vector<Value>> Builder::rowValues(const TableStructure& table, const QStringList& row) const
{
    std::vector<Value> values;
    for (int i = 0; i < table.columnCount(); ++i) {
        const ColumnStructure& column = table.columns[i];
        // A row shorter than the table is filled up with NULL, and texts beyond the last column
        // are ignored.
        const QString text = i < row.size() ? row[i] : QString();
        if (text.isEmpty()) {
            values.emplace_back();
        } else if (column.character) {
            // The designed literal ends at a NUL and is refused; a bound text
            // would keep it, stored unlike anything the screen can show.
            if (text.contains(QChar(0)))
                return std::nullopt;
            values.push_back(textValue(leftCharacters(text, column.length)));
        } else if (!Numbers::isDecimal(text)) {
            // One bad number refuses the whole row, so insert and update return an empty statement
            // instead of a partial one.
            return std::nullopt;
        } else {
            values.push_back(decimalValue(text));
        }
    }
    return values;
}

QString Builder::structure(const char* column) const
{
    return dm_.qst.field(QString::fromLatin1(column)).asString();
}

void Builder::buildSelect()
{
    // Cleared before the lookup, so that after a failure uexSql finds no statement and reports
    // that, where it would otherwise run the previous one again. The other three builds do the
    // same.
    sqw.clear();
    if (!uqTst(StructureLookup::Rows))
        return;
    const QString columns = columnList(structure_);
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
        // recNo counts from 0: the third structure row has recNo 2, so n is 3 and its value is in
        // slot 13.
        const int n = dm_.qst.recNo() + 1;
        sa[9] = sa[10 + n];
        // The call stands left of && so that it still runs after an earlier column was rejected;
        // the other way round, later slots would stay unformatted.
        accepted = formatSlot9() && accepted;
        // Slot 1 gathers the list of values. A numeric first column holding 1 and an empty second
        // one give "1, NULL".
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
        // The slot now holds a literal, not the value, so slots must be filled afresh before
        // another build. A character value a has become 'a', and formatting it again would give
        // '''a'''.
        sa[10 + n] = sa[9];
        text += (n == 1 ? QString() : QStringLiteral(", ")) + structure("CNAM") + QStringLiteral(" = ")
                + sa[10 + n];
    }
    // swh is appended as it stands and is not cleared by a build. Set it before each update: an
    // empty one changes every row of the table.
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
        // Character types are all declared as nchar, which SQLite gives text affinity. A column X
        // of length 20 comes out as "X nchar (20)".
        sa[4] = isCharacterType(kt) ? QStringLiteral("nchar ") : kt;
        sa[5] = structure("LN");
        text += u' ' + sa[3] + sa[4];
        if (!sa[5].isEmpty())
            text += u'(' + sa[5] + QStringLiteral(") ");
    }
    sqw = text + QStringLiteral(") ");
}

// Works on the current row of qst and on slot 9, so the caller must have moved both to the same
// column. The type is left in slot 7.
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
        // Saved before the rollback, so that a rollback that fails as well cannot replace the
        // reason the statement was refused.
        lastError_ = e.message();
        try {
            dm_.db.rollback();
        } catch (const MavoError&) {
            // The statement already failed as a whole; nothing is left to undo.
        }
        return false;
    }
}
