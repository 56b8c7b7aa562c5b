/*
 * Registers a copy of SQLite's unix VFS whose files pass their calls to the real ones and keep,
 * for a followed path, the bytes last synced and the changes made since. write and truncate add to
 * those changes, sync folds them into the synced bytes, and cut combines both into the image the
 * chosen loss leaves. A test calls arm, runs the program up to the cut and reads disk and written;
 * powerOn or a new arm is needed before the next run, because off_ makes writes, syncs, deletes
 * and opens fail until then.
 */
#include "PowerCutVfs.h"

#include <algorithm>

#include <QFile>

// SQLite allocates this memory and knows it only as a sqlite3_file, so base must stay the first
// member for the casts between the two to hold.
struct PowerCutVfs::File {
    sqlite3_file base;
    PowerCutVfs* vfs;
    std::string path;  // empty for a file without a name, which is not followed
    sqlite3_file* real;
};

namespace {

constexpr int sector = 512;

QByteArray readWhole(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeInto(QByteArray& image, qint64 offset, const QByteArray& data)
{
    // A write past the end fills the gap with zeros: 4 bytes at offset 20 of a 10-byte image make
    // it 24 bytes long, with bytes 10 to 19 zero.
    if (image.size() < offset + data.size())
        image.resize(offset + data.size(), '\0');
    std::copy(data.begin(), data.end(), image.begin() + offset);
}

}

// The file methods: each passes to the real file, and writes, truncations
// and syncs also keep the account of what is on the disk.
struct PowerCutFileMethods {
    using File = PowerCutVfs::File;

    static File& of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* real(sqlite3_file* file) { return of(file).real; }
    // The followed state of the file, when writes to it are to be counted.
    static PowerCutVfs::Followed* followed(File& f)
    {
        if (!f.vfs->armed_ || f.path.empty())
            return nullptr;
        // Callers ask for the state before they pass the change on, so a file followed from here
        // is read with its old content and that counts as synced.
        f.vfs->follow(f.path);
        return &f.vfs->followed_[f.path];
    }

