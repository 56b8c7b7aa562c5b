#pragma once

#include <QString>

class Connection;

// How descriptions written in kanji are read: the kana an input method
// composed each from, kept in the ledger (the table TYOYOMI, made by the
// first reading kept), so that typing the first kana of 電車 finds it.
namespace DescriptionReadings {

// Keeps reading as the way text is read, in place of any kept before.
void keep(Connection& db, const QString& text, const QString& reading);

// Makes the table, empty, where the ledger has none yet, so that it can be
// read.
void ensure(Connection& db);

}
