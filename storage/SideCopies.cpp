#include "storage/SideCopies.h"

#include "storage/SaveJournal.h"
#include "storage/SideFile.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes a new file at `path` holding `content`, flushed to the disk with its final permissions.
// Leaves nothing at `path` when it fails after creating it.
bool writeNew(SideFile& file, const QString& path, const QByteArray& content, int permissionBits)
{
    const bool ok =
        file.write(content.constData(), content.size()) && file.setPermissions(permissionBits) && file.sync();
    file.close();
    if (!ok)
        SideFile::remove(path);
    return ok;
}

} // namespace

namespace SideCopies {

QString backupPath(const QString& target)
{
    return target + u".backup"_s;
}

QString originalPath(const QString& target)
{
    return target + u".original"_s;
}

QString temporaryPath(const QString& copyPath)
{
    return copyPath + u".tmp"_s;
}

bool removeTemporaries(const QString& target)
{
    bool any = false;
    for (const QString& copy : {backupPath(target), originalPath(target)}) {
        const QString temporary = temporaryPath(copy);
        if (SideFile::kindOf(temporary) != SideFile::Kind::Missing) {
            any = true;
            SideFile::remove(temporary);
        }
    }
    return any;
}

bool anyLeftovers(const QString& target, const FileIdentity& identity)
{
    QStringList names = SaveJournal::placesOf(target, identity);
    names << temporaryPath(backupPath(target)) << temporaryPath(originalPath(target));
    // A name the system cannot look at holds nothing this program could read back either.
    for (const QString& name : names) {
        const SideFile::Kind kind = SideFile::kindOf(name);
        if (kind != SideFile::Kind::Missing && kind != SideFile::Kind::Unreachable)
            return true;
    }
    return false;
}

bool writeBackup(const QString& target, const QByteArray& content, int permissionBits)
{
    const QString backup = backupPath(target);
    const SideFile::Kind kind = SideFile::kindOf(backup);
    if (kind == SideFile::Kind::Other || kind == SideFile::Kind::Unreachable)
        return false;

    // A link at the backup's name is replaced by the new file; what it points to is not touched.
    const QString temporary = temporaryPath(backup);
    SideFile::remove(temporary);
    SideFile file;
    if (file.createNew(temporary, permissionBits)) {
        if (!writeNew(file, temporary, content, permissionBits))
            return false;
        if (!SideFile::replace(temporary, backup)) {
            SideFile::remove(temporary);
            return false;
        }
        return true;
    }
    if (!file.refusedByFolder() || kind != SideFile::Kind::Regular || !file.openExisting(backup))
        return false;
    // The permissions are the owner's to change; a backup that keeps its own still is one.
    file.setPermissions(permissionBits);
    return file.write(content.constData(), content.size()) && file.truncate(content.size()) && file.sync();
}

bool backupPossible(const QString& target)
{
    const SideFile::Kind kind = SideFile::kindOf(backupPath(target));
    return kind != SideFile::Kind::Other && kind != SideFile::Kind::Unreachable;
}

bool keepOriginal(const QString& target, const QByteArray& content, int permissionBits)
{
    const QString original = originalPath(target);
    if (SideFile::kindOf(original) != SideFile::Kind::Missing)
        return true;
    const QString temporary = temporaryPath(original);
    SideFile::remove(temporary);
    SideFile file;
    if (!file.createNew(temporary, permissionBits) || !writeNew(file, temporary, content, permissionBits))
        return false;
    // A second name, never a replacement: an original that appeared meanwhile stays as it is.
    if (SideFile::addName(temporary, original)) {
        SideFile::remove(temporary);
        return true;
    }
    SideFile::remove(temporary);
    if (SideFile::kindOf(original) != SideFile::Kind::Missing)
        return true;
    // A filesystem with neither second names nor renames that never replace (exFAT through
    // FUSE): the original is written under its own name, created only where there is none. A
    // crash while it is written may leave it short; it is then no profile, and the backup is kept.
    if (!file.createNew(original, permissionBits))
        return false;
    return writeNew(file, original, content, permissionBits);
}

} // namespace SideCopies
