/*
 * Keeps one fault for each Call in a global array, where a new fault replaces the earlier one and
 * stays until cleared.
 */
#include "storage/posix/InjectedFaults.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace {

struct Fault
{
    int error = 0;
    QByteArray pathEnding;
};

std::array<Fault, static_cast<size_t>(InjectedFaults::Call::Count)> faults;

} // namespace

namespace InjectedFaults {

void fail(Call call, int error, const QByteArray& pathEnding)
{
    faults[static_cast<size_t>(call)] = {error, pathEnding};
}

void clear()
{
    faults.fill({});
}

bool armed(Call call)
{
    return faults[static_cast<size_t>(call)].error != 0;
}

bool hits(Call call, const char* path)
{
    const Fault& fault = faults[static_cast<size_t>(call)];
    if (fault.error == 0 || !QByteArrayView(path).endsWith(fault.pathEnding))
        return false;
    // Set as a failing system call would leave it, since callers go on to read errno.
    errno = fault.error;
    return true;
}

} // namespace InjectedFaults
