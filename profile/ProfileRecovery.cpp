#include "profile/ProfileRecovery.h"

#include "profile/ProfileCopies.h"
#include "profile/SaveJournal.h"

using namespace Qt::Literals::StringLiterals;

namespace ProfileRecovery {

bool readWhole(LockedFile& file, QByteArray& content)
{
    const qint64 size = file.openedStamp().size;
    content.resize(size);
    if (!file.seek(0))
        return false;
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(content.data() + done, size - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

Outcome recoverOnOpen(const QString& profile, ProfileMessages& messages)
{
    if (!ProfileCopies::anyLeftovers(profile))
        return Outcome::Nothing;
    // Under the profile's lock, so that the leftovers of a save still running are not touched.
    // A profile that cannot be opened for writing is left to the load to report.
    LockedFile file;
    if (!file.open(profile, LockedFile::Mode::ReadWrite))
        return Outcome::Nothing;
    return recover(file, profile, messages);
}

Outcome recover(LockedFile& file, const QString& profile, ProfileMessages& messages)
{
    ProfileCopies::removeTemporaries(profile);
    SaveJournal journal;
    switch (SaveJournal::read(profile, journal)) {
    case SaveJournal::Found::None:
        return Outcome::Nothing;
    case SaveJournal::Found::Torn:
        // The journal is flushed before the first write, so a torn one means no write had started.
        SaveJournal::remove(profile);
        return Outcome::Nothing;
    case SaveJournal::Found::Foreign:
        messages.showMessage(ProfileMessages::withPath(u"JOURNAL_FOREIGN"_s, SaveJournal::pathOf(profile)));
        return Outcome::Foreign;
    case SaveJournal::Found::Valid:
        break;
    }

    QByteArray content;
    if (!readWhole(file, content)) {
        messages.showError(ProfileMessages::cantSaveText());
        return Outcome::Failed;
    }
    // The profile fits the journal where only its positions differ from the state the save
    // leaves: it was cut short before, during or after the writes. The save is finished, as the
    // user asked for it.
    QByteArray finished = content;
    for (const SaveJournal::Change& change : journal.changes) {
        if (change.position + 4 > finished.size())
            break;
        std::copy(change.after.begin(), change.after.end(), finished.begin() + change.position);
    }
    if (content.size() != journal.size || ContentDigest::of(finished) != journal.digestAfter) {
        messages.showMessage(ProfileMessages::withPath(u"JOURNAL_FOREIGN"_s, SaveJournal::pathOf(profile)));
        return Outcome::Foreign;
    }
    if (finished != content) {
        bool written = true;
        for (const SaveJournal::Change& change : journal.changes)
            written = written && file.seek(change.position) && file.write(change.after.data(), 4) == 4;
        if (!written || !file.sync()) {
            messages.showError(ProfileMessages::cantSaveText());
            return Outcome::Failed;
        }
    }
    SaveJournal::remove(profile);
    messages.showMessage(ProfileMessages::withPath(u"JOURNAL_FINISHED"_s, profile));
    return Outcome::Finished;
}

} // namespace ProfileRecovery
