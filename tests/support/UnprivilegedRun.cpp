#include "support/UnprivilegedRun.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/types.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
#endif

namespace UnprivilegedRun {

#ifdef Q_OS_WIN
bool rerunAsNobody(const char*, int, const QStringList&)
{
    return false;
}

QString program(const QString& path)
{
    return path;
}
#else
namespace {

// The user and group nobody, as on every Debian system.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// Tells the child where the copies of the programs lie.
constexpr auto ProgramsVariable = "ORVANE_UNPRIVILEGED_PROGRAMS";

constexpr QFile::Permissions OpenToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// Copies `programs` into `folder`, each readable and runnable by anyone.
bool copyInto(const QString& folder, const QStringList& programs)
{
    for (const QString& path : programs) {
        const QString copy = folder + u'/' + QFileInfo(path).fileName();
        if (!QFile::copy(path, copy) || !QFile::setPermissions(copy, OpenToAll))
            return false;
    }
    return true;
}

} // namespace

bool rerunAsNobody(const char* file, int line, const QStringList& programs)
{
    if (::geteuid() != 0)
        return false;
    const auto fail = [&](const QString& why) { QTest::qFail(qPrintable(why), file, line); };

    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    if (setpriv.isEmpty()) {
        fail(u"setpriv (util-linux) is needed to run this case without root's rights"_s);
        return true;
    }
    // In the system's shared temporary folder, which every user may enter, unlike a TMPDIR of
    // root's own: the copies of the programs, open to the user nobody, and the child's home and
    // temporary folder, which it owns, as root's own are closed to it.
    const QTemporaryDir room(u"/tmp/orvane-unprivileged-XXXXXX"_s);
    const QString programsFolder = room.filePath(u"programs"_s);
    const QString home = room.filePath(u"home"_s);
    const QString self = QCoreApplication::applicationFilePath();
    if (!room.isValid() || !QFile::setPermissions(room.path(), OpenToAll) || !QDir().mkdir(programsFolder) ||
        !QFile::setPermissions(programsFolder, OpenToAll) || !copyInto(programsFolder, QStringList{self} + programs) ||
        !QDir().mkdir(home) || ::chown(QFile::encodeName(home).constData(), Nobody, NoGroup) != 0) {
        fail(u"no folder for the unprivileged run"_s);
        return true;
    }

    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag(); tag && *tag)
        function += u':' + QString::fromUtf8(tag);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"TMPDIR"_s, home);
    environment.insert(QString::fromLatin1(ProgramsVariable), programsFolder);
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    // Its state folder is the one in that home, which nobody can write.
    environment.remove(u"XDG_STATE_HOME"_s);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(home);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(setpriv, {u"--reuid=%1"_s.arg(Nobody), u"--regid=%1"_s.arg(NoGroup), u"--clear-groups"_s,
                          programsFolder + u'/' + QFileInfo(self).fileName(), function});
    // No limit on the wait: CTest's timeout ends a child that hangs.
    child.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(child.readAll());

    // The case must have run and passed there, not skipped.
    static const QRegularExpression totals(u"Totals: \\d+ passed, 0 failed, 0 skipped"_s);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !output.contains(totals))
        fail(u"the case failed when run as nobody:\n"_s + output);
    return true;
}

QString program(const QString& path)
{
    const QString folder = qEnvironmentVariable(ProgramsVariable);
    return folder.isEmpty() ? path : folder + u'/' + QFileInfo(path).fileName();
}
#endif

} // namespace UnprivilegedRun
