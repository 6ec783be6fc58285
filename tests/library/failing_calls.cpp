// Stands in front of the C library for the engine, Qt and the standard library alike.
//
// Every function here takes up to five words and gives one, so one signature passes them all on.
// That is why this file includes none of their declarations.

#include "library/failing_calls.h"

#include <dlfcn.h>

#include <cerrno>

namespace {

using Fault = FailingCalls::Fault;
using Call = long (*)(long, long, long, long, long);

enum Needs { kNothing, kRoom };

bool g_Armed = false;
Fault g_Fault = Fault::Glitch;
int g_CallsToPass = 0;
const char* g_FirstFailed = nullptr;

bool Fails(const char* name, Needs needs) {
    if (!g_Armed || (g_Fault == Fault::DiskFull && needs != kRoom) || g_CallsToPass-- > 0) {
        return false;
    }
    g_FirstFailed = g_FirstFailed ? g_FirstFailed : name;
    g_Armed = g_Fault != Fault::Glitch;
    errno = g_Fault == Fault::DiskFull ? ENOSPC : EIO;
    return true;
}

}  // namespace

FailingCalls::FailingCalls(Fault fault, int chosen) {
    g_Fault = fault;
    g_CallsToPass = chosen;
    g_FirstFailed = nullptr;
    g_Armed = true;
}

FailingCalls::~FailingCalls() {
    g_Armed = false;
}

const char* FailingCalls::FirstFailed() {
    return g_FirstFailed;
}

#define EXPORTED extern "C" __attribute__((visibility("default")))

#define INTERPOSE(name, failure, needs)                                           \
    EXPORTED long name(long a, long b, long c, long d, long e) {                  \
        static const auto real = reinterpret_cast<Call>(dlsym(RTLD_NEXT, #name)); \
        return Fails(#name, needs) ? (failure) : real(a, b, c, d, e);             \
    }

INTERPOSE(access, -1, kNothing)
INTERPOSE(chmod, -1, kNothing)
INTERPOSE(fchmod, -1, kNothing)
INTERPOSE(fstat64, -1, kNothing)
INTERPOSE(link, -1, kRoom)
INTERPOSE(linkat, -1, kRoom)
INTERPOSE(lseek64, -1, kNothing)
INTERPOSE(lstat, -1, kNothing)
INTERPOSE(lstat64, -1, kNothing)
INTERPOSE(mkdir, -1, kRoom)
INTERPOSE(open, -1, kNothing)
INTERPOSE(open64, -1, kNothing)
INTERPOSE(openat, -1, kNothing)
INTERPOSE(opendir, 0, kNothing)
INTERPOSE(read, -1, kNothing)
INTERPOSE(readdir, 0, kNothing)
INTERPOSE(readdir64, 0, kNothing)
INTERPOSE(readlink, -1, kNothing)
INTERPOSE(realpath, 0, kNothing)
INTERPOSE(rename, -1, kRoom)
INTERPOSE(renameat2, -1, kRoom)
INTERPOSE(rmdir, -1, kNothing)
INTERPOSE(stat, -1, kNothing)
INTERPOSE(stat64, -1, kNothing)
INTERPOSE(statx, -1, kNothing)
INTERPOSE(unlink, -1, kNothing)
INTERPOSE(write, -1, kRoom)

// No power is cut here, so thousands of saves need not wait for the disk.
EXPORTED int fsync(int) {
    return Fails("fsync", kRoom) ? -1 : 0;
}

EXPORTED int fdatasync(int) {
    return Fails("fdatasync", kRoom) ? -1 : 0;
}
