#pragma once

#include "discovery/ProcessList.h"

#include <memory>

// A process list the test writes, in place of the system's.
class FakeProcessList : public ProcessList
{
public:
    explicit FakeProcessList(QList<RunningProcess> processes = {}) : m_processes(std::move(processes)) {}

    QList<RunningProcess> processes(NeedsArguments) const override { return m_processes; }

    static std::shared_ptr<const ProcessList> of(QList<RunningProcess> processes)
    {
        return std::make_shared<FakeProcessList>(std::move(processes));
    }

private:
    QList<RunningProcess> m_processes;
};
