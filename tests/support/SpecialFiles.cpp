/*
 * Creates and removes links and FIFOs for the tests on Linux, on Windows and under Wine. Under
 * Wine the work goes to the host's shell: paths are translated to host names, quoted, and run from
 * a script whose exit status comes back through a file. A false result with an empty `unsupported`
 * means the attempt failed, while a text there says why the platform cannot do it.
 */
#include "support/SpecialFiles.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

#ifdef Q_OS_WIN
// The host's name of a Windows path, from Wine's own kernel32.
QString unixPath(const QString& path)
{
    using UnixName = char* (*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // Only Wine's kernel32 exports this function, so on real Windows the lookup gives null.
    if (!unixName)
        return {};
    const std::wstring native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    char* name = unixName(native.c_str());
    if (!name)
        return {};
    // The name is allocated on the process heap and is the caller's to free, so it is copied
    // first.
    const QString result = QString::fromUtf8(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

// A path for the host's shell, quoted.
QString quoted(const QString& path)
{
    QString name = unixPath(path);
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped one and
    // opens them again: it's becomes 'it'\''s'.
    return name.isEmpty() ? QString() : u"'"_s + name.replace(u"'"_s, uR"('\'')"_s) + u"'"_s;
}

// Runs a line of the host's shell. Wine neither waits for a Unix program nor gives its exit
// status, so the line runs from a script that leaves its status in a file, which is waited for
// however long it takes: CTest's timeout ends a run that hangs.
bool runOnHost(const QString& folder, const QString& line)
{
    const QString script = folder + u"/.host-command"_s;
    const QString status = folder + u"/.host-status"_s;
    // A status left by an earlier run would end the wait below at once with the wrong result.
    QFile::remove(status);
    {
        // The inner scope closes the file, so the script is fully written before the shell reads
        // it.
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The status goes to a .tmp file and is then renamed, so the waiting loop, which only
        // checks that the file exists, cannot read it half written.
        file.write((line + u" ; echo $? > "_s + quoted(status + u".tmp"_s) + u" && mv "_s + quoted(status + u".tmp"_s) +
                    u" "_s + quoted(status) + u"\n"_s)
                       .toUtf8());
    }
    // If the shell does not start, the loop is skipped, no status file can be opened, and the
    // result is false.
    const bool started = QProcess::startDetached(u"/bin/sh"_s, {unixPath(script)});
    while (started && !QFileInfo::exists(status))
        QThread::msleep(20);
    QFile file(status);
    const bool ok = file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "0";
    // Closed before the removal, as Windows does not delete a file that is still open this way.
    file.close();
    QFile::remove(status);
    QFile::remove(script);
    return ok;
}
#endif

} // namespace

namespace SpecialFiles {

bool underWine()
{
#ifdef Q_OS_WIN
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}

void remove(const QString& path)
{
#ifdef Q_OS_WIN
    // The host's rm is only a fallback for what QFile cannot remove under Wine.
    if (underWine() && !QFile::remove(path))
        runOnHost(QFileInfo(path).absolutePath(), u"rm -f -- "_s + quoted(path));
#else
    QFile::remove(path);
#endif
}

bool makeSymbolicLink(const QString& target, const QString& link, QString& unsupported)
{
    unsupported.clear();
#ifdef Q_OS_WIN
    // The target passes through unixPath, so the link holds an absolute host path even for a
    // relative `target`; the other branches store it as given.
    if (underWine())
        return runOnHost(QFileInfo(link).absolutePath(), u"ln -s -- "_s + quoted(target) + u" "_s + quoted(link));
    const std::wstring from = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    // Takes the link first and the target second, the reverse of symlink below.
    if (::CreateSymbolicLinkW(from.c_str(), to.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        return true;
    // Only the missing privilege counts as unsupported; with other errors the text stays empty.
    if (::GetLastError() == ERROR_PRIVILEGE_NOT_HELD)
        unsupported = u"this Windows user may not create symbolic links (no developer mode)"_s;
    return false;
#else
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

bool makeFifo(const QString& path, QString& unsupported)
{
    unsupported.clear();
#ifdef Q_OS_WIN
    if (underWine())
        return runOnHost(QFileInfo(path).absolutePath(), u"mkfifo -m 600 -- "_s + quoted(path));
    unsupported = u"Windows has no FIFOs in the file system; its named pipes live apart from folders"_s;
    return false;
#else
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#endif
}

} // namespace SpecialFiles
