/*
 * Checks how CsvFormat splits a file into lines and a line into fields and which values it says
 * survive, then checks the code page 932 encoder and decoder against fixed bytes. Qt Test runs a
 * test slot once for each row its _data slot adds. The helpers copy the views they get into lists
 * that compare by value. The encoder and decoder tests start with "x" in the output buffer, so
 * that code which overwrites instead of appending fails.
 */
#include <QtTest>

#include "Cp932.h"
#include "CsvFormat.h"

namespace {

QList<QByteArray> lines(const QByteArray& file)
{
    CsvFormat::LineReader reader(file);
    QList<QByteArray> all;
    QByteArrayView line;
    while (reader.next(line))
        all << line.toByteArray();
    return all;
}

QStringList fields(const QString& line, int columns)
{
    // Kept in a local because the fields are views: a temporary made in the loop's head could be
    // gone before the body reads them.
    const QByteArray utf8 = line.toUtf8();
    QStringList values;
    for (QByteArrayView field : CsvFormat::splitFields(utf8, columns))
        values << QString::fromUtf8(field);
    return values;
}

}

// The CSV format's lines and fields, and code page 932 as Japanese Windows
// programs write and read it.
class TestCsvFormat : public QObject {
    Q_OBJECT

private slots:
    void splitsLines_data();
    void splitsLines();
    void splitsFields_data();
    void splitsFields();
    void tellsValuesThatDoNotSurvive_data();
    void tellsValuesThatDoNotSurvive();
    void encodesAsWindowsDoes_data();
    void encodesAsWindowsDoes();
    void decodesAsWindowsDoes_data();
    void decodesAsWindowsDoes();
    void refusesInvalidBytes_data();
    void refusesInvalidBytes();
};

void TestCsvFormat::splitsLines_data()
{
    // QFETCH finds a column by this name and type, so a change here must also be made in
    // splitsLines.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>();
    QTest::newRow("CR LF") << QByteArray("a,1\r\nb,2\r\n") << QList<QByteArray>{"a,1", "b,2"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QList<QByteArray>{"a", "b"};
    QTest::newRow("no end after the last line") << QByteArray("a\r\nb") << QList<QByteArray>{"a", "b"};
    // Four line ends give four lines; nothing is added for the empty rest after the last one.
    QTest::newRow("blank lines, also the last")
        << QByteArray("\r\n\r\na\r\n\r\n") << QList<QByteArray>{"", "", "a", ""};
    QTest::newRow("lone CR dropped") << QByteArray("a\rb\r\n\rc\r") << QList<QByteArray>{"ab", "c"};
    // A CR that is not part of a line end vanishes without splitting the line, so a and b join.
    // The CR left after the last LF makes no line of its own.
    QTest::newRow("lone CRs between lines") << QByteArray("a\r\rb\r\nc\r\r\n\r") << QList<QByteArray>{"ab", "c"};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QList<QByteArray>{"a", "b"};
    // The b before the Ctrl-Z counts as a line although no line end closes it, and c is not read.
    QTest::newRow("Ctrl-Z ends the file") << QByteArray("a\r\nb\x1a\r\nc\r\n") << QList<QByteArray>{"a", "b"};
    QTest::newRow("Ctrl-Z after the last line") << QByteArray("a\r\n\x1a") << QList<QByteArray>{"a"};
    QTest::newRow("kana bytes are no line ends")
        << QByteArray("\x8c\x4a\x89\x7a\r\n\xb1\r\n") << QList<QByteArray>{"\x8c\x4a\x89\x7a", "\xb1"};
}

void TestCsvFormat::splitsLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QByteArray>, expected);
    QCOMPARE(lines(file), expected);
}

