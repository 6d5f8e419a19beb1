#include "ui/DemoProfile.h"

#include "storage/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString FileName = u"Profile.MassEffectProfile"_s;

} // namespace

DemoProfile::DemoProfile() : DemoProfile(shippedFolders(QCoreApplication::applicationDirPath()), playerFolder()) {}

DemoProfile::DemoProfile(QStringList shippedFolders, QString copyFolder)
    : m_shippedFolders(std::move(shippedFolders)), m_copyFolder(std::move(copyFolder))
{
}

QStringList DemoProfile::shippedFolders(const QString& programFolder)
{
    return {programFolder + u"/demo"_s, QDir::cleanPath(programFolder + u"/../share/orvane-profile-editor/demo"_s)};
}

QString DemoProfile::playerFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/demo"_s;
}

QString DemoProfile::shipped() const
{
    for (const QString& folder : m_shippedFolders) {
        const QFileInfo file(folder + u'/' + FileName);
        if (file.isFile())
            return file.filePath();
    }
    return {};
}

QString DemoProfile::copyPath() const
{
    return m_copyFolder + u'/' + FileName;
}

QString DemoProfile::playerCopy(Notices* notices) const
{
    const QString copy = copyPath();
    if (QFileInfo::exists(copy))
        return copy;

    const QString source = shipped();
    QFile from(source);
    if (source.isEmpty() || !from.open(QIODevice::ReadOnly)) {
        notices->append(Notice::withPath(u"CANT_READ_FILE"_s, NativePath::display(source)));
        return {};
    }
    const QByteArray bytes = from.readAll();
    // Written whole or not at all: a copy cut short by a full disk would otherwise be the one
    // opened from then on.
    QDir().mkpath(m_copyFolder);
    QSaveFile to(copy);
    if (from.error() != QFileDevice::NoError || !to.open(QIODevice::WriteOnly) || to.write(bytes) != bytes.size() ||
        !to.commit()) {
        // The system's reason would be in its own language; the message says what to look at.
        notices->append(Notice::message(u"DEMO_NOT_COPIED"_s, {NativePath::display(copy)}));
        return {};
    }
    return copy;
}
