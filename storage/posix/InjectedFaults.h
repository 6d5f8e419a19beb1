#pragma once

#include <QByteArray>

// Makes chosen system calls of the storage layer fail with a chosen error, so that tests can
// show how a save copes with filesystems that lack a feature (exFAT through FUSE) or with an
// I/O error. Off unless a test sets it; not meant for use from more than one thread.
namespace InjectedFaults {

enum class Call {
    Lstat,           // looking at what sits at a side file's name
    CreateNew,       // creating a side file
    Link,            // giving a file a second name
    RenameNoReplace, // renaming without replacing
    Chmod,           // setting a side file's permissions
    FolderFlush,     // flushing a folder
    FileFlush,       // flushing the patched file
    Count
};

// Calls of `call` on a path ending in `pathEnding` (any path where it is empty) fail with `error`.
void fail(Call call, int error, const QByteArray& pathEnding = {});
void clear();

// True where a fault is set for `call`, whatever the path.
bool armed(Call call);
// True, with errno set, where `call` on `path` is to fail.
bool hits(Call call, const char* path = "");

} // namespace InjectedFaults
