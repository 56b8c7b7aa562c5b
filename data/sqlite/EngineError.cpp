/*
 * Turns SQLite's result codes into the program's errors. engineError reads the connection's last
 * extended code and tries the lost ledger first, then engineWords, then the engine's own message.
 * Classes of error are told by the low byte, the commit hook's refusal by the whole code.
 */
#include "EngineError.h"

#include <sqlite3.h>

QString engineWords(int code)
{
    // The low byte is the primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff gives 10,
    // SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("ファイルは使用中です(開いている台帳そのものか、別のプログラムが使っています)");
    case SQLITE_FULL: return QStringLiteral("ディスクに空きがありません");
    case SQLITE_IOERR: return QStringLiteral("ディスクの読み書きに失敗しました");
    case SQLITE_CORRUPT: return QStringLiteral("ファイルが壊れています");
    case SQLITE_NOTADB: return QStringLiteral("台帳のファイルではありません");
    case SQLITE_CANTOPEN: return QStringLiteral("ファイルを開けません");
    case SQLITE_READONLY: return QStringLiteral("読み取り専用のため書き込めません");
    case SQLITE_PERM: return QStringLiteral("書き込みが許されていません");
    case SQLITE_NOMEM: return QStringLiteral("メモリが足りません");
    case SQLITE_TOOBIG: return QStringLiteral("値が大きすぎます");
    case SQLITE_NOLFS: return QStringLiteral("ファイルが大きすぎます");
    case SQLITE_INTERRUPT: return QStringLiteral("処理が中断されました");
    default: return {};
    }
}

bool EngineError::rowRefused() const
{
    // Must come before the masked switch, where this code would count as SQLITE_CONSTRAINT
    // although the file, not the row's values, was the reason.
    if (code_ == SQLITE_CONSTRAINT_COMMITHOOK)
        return false;
    switch (code_ & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return true;
    default:
        return false;
    }
}

bool EngineError::heldElsewhere() const
{
    return (code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED;
}

EngineError ledgerLost(sqlite3* db)
{
    return EngineError(QStringLiteral("台帳 %1 は Mavo の起動後に削除されたか別のファイルに置き換えられたため、"
                                      "書き込みませんでした。Mavo を起動し直してください")
                           .arg(QString::fromUtf8(sqlite3_db_filename(db, "main"))),
                       SQLITE_CONSTRAINT_COMMITHOOK);
}

EngineError engineError(sqlite3* db)
{
    // Read before any other call on db, which could replace the code and message of the failure.
    const int code = sqlite3_extended_errcode(db);
    if (code == SQLITE_CONSTRAINT_COMMITHOOK)
        return ledgerLost(db);
    if (const QString words = engineWords(code); !words.isEmpty())
        return EngineError(words, code);
    // sum() past 64 bits: the program's own words for an overflow.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (message == u"integer overflow")
        return EngineError(MavoError::overflow().message(), code);
    return EngineError(message, code);
}
