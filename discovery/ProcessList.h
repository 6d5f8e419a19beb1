#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// A process as the system lists it, with what it tells of its program; a system leaves empty
// what it does not tell.
struct RunningProcess
{
    qint64 pid = 0;
    // The command line, one argument each.
    QStringList arguments;
    // The system's short name of the process (its executable's file name on Windows).
    QString name;
    // The executable's path with links resolved.
    QString executable;
};

// The processes running now. The system's own list comes from the build's platform; tests give
// a list of their own.
class ProcessList
{
public:
    virtual ~ProcessList() = default;

    // Whether a caller needs the command line of a process, told from its name and executable.
    // A list may leave the arguments of the others empty: they cost more to read than the rest.
    using NeedsArguments = bool (*)(const RunningProcess& process);

    // Empty also when the list cannot be read.
    virtual QList<RunningProcess> processes(NeedsArguments needsArguments) const = 0;

    static std::shared_ptr<const ProcessList> system();
};