void TestCsvFormat::splitsFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("as many fields as columns") << "1,a,2" << 3 << QStringList{"1", "a", "2"};
    // The 1 fills the first column, the 2 moves to the fourth, and the two between stay empty.
    QTest::newRow("fewer: the last field goes last") << "1,2" << 4 << QStringList{"1", "", "", "2"};
    QTest::newRow("one field of three") << "x" << 3 << QStringList{"", "", "x"};
    // Splitting stops once only the last column is left, so its commas stay in the value.
    QTest::newRow("more: the rest goes last") << "1,2,3,4" << 2 << QStringList{"1", "2,3,4"};
    QTest::newRow("one column takes the line") << "a,b" << 1 << QStringList{"a,b"};
    QTest::newRow("blank line") << "" << 3 << QStringList{"", "", ""};
    QTest::newRow("empty fields") << "1,,," << 4 << QStringList{"1", "", "", ""};
    // Quotes protect nothing: the line splits at its first comma, inside the quoted part.
    QTest::newRow("quotes are characters") << "\"a,b\",c" << 2 << QStringList{"\"a", "b\",c"};
    QTest::newRow("Japanese") << "繰越,ｺｰﾋｰ,①" << 2 << QStringList{"繰越", "ｺｰﾋｰ,①"};
}

void TestCsvFormat::splitsFields()
{
    QFETCH(QString, line);
    QFETCH(int, columns);
    QFETCH(QStringList, expected);
    QCOMPARE(fields(line, columns), expected);
}

void TestCsvFormat::tellsValuesThatDoNotSurvive_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("lastColumn");
    QTest::addColumn<bool>("survives");
    QTest::newRow("plain") << "ﾀｸｼｰ 'x' \"y\"" << false << true;
    // The last column takes the rest of the line, commas included, so this value comes back whole.
    // Before the last column the same comma would be read as a separator.
    QTest::newRow("comma in the last column") << "a,b" << true << true;
    QTest::newRow("comma before the last") << "a,b" << false << false;
    // Even the last column cannot hold these: an LF ends the line, a lone CR is dropped and a
    // Ctrl-Z ends the file, as the splitsLines rows show.
    QTest::newRow("LF") << "a\nb" << true << false;
    QTest::newRow("CR") << "a\rb" << true << false;
    QTest::newRow("Ctrl-Z") << QStringLiteral("a\x1a") << true << false;
    // The length is given because a string read up to its NUL would be just "a".
    QTest::newRow("NUL") << QString::fromUtf8("a\0b", 3) << true << false;
}

void TestCsvFormat::tellsValuesThatDoNotSurvive()
{
    QFETCH(QString, value);
    QFETCH(bool, lastColumn);
    QFETCH(bool, survives);
    QCOMPARE(CsvFormat::survives(value, lastColumn), survives);
}

void TestCsvFormat::encodesAsWindowsDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("substituted");
    QTest::newRow("ASCII, yen sign and tilde as themselves") << "a1,\\~" << QByteArray("a1,\\~") << 0;
    QTest::newRow("half-width katakana") << "ﾀｸｼｰ" << QByteArray("\xc0\xb8\xbc\xb0") << 0;
    QTest::newRow("kanji and kana") << "繰越ゆうちょ" << QByteArray("\x8c\x4a\x89\x7a\x82\xe4\x82\xa4\x82\xbf\x82\xe5") << 0;
    QTest::newRow("NEC special row") << "①∑Ⅰ" << QByteArray("\x87\x40\x87\x94\x87\x54") << 0;
    // Windows pairs these bytes with U+FF5E, where some other Shift_JIS tables have the wave dash
    // U+301C.
    QTest::newRow("full-width tilde") << "～" << QByteArray("\x81\x60") << 0;
    // Windows writes the IBM extension where it and the NEC-selected row
    // hold the same character, and the JIS row where that holds it.
    QTest::newRow("IBM extensions") << "髙ⅰ纊" << QByteArray("\xfb\xfc\xfa\x40\xfa\x5c") << 0;
    QTest::newRow("JIS row before the extensions") << "∵￢" << QByteArray("\x81\xe6\x81\xca") << 0;
    QTest::newRow("missing characters") << "A€Bé" << QByteArray("A?B?") << 2;
    // The character is two UTF-16 units but counts as one substitution, and the kanji after it
    // must still be encoded.
    QTest::newRow("one ? for a surrogate pair") << "𠮷野" << QByteArray("?\x96\xec") << 1;
    // These are the two halves of the pair above, parted by an x, so each is replaced and counted
    // by itself.
    QTest::newRow("lone surrogates") << QString(QChar(0xd842)) + u'x' + QChar(0xdfb7) << QByteArray("?x?") << 2;
    QTest::newRow("ASCII around the rest") << "1,ｱ,b,ｲ,2\r\n" << QByteArray("1,\xb1,b,\xb2,2\r\n") << 0;
    QTest::newRow("empty") << "" << QByteArray() << 0;
}

