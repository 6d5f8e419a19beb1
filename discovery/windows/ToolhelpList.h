#pragma once

#include "discovery/ProcessList.h"

// The processes of a Toolhelp snapshot: each with its executable's file name.
class ToolhelpList : public ProcessList
{
public:
    QList<RunningProcess> processes() const override;
};
