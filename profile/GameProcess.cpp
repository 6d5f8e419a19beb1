#include "profile/GameProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <memory>
#include <windows.h>
// windows.h first: tlhelp32.h needs its types.
#include <tlhelp32.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

#ifndef Q_OS_WIN
// The last component of a path with '/' or '\' as separators.
QStringView fileName(QStringView path)
{
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

// Wine's loaders, which run a Windows program given as their first argument.
bool isWineLoader(QStringView program)
{
    static const QStringList loaders{u"wine"_s, u"wine64"_s, u"wine-preloader"_s, u"wine64-preloader"_s};
    return loaders.contains(fileName(program).toString());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Why the process in this /proc folder is the game; empty when it is not.
QString gameCommand(const QString& processFolder)
{
    // The arguments, each ending with a zero byte. Wine shows the program it runs in their place.
    const QList<QByteArray> arguments = readAll(processFolder + u"/cmdline"_s).split('\0');
    const QString program = QFile::decodeName(arguments.value(0));
    if (GameProcess::namesGame(program))
        return program;
    if (isWineLoader(program) && arguments.size() > 1) {
        const QString windowsProgram = QFile::decodeName(arguments.at(1));
        if (GameProcess::namesGame(windowsProgram))
            return windowsProgram;
    }
    // The kernel's name of the process (Wine sets it to the Windows program's file name), then the
    // executable, which the kernel names after the file with links resolved.
    const QString name = QFile::decodeName(readAll(processFolder + u"/comm"_s).trimmed());
    if (name.compare(GameProcess::executableName(), Qt::CaseInsensitive) == 0)
        return name;
    const QString executable = QFile::symLinkTarget(processFolder + u"/exe"_s);
    if (fileName(executable).compare(GameProcess::executableName(), Qt::CaseInsensitive) == 0)
        return executable;
    return {};
}
#endif

} // namespace

bool GameProcess::namesGame(QStringView program)
{
    const QString name = executableName();
    for (qsizetype at = program.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = program.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        const bool startsName = at == 0 || QStringView(u"/\\\"").contains(program.at(at - 1));
        const bool endsName = end == program.size() || program.at(end) == u'"' || program.at(end) == u' ';
        if (startsName && endsName)
            return true;
    }
    return false;
}

#ifdef Q_OS_WIN

QList<GameProcess::Found> GameProcess::running()
{
    QList<Found> found;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    const std::unique_ptr<void, decltype(&::CloseHandle)> closer(snapshot, &::CloseHandle);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        const QString exe = QString::fromWCharArray(entry.szExeFile);
        if (exe.compare(executableName(), Qt::CaseInsensitive) == 0)
            found.append({static_cast<qint64>(entry.th32ProcessID), exe});
    }
    return found;
}

#else

QList<GameProcess::Found> GameProcess::running()
{
    return runningIn(u"/proc"_s);
}

QList<GameProcess::Found> GameProcess::runningIn(const QString& procRoot)
{
    QList<Found> found;
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid <= 0)
            continue;
        // A process that ends during the scan, or one of another user, leaves its files unreadable.
        if (const QString command = gameCommand(procRoot + u'/' + entry); !command.isEmpty())
            found.append({pid, command});
    }
    return found;
}

#endif
