/*
 * Fills a path into a language text and picks the question asked when a save has no fresh backup.
 */
#include "profile/ProfileMessages.h"

#include "lang/LangStrings.h"
#include "storage/NativePath.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

QString ProfileMessages::withPath(const QString& key, const QString& path)
{
    QString text = GetString(key);
    const qsizetype at = text.indexOf(u"%s"_s);
    // Only the first "%s" is replaced; a text without one comes back unchanged, and percent signs
    // in the path stay as they are.
    if (at >= 0)
        text.replace(at, 2, NativePath::display(path));
    return text;
}

QString ProfileMessages::cantLoadText()
{
    return u"Unknown error. Cant load file!"_s;
}

QString ProfileMessages::cantSaveText()
{
    return u"Unknown error. Cant save file!"_s;
}

QString ProfileMessages::backupQuestion(const QString& backupPath)
{
    if (QFileInfo::exists(backupPath))
        return GetString(u"CANT_BACKUP"_s);
    return GetString(u"NO_BACKUP_YET"_s).arg(NativePath::display(backupPath));
}
