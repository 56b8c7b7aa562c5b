#pragma once

#include <iconv.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Code page 932 as Japanese Windows programs write and read it, through the
// C library's "CP932" converter. One object converts any number of texts.
class Cp932Encoder {
public:
    Cp932Encoder();
    ~Cp932Encoder();
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    // A character the code page lacks is written as one "?".
    QByteArray encode(QStringView text);
    // How many characters have been written as "?" so far.
    int substituted() const { return substituted_; }

private:
    iconv_t cd_;
    int substituted_ = 0;
};

class Cp932Decoder {
public:
    Cp932Decoder();
    ~Cp932Decoder();
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    // Appends the text of the bytes; false, with the text left as it was,
    // when they are not valid code page 932, so that no text is ever made up
    // for them.
    bool append(QByteArrayView bytes, QString& text);

private:
    bool convert(QByteArrayView bytes, QString& text);

    iconv_t cd_;
};
