#include "discovery/GameProcess.h"

#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

// The last component of a path with '/' or '\' as separators.
QStringView fileName(QStringView path)
{
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

// Wine's loaders, which run a Windows program given as their first argument.
constexpr QStringView WineLoaders[] = {u"wine", u"wine64", u"wine-preloader", u"wine64-preloader"};

bool isWineLoader(QStringView program)
{
    const QStringView name = fileName(program);
    return std::find(std::begin(WineLoaders), std::end(WineLoaders), name) != std::end(WineLoaders);
}

// Whether the system's short name of a process is a loader's. Linux keeps the first 15 bytes of
// a name, so "wine64-preloader" shows as "wine64-preloade".
bool hasLoaderName(QStringView name)
{
    constexpr qsizetype Kept = 15;
    return std::any_of(std::begin(WineLoaders), std::end(WineLoaders), [name](QStringView loader) {
        return name == loader || (loader.size() > Kept && name == loader.first(Kept));
    });
}

} // namespace

QString GameProcess::Found::description() const
{
    return u"%1: %2"_s.arg(pid).arg(command);
}

QList<GameProcess::Found> GameProcess::running(const ProcessList& list)
{
    QList<Found> found;
    for (const RunningProcess& process : list.processes(&GameProcess::needsArguments)) {
        if (const QString command = gameCommand(process); !command.isEmpty())
            found.append({process.pid, command});
    }
    return found;
}

QString GameProcess::gameCommand(const RunningProcess& process)
{
    // Wine shows the program it runs in place of the arguments.
    const QString program = process.arguments.value(0);
    if (namesGame(program))
        return program;
    if (isWineLoader(program) && process.arguments.size() > 1) {
        const QString& windowsProgram = process.arguments.at(1);
        if (namesGame(windowsProgram))
            return windowsProgram;
    }
    // The system's name of the process (Wine sets it to the Windows program's file name), then
    // the executable, which the kernel names after the file with links resolved.
    if (process.name.compare(executableName(), Qt::CaseInsensitive) == 0)
        return process.name;
    if (fileName(process.executable).compare(executableName(), Qt::CaseInsensitive) == 0)
        return process.executable;
    return {};
}

bool GameProcess::needsArguments(const RunningProcess& process)
{
    // Wine runs every Windows program in a loader, whose command line names the program; the
    // game's own command line, where the name already tells it, shows its Windows path.
    return hasLoaderName(process.name) || isWineLoader(process.executable) ||
           process.name.compare(executableName(), Qt::CaseInsensitive) == 0;
}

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
