#pragma once

#include "discovery/ProcessList.h"

// The processes of a Toolhelp snapshot: each with its executable's file name, and no arguments.
class ToolhelpList : public ProcessList
{
public:
    QList<RunningProcess> processes(NeedsArguments needsArguments) const override;
};
