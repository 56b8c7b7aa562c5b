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
// disk. At a chosen write the power goes: from then on every write, sync and
// delete fails, and the disk is what was synced plus the unsynced writes the
// chosen loss lets through.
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

    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // The power is on and nothing is followed, as before any run.
    void powerOn();
    // Counts writes from here on; the power goes at write number cutAt
    // (from 1), before that write reaches anything. 0 never cuts.
    void arm(int cutAt, Loss loss);
    // The power goes now, if it has not yet.
    void cut();
    bool powerIsOff() const { return off_; }
    int writes() const { return writes_; }
    // After the cut: each followed file that exists, by its full path, with
    // the bytes on its disk.
    const std::map<std::string, QByteArray>& disk() const { return disk_; }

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
    bool armed_ = false;
    bool off_ = false;
    int cutAt_ = 0;
    int writes_ = 0;
    Loss loss_ = Loss::AllDropped;

    friend struct PowerCutFileMethods;
};