    static int close(sqlite3_file* file)
    {
        File& f = of(file);
        // arm() walks open_ and reads the paths in it, so a file has to leave the set before its
        // path is destroyed.
        f.vfs->open_.erase(&f);
        const int rc = f.real->pMethods ? f.real->pMethods->xClose(f.real) : SQLITE_OK;
        // open() built the string in place in SQLite's memory, so no destructor runs for it unless
        // called here.
        f.path.~basic_string();
        return rc;
    }
    static int read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
    {
        return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
    }
    static int write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
    {
        File& f = of(file);
        if (f.vfs->off_)
            return SQLITE_IOERR_WRITE;
        if (PowerCutVfs::Followed* state = followed(f)) {
            // The counter rises whichever kind of cut was armed, so a run that is never cut tells
            // how many writes there are to cut at. With cutAt 3, writes 1 and 2 pass, and the
            // third fails before it is recorded or reaches the real file. As the count is at least
            // 1 here, a cutAt of 0 never matches.
            if (++f.vfs->writes_ == f.vfs->cutAt_ && f.vfs->at_ == PowerCutVfs::At::Write) {
                f.vfs->cut();
                return SQLITE_IOERR_WRITE;
            }
            state->unsynced.push_back({false, offset, QByteArray(static_cast<const char*>(buffer), amount)});
        }
        return f.real->pMethods->xWrite(f.real, buffer, amount, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size)
    {
        File& f = of(file);
        if (f.vfs->off_)
            return SQLITE_IOERR_TRUNCATE;
        // A truncation joins the same list as the writes, to keep its place among them, but does
        // not add to writes_.
        if (PowerCutVfs::Followed* state = followed(f))
            state->unsynced.push_back({true, size, {}});
        return f.real->pMethods->xTruncate(f.real, size);
    }
    // The disk is the account kept here, so the real file need not wait for
    // its own: tests of many cuts run in seconds, not minutes.
    static int sync(sqlite3_file* file, int)
    {
        File& f = of(file);
        if (f.vfs->off_)
            return SQLITE_IOERR_FSYNC;
        if (PowerCutVfs::Followed* state = followed(f)) {
            if (++f.vfs->syncs_ == f.vfs->cutAt_ && f.vfs->at_ == PowerCutVfs::At::Sync) {
                // The cut comes before the changes are folded in, so they are still in unsynced
                // when the loss is applied.
                f.vfs->cut();
                return SQLITE_IOERR_FSYNC;
            }
            // The order matters: 4 bytes written at offset 0 and then a truncation to 2 leave 2
            // bytes, while the reverse order leaves 4.
            for (const PowerCutVfs::Change& change : state->unsynced) {
                if (change.truncate)
                    state->synced.resize(change.offset);
                else
                    writeInto(state->synced, change.offset, change.data);
            }
            state->unsynced.clear();
        }
        return SQLITE_OK;
    }
    static int fileSize(sqlite3_file* file, sqlite3_int64* size)
    {
        return real(file)->pMethods->xFileSize(real(file), size);
    }
    static int lock(sqlite3_file* file, int level) { return real(file)->pMethods->xLock(real(file), level); }
    static int unlock(sqlite3_file* file, int level) { return real(file)->pMethods->xUnlock(real(file), level); }
    static int checkReservedLock(sqlite3_file* file, int* out)
    {
        return real(file)->pMethods->xCheckReservedLock(real(file), out);
    }
    static int fileControl(sqlite3_file* file, int op, void* arg)
    {
        return real(file)->pMethods->xFileControl(real(file), op, arg);
    }
    static int sectorSize(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }
    static int deviceCharacteristics(sqlite3_file* file)
    {
        return real(file)->pMethods->xDeviceCharacteristics(real(file));
    }

    // Version 1: no shared memory and no memory mapping, so that every
    // change passes through write.
    static constexpr sqlite3_io_methods methods{1,     close,     read,     write,           truncate, sync,
                                                fileSize, lock,   unlock, checkReservedLock, fileControl,
                                                sectorSize, deviceCharacteristics,
                                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

// Starting from a copy keeps the system's own functions for whatever is not replaced below.
PowerCutVfs::PowerCutVfs() : real_(sqlite3_vfs_find("unix")), vfs_(*real_)
{
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes per open file: a File, and straight after it the room the
    // real VFS asks for its own.
    vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "powercut";
    vfs_.pAppData = this;
    // The copy brought along the system VFS's link in SQLite's list; registering sets the link
    // anew.
    vfs_.pNext = nullptr;
    vfs_.xOpen = &PowerCutVfs::open;
    vfs_.xDelete = &PowerCutVfs::remove;
    sqlite3_vfs_register(&vfs_, 1);
}

PowerCutVfs::~PowerCutVfs()
{
    sqlite3_vfs_unregister(&vfs_);
}

PowerCutVfs& PowerCutVfs::of(sqlite3_vfs* vfs)
{
    return *static_cast<PowerCutVfs*>(vfs->pAppData);
}

int PowerCutVfs::open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    PowerCutVfs& self = of(vfs);
    auto* f = reinterpret_cast<File*>(file);
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
    // real file is open. Each failing return below therefore has to destroy the path itself.
    f->base.pMethods = nullptr;
    f->vfs = &self;
    new (&f->path) std::string(name ? name : "");
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    if (self.off_) {
        f->path.~basic_string();
        return SQLITE_IOERR;
    }
    const int rc = self.real_->xOpen(self.real_, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        f->path.~basic_string();
        return rc;
    }
    f->base.pMethods = &PowerCutFileMethods::methods;
    self.open_.insert(f);
    return SQLITE_OK;
}

int PowerCutVfs::remove(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    PowerCutVfs& self = of(vfs);
    if (self.off_)
        return SQLITE_IOERR_DELETE;
    // The account goes with the file, so a deleted file is missing from disk(), and one made later
    // under the same name is followed afresh.
    self.followed_.erase(name);
    return self.real_->xDelete(self.real_, name, syncDir);
}

void PowerCutVfs::follow(const std::string& path)
{
    // Only the first call reads the file. Reading it again later would count writes that are not
    // yet synced as synced, since they are already in the real file. A file that does not exist
    // yet starts out empty.
    if (followed_.find(path) == followed_.end())
        followed_[path].synced = readWhole(path);
}

// open_ is left alone, because it mirrors the files SQLite holds open, and these outlast a run.
void PowerCutVfs::powerOn()
{
    armed_ = false;
    off_ = false;
    writes_ = 0;
    syncs_ = 0;
    followed_.clear();
    disk_.clear();
    written_.clear();
}

void PowerCutVfs::arm(At at, int cutAt, Loss loss)
{
    powerOn();
    armed_ = true;
    at_ = at;
    cutAt_ = cutAt;
    loss_ = loss;
    // Files already open are read now; one opened later is picked up at its first write,
    // truncation or sync.
    for (File* file : open_) {
        if (!file->path.empty())
            follow(file->path);
    }
}

QByteArray PowerCutVfs::onDisk(const Followed& followed, Loss loss)
{
    QByteArray image = followed.synced;
    // The halves are taken over all changes, truncations included. Of 3 changes, LaterKept lets
    // through numbers 1 and 2 and EarlierKept numbers 0 and 1, counted from 0, so the middle one
    // passes in both.
    const size_t count = followed.unsynced.size();
    for (size_t i = 0; i < count; ++i) {
        const Change& change = followed.unsynced[i];
        // Truncations take effect whatever the loss, at their place in the order; only writes can
        // be lost.
        if (change.truncate) {
            image.resize(change.offset);
            continue;
        }
        switch (loss) {
        case Loss::AllDropped: break;
        case Loss::LaterKept:
            if (i >= count / 2)
                writeInto(image, change.offset, change.data);
            break;
        case Loss::EarlierKept:
            if (i < (count + 1) / 2)
                writeInto(image, change.offset, change.data);
            break;
        case Loss::Torn:
            // The image first grows to its full length, so a lost sector beyond the old end reads
            // as zeros instead of shortening the file.
            if (image.size() < change.offset + change.data.size())
                image.resize(change.offset + change.data.size(), '\0');
            // Each step runs to the next sector boundary of the file, not of the write. For 1000
            // bytes at offset 700 the pieces are 700 to 1024 in sector 1, 1024 to 1536 in sector 2
            // and 1536 to 1700 in sector 3; only the middle one is kept.
            for (qint64 at = change.offset; at < change.offset + change.data.size(); at = (at / sector + 1) * sector) {
                const qint64 end = std::min((at / sector + 1) * sector, change.offset + change.data.size());
                if ((at / sector) % 2 == 0)
                    writeInto(image, at, change.data.mid(at - change.offset, end - at));
            }
            break;
        }
    }
    return image;
}

void PowerCutVfs::cut()
{
    // A second call must not rebuild the images: the first cut's result stands until powerOn() or
    // arm().
    if (off_)
        return;
    off_ = true;
    disk_.clear();
    written_.clear();
    for (const auto& [path, followed] : followed_) {
        disk_[path] = onDisk(followed, loss_);
        // Every write reached the real file at once.
        written_[path] = readWhole(path);
    }
}
