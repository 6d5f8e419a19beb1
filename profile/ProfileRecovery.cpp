#include "profile/ProfileRecovery.h"

#include "profile/ProfileFormat.h"
#include "storage/NativePath.h"
#include "storage/ResolvedPath.h"
#include "storage/SaveJournal.h"

using namespace Qt::Literals::StringLiterals;

namespace ProfileRecovery {

JournalRecovery::FormatCheck formatCheck()
{
    return [](QByteArrayView content) { return ProfileFormat::writtenRanges(content); };
}

Notices recoverOnOpen(const QString& profile, int lockWaitMs)
{
    return noticesOf(JournalRecovery::recoverOnOpen(profile, formatCheck(), lockWaitMs), profile);
}

Notices noticesOf(JournalRecovery::Outcome outcome, const QString& profile)
{
    switch (outcome) {
    case JournalRecovery::Outcome::Nothing:
        return {};
    case JournalRecovery::Outcome::Finished:
        return {Notice::withPath(u"JOURNAL_FINISHED"_s, NativePath::display(profile))};
    case JournalRecovery::Outcome::Foreign:
        // Names the journal, whose path comes from the resolved profile path; Finished and Pending
        // name the profile.
        return {Notice::withPath(u"JOURNAL_FOREIGN"_s,
                                 NativePath::display(SaveJournal::pathOf(ResolvedPath::of(profile))))};
    case JournalRecovery::Outcome::Failed:
        return {Notice::cantSave()};
    case JournalRecovery::Outcome::Pending:
        return {Notice::withPath(u"JOURNAL_PENDING"_s, NativePath::display(profile))};
    }
    return {};
}

} // namespace ProfileRecovery
