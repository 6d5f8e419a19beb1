#pragma once

#include "storage/ContentDigest.h"
#include "storage/SaveJournal.h"

#include <QByteArray>

#include <algorithm>

// The journal of a save that turns `before` into `after`, written before its first write: each
// changed run of bytes in pieces of four. Planted beside a profile, it stands for a save that was
// cut short there.
inline SaveJournal journalOf(const QByteArray& before, const QByteArray& after)
{
    SaveJournal journal;
    journal.size = before.size();
    for (qint64 at = 0; at < before.size(); ++at) {
        if (before[at] == after[at] || (!journal.changes.empty() && at < journal.changes.back().position + 4))
            continue;
        SaveJournal::Change change;
        change.position = at;
        std::copy_n(before.constData() + at, 4, change.before.begin());
        std::copy_n(after.constData() + at, 4, change.after.begin());
        journal.changes.push_back(change);
    }
    journal.digestBefore = ContentDigest::of(before);
    journal.digestAfter = ContentDigest::of(after);
    return journal;
}
