#include "profile/ProfileRecovery.h"

#include "profile/ProfileReader.h"
#include "profile/ProfileWriter.h"
#include "storage/ResolvedPath.h"
#include "storage/SaveJournal.h"

using namespace Qt::Literals::StringLiterals;

namespace ProfileRecovery {

JournalRecovery::FormatCheck formatCheck()
{
    return [](QByteArrayView content) -> WritableRanges {
        AchievementTable table;
        if (ProfileReader::readBytes(table, content) != LoadResult::Loaded)
            return std::nullopt;
        return ProfileWriter::writtenRanges(table);
    };
}

JournalRecovery::Outcome recoverOnOpen(const QString& profile, ProfileMessages& messages, int lockWaitMs)
{
    const JournalRecovery::Outcome outcome = JournalRecovery::recoverOnOpen(profile, formatCheck(), lockWaitMs);
    report(outcome, profile, messages);
    return outcome;
}

void report(JournalRecovery::Outcome outcome, const QString& profile, ProfileMessages& messages)
{
    switch (outcome) {
    case JournalRecovery::Outcome::Nothing:
        break;
    case JournalRecovery::Outcome::Finished:
        messages.showMessage(ProfileMessages::withPath(u"JOURNAL_FINISHED"_s, profile));
        break;
    case JournalRecovery::Outcome::Foreign:
        messages.showMessage(
            ProfileMessages::withPath(u"JOURNAL_FOREIGN"_s, SaveJournal::pathOf(ResolvedPath::of(profile))));
        break;
    case JournalRecovery::Outcome::Failed:
        messages.showError(ProfileMessages::cantSaveText());
        break;
    case JournalRecovery::Outcome::Pending:
        messages.showMessage(ProfileMessages::withPath(u"JOURNAL_PENDING"_s, profile));
        break;
    }
}

} // namespace ProfileRecovery
