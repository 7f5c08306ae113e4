/*
 * Registers an SQLite VFS that forwards every call to the default VFS, so the history can be made
 * to fail opens or writes on demand. Each LayerFile is the layer's sqlite3_file header followed,
 * in the same allocation, by the default VFS's file; szOsFile is sized for both, and every io
 * method passes the inner file on. name() builds and registers the VFS once, without making it the
 * default, and AnswerHistory opens through it by name. The two fault switches are process-wide
 * atomics: a nonzero value makes every later open or write fail with that errno until it is set
 * back to 0.
 */
#include "core/review/HistoryVfs.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <sqlite3.h>

namespace {

// 0 means no fault; any other value is an errno reported by the failing call.
std::atomic<int> g_openFault{0};
std::atomic<int> g_writeFault{0};

// A file of the layer: the real file follows it in the same allocation.
struct LayerFile
{
    sqlite3_file base;
    // this + 1 is the first byte after the header; szOsFile reserves sizeof(LayerFile) plus the
    // inner file's size for it.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// nullptr asks for the default VFS; this layer is registered without becoming the default.
sqlite3_vfs* realVfs() { return sqlite3_vfs_find(nullptr); }

LayerFile* layer(sqlite3_file* f) { return reinterpret_cast<LayerFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return layer(f)->real(); }

// ENOSPC and EDQUOT become SQLITE_FULL, which AnswerHistory::problem reports as ENOSPC; any other
// errno is a plain write I/O error.
int faultCode(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // errno is set so the failure looks like a system error; the real write is not attempted.
    if (const int fault = g_writeFault.load()) {
        errno = fault;
        return faultCode(fault);
    }
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return real(f)->pMethods->xUnfetch(real(f), offset, p); }

// Version 3 includes the shared memory methods WAL needs and the memory-mapped fetch methods.
const sqlite3_io_methods LayerMethods = {3,
                                         xClose,
                                         xRead,
                                         xWrite,
                                         xTruncate,
                                         xSync,
                                         xFileSize,
                                         xLock,
                                         xUnlock,
                                         xCheckReservedLock,
                                         xFileControl,
                                         xSectorSize,
                                         xDeviceCharacteristics,
                                         xShmMap,
                                         xShmLock,
                                         xShmBarrier,
                                         xShmUnmap,
                                         xFetch,
                                         xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    // Methods stay null on the fault path, so SQLite never calls xClose for a file that was never
    // opened.
    f->pMethods = nullptr;
    if (const int fault = g_openFault.load()) {
        errno = fault;
        return SQLITE_CANTOPEN;
    }
    sqlite3_file* inner = layer(f)->real();
    const int rc = realVfs()->xOpen(realVfs(), name, inner, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite closes a file whose methods are set even when the open failed.
        if (inner->pMethods)
            f->pMethods = &LayerMethods;
        // The inner file's own code is passed on unchanged.
        return rc;
    }
    // The real file's own methods at version 3 or below are what the layer forwards.
    f->pMethods = &LayerMethods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs()->xDelete(realVfs(), name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return realVfs()->xAccess(realVfs(), name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return realVfs()->xFullPathname(realVfs(), name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return realVfs()->xDlOpen(realVfs(), name); }
void xDlError(sqlite3_vfs*, int n, char* out) { realVfs()->xDlError(realVfs(), n, out); }
// Returns a function pointer, as the VFS interface declares for xDlSym.
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return realVfs()->xDlSym(realVfs(), handle, symbol);
}
void xDlClose(sqlite3_vfs*, void* handle) { realVfs()->xDlClose(realVfs(), handle); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return realVfs()->xRandomness(realVfs(), n, out); }
int xSleep(sqlite3_vfs*, int micro) { return realVfs()->xSleep(realVfs(), micro); }
int xCurrentTime(sqlite3_vfs*, double* out) { return realVfs()->xCurrentTime(realVfs(), out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return realVfs()->xGetLastError(realVfs(), n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs()->xCurrentTimeInt64(realVfs(), out); }

} // namespace

namespace HistoryVfs {

const char* name()
{
    // The VFS is static because SQLite keeps the pointer while it is registered; call_once
    // registers it exactly once.
    static std::once_flag once;
    static sqlite3_vfs vfs{};
    std::call_once(once, [] {
        // Initialized first so that the default VFS exists before it is looked up.
        sqlite3_initialize();
        sqlite3_vfs* base = realVfs();
        // Version 2: the layer forwards xCurrentTimeInt64 but provides no system call hooks.
        vfs.iVersion = 2;
        // Room for the layer's header and the inner file together, as LayerFile::real expects.
        vfs.szOsFile = static_cast<int>(sizeof(LayerFile)) + base->szOsFile;
        vfs.mxPathname = base->mxPathname;
        vfs.zName = "cardeno-history";
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xDlOpen = xDlOpen;
        vfs.xDlError = xDlError;
        vfs.xDlSym = xDlSym;
        vfs.xDlClose = xDlClose;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        sqlite3_vfs_register(&vfs, 0);
    });
    return vfs.zName;
}

// Affects later opens only; a connection already open keeps its file.
void failOpensForTesting(int errorNumber) { g_openFault = errorNumber; }
// Affects every write from then on, including those of connections already open.
void failWritesForTesting(int errorNumber) { g_writeFault = errorNumber; }

} // namespace HistoryVfs
