#include "discovery/windows/ToolhelpList.h"

#include <memory>
#include <windows.h>
// windows.h first: tlhelp32.h needs its types.
#include <tlhelp32.h>

QList<RunningProcess> ToolhelpList::processes(NeedsArguments) const
{
    QList<RunningProcess> result;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return result;
    const std::unique_ptr<void, decltype(&::CloseHandle)> closer(snapshot, &::CloseHandle);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        RunningProcess process;
        process.pid = static_cast<qint64>(entry.th32ProcessID);
        process.name = QString::fromWCharArray(entry.szExeFile);
        result.append(process);
    }
    return result;
}

std::shared_ptr<const ProcessList> ProcessList::system()
{
    return std::make_shared<ToolhelpList>();
}
