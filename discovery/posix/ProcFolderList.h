#pragma once

#include "discovery/ProcessList.h"

// The processes of a /proc-style folder: "<pid>/cmdline", "<pid>/comm" and "<pid>/exe".
class ProcFolderList : public ProcessList
{
public:
    explicit ProcFolderList(const QString& root = QStringLiteral("/proc")) : m_root(root) {}

    QList<RunningProcess> processes(NeedsArguments needsArguments) const override;

private:
    QString m_root;
};