void TestCsvFormat::encodesAsWindowsDoes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(int, substituted);
    Cp932Encoder encoder;
    QByteArray encoded("x");
    encoder.append(text, encoded);
    QCOMPARE(encoded, "x" + bytes);
    QCOMPARE(encoder.substituted(), substituted);
    // The count runs on over later texts.
    encoder.append(QStringLiteral("€,"), encoded);
    QCOMPARE(encoded, "x" + bytes + "?,");
    QCOMPARE(encoder.substituted(), substituted + 1);
}

void TestCsvFormat::decodesAsWindowsDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("a,\\~") << "a,\\~";
    QTest::newRow("half-width katakana") << QByteArray("\xba\xb0\xcb\xb0") << "ｺｰﾋｰ";
    QTest::newRow("full-width forms") << QByteArray("\x81\x5f\x81\x60\x81\x61\x81\x7c") << "＼～∥－";
    // Two byte pairs decode to the same ⅰ. The encoder writes only \xfa\x40 for it, so \xee\xef
    // does not come back as the same bytes.
    QTest::newRow("NEC-selected and IBM rows") << QByteArray("\xee\xef\xfa\x40\xfb\xfc") << "ⅰⅰ髙";
    // The second bytes here are those of e and the backslash. A decoder that took them for ASCII
    // would break テ, ソ and 表, while the real comma between the pairs must stay one.
    QTest::newRow("second byte in the ASCII range") << QByteArray("x\x83\x65,\x83\x5c\x95\x5c") << "xテ,ソ表";
    QTest::newRow("ASCII on both sides") << QByteArray("1,\x82\xa0,2") << "1,あ,2";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestCsvFormat::decodesAsWindowsDoes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    Cp932Decoder decoder;
    QByteArray decoded("x");
    QVERIFY(decoder.append(bytes, decoded));
    QCOMPARE(QString::fromUtf8(decoded), u'x' + text);
}

void TestCsvFormat::refusesInvalidBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("unassigned pair") << QByteArray("a\x85\x40");
    QTest::newRow("byte outside the code page") << QByteArray("\x80");
    // The first pair is a good あ, so a decoder that appends as it goes must take it back when the
    // lone lead byte fails.
    QTest::newRow("lead byte cut off") << QByteArray("\x82\xa0\x82");
    QTest::newRow("bad trail byte") << QByteArray("\x81\x20x");
    QTest::newRow("lead byte last") << QByteArray("ab\x83");
}

// Nothing of a bad line is kept, and it never spoils the next one.
void TestCsvFormat::refusesInvalidBytes()
{
    QFETCH(QByteArray, bytes);
    Cp932Decoder decoder;
    QByteArray text("x");
    QVERIFY(!decoder.append(bytes, text));
    QCOMPARE(text, QByteArray("x"));
    // The same decoder is used again on purpose. A lead byte carried over from the failed input
    // would pair with \x82 here and garble the あ.
    QVERIFY(decoder.append("\x82\xa0", text));
    QCOMPARE(QString::fromUtf8(text), QStringLiteral("xあ"));
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCsvFormat)
#include "tst_csvformat.moc"
