#pragma once

#include <QString>
#include <QStringList>

// Permission bits do not stop root, so a case about a file or a folder that refuses writes proves
// nothing in a suite run by root, as CI runs it. There the case runs again in a child process of
// the same test program as the unprivileged user nobody, and the child's result is the case's.
namespace UnprivilegedRun {

// Run as root: runs the current test function, on the current row, as nobody, reports a failure
// of that run through QtTest at the caller's file and line and returns true; the caller then
// returns without running the case itself. The test program and `programs`, the others the case
// starts, run from copies in a folder open to that user, since the build's own folder may be
// closed to other users. Run by anyone else, or on Windows, returns false and the caller runs the
// case.
bool rerunAsNobody(const char* file, int line, const QStringList& programs);

// The program at `path` as this process must start it: in a run as nobody its copy, elsewhere
// `path` itself.
QString program(const QString& path);

} // namespace UnprivilegedRun

// The first line of a case that needs permission bits to hold, with the programs it starts.
#define ORVANE_RUN_UNPRIVILEGED(...)                                                                                   \
    do {                                                                                                               \
        if (UnprivilegedRun::rerunAsNobody(__FILE__, __LINE__, QStringList{__VA_ARGS__}))                              \
            return;                                                                                                    \
    } while (false)
