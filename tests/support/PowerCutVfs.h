#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

// A VFS over the system's own, made the default while it lives, that keeps
// what a power cut would leave on the disk. Writes reach the real files at
// once, as they reach the OS cache, so the program reads its own writes; but
// for each file only what was written before its last sync counts as on the
// disk. At a chosen write, or during a chosen sync, the power goes: from then
// on every write, sync and delete fails, and the disk is what was synced plus
// the unsynced writes the chosen loss lets through. A sync the power cuts
// short has made none of its writes sure: the loss decides for them too.
//
// Files are deleted at once, as SQLite's own crash tests take it. Only files
// written after arm() are followed; what was on the disk at arm() counts as
// synced.
class PowerCutVfs {
public:
    // Which of a file's unsynced writes reach the disk at the cut.
    enum class Loss {
        AllDropped,   // none
        LaterKept,    // the later half, as a cache that writes back out of order
        EarlierKept,  // the earlier half
        Torn,         // every write, but only its even 512-byte sectors
    };

    // What the power goes at: a write, before it reaches anything, or a sync,
    // before it completes.
    enum class At { Write, Sync };

    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // The power is on and nothing is followed, as before any run.
    void powerOn();
    // Counts writes and syncs from here on; the power goes at number cutAt
    // (from 1) of the kind given. 0 never cuts.
    void arm(At at, int cutAt, Loss loss);
    // The power goes now, if it has not yet.
    void cut();
    bool powerIsOff() const { return off_; }
    int writes() const { return writes_; }
    int syncs() const { return syncs_; }
    // After the cut: each followed file that exists, by its full path, with
    // the bytes on its disk, and with the bytes written to it, as the
    // program meant the file to be.
    const std::map<std::string, QByteArray>& disk() const { return disk_; }
    const std::map<std::string, QByteArray>& written() const { return written_; }

private:
    struct Change {
        bool truncate;
        qint64 offset;  // or the size a truncation leaves
        QByteArray data;
    };
    struct Followed {
        QByteArray synced;
        std::vector<Change> unsynced;
    };
    struct File;

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir);
    static PowerCutVfs& of(sqlite3_vfs* vfs);
    static QByteArray onDisk(const Followed& followed, Loss loss);
    void follow(const std::string& path);

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    std::set<File*> open_;
    std::map<std::string, Followed> followed_;
    std::map<std::string, QByteArray> disk_;
    std::map<std::string, QByteArray> written_;
    bool armed_ = false;
    bool off_ = false;
    At at_ = At::Write;
    int cutAt_ = 0;
    int writes_ = 0;
    int syncs_ = 0;
    Loss loss_ = Loss::AllDropped;

    friend struct PowerCutFileMethods;
};
