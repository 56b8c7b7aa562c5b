#pragma once

#include <vector>

#include <QByteArrayView>
#include <QString>

// The lines of a statement file as text. Banks write code page 932 or UTF-8
// and say nothing of which: a byte order mark means UTF-8, bytes that are
// valid UTF-8 throughout are UTF-8, anything else is code page 932. A line
// ends at CR LF, LF or a lone CR.
struct TextLine {
    int number = 0;   // in the file, counted from 1
    QString text;
    QString problem;  // why the line has no text, in words for the user; empty when it has
};

struct StatementText {
    QString encoding;  // "UTF-8" or "CP932"
    // Every line holding more than blanks; blank lines mean nothing in a statement.
    std::vector<TextLine> lines;
};

StatementText decodeStatement(QByteArrayView bytes);
