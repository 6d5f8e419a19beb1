#pragma once

#include "storage/FileIdentity.h"

#include <QByteArray>
#include <QString>

// The copies a save keeps beside the file: "<file>.backup", the file as it was before
// the latest save, and "<file>.original", the file as it was before its first save by
// this program, made once and never replaced. Each is written to a temporary file first and
// only then given its name, so that a crash leaves either the earlier copy or the whole new one.
namespace SideCopies {

QString backupPath(const QString& target);
QString originalPath(const QString& target);
// The temporary file a copy is written to before it takes `copyPath`.
QString temporaryPath(const QString& copyPath);

// Removes temporary files that a save cut short left behind; true when there were any.
bool removeTemporaries(const QString& target);
// True when a save cut short may have left something to clean up or finish for `target`, the
// file `identity` names: beside it or in the state folder.
bool anyLeftovers(const QString& target, const FileIdentity& identity);

// Replaces the backup by `content`, with the file's `permissionBits`. False when no backup
// could be made, also when a FIFO, a device or a folder has the backup's name: that is left as
// it is. Where the folder takes no new file, an existing regular backup is rewritten in place.
// The new name is flushed with the folder by the caller, together with the journal's.
bool writeBackup(const QString& target, const QByteArray& content, int permissionBits);
// Whether a backup could be made now: nothing that is no file has the backup's name.
bool backupPossible(const QString& target);
// Keeps `content` as the original where there is none yet; nothing is replaced. True when an
// original is there afterwards. Its name is flushed with the folder by the caller, as the backup's.
bool keepOriginal(const QString& target, const QByteArray& content, int permissionBits);

} // namespace SideCopies
