#pragma once

#include <iconv.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Code page 932 as Japanese Windows programs write and read it, through the
// C library's "CP932" converter. One object converts any number of texts.
// ASCII stands for itself in code page 932 and makes up most of a CSV line,
// while iconv costs far more per character: only the stretch from the first
// to the last other character of a text goes through it.
class Cp932Encoder {
public:
    Cp932Encoder();
    ~Cp932Encoder();
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    // Appends the text's bytes; a character the code page lacks is written
    // as one "?".
    void append(QStringView text, QByteArray& bytes);
    // How many characters have been written as "?" so far.
    int substituted() const { return substituted_; }

private:
    static void appendAscii(QStringView text, QByteArray& bytes);
    void convert(QStringView text, QByteArray& bytes);

    iconv_t cd_;
    int substituted_ = 0;
};

class Cp932Decoder {
public:
    Cp932Decoder();
    ~Cp932Decoder();
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    // Appends the text of the bytes in UTF-8, the form the database keeps;
    // false, with the text left as it was, when they are not valid code page
    // 932, so that no text is ever made up for them.
    bool append(QByteArrayView bytes, QByteArray& utf8);

private:
    bool convert(QByteArrayView bytes, QByteArray& utf8);

    iconv_t cd_;
};
