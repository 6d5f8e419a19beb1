#include "support/UnprivilegedRun.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <QCoreApplication>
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
bool rerunAsNobody(const char*, int)
{
    return false;
}
#else
namespace {

// The user and group nobody, as on every Debian system.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

} // namespace

bool rerunAsNobody(const char* file, int line)
{
    if (::geteuid() != 0)
        return false;
    const auto fail = [&](const QString& why) { QTest::qFail(qPrintable(why), file, line); };

    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    if (setpriv.isEmpty()) {
        fail(u"setpriv (util-linux) is needed to run this case without root's rights"_s);
        return true;
    }
    // The child's home and temporary folder, which it owns: root's own are closed to it.
    const QTemporaryDir home;
    if (!home.isValid() || ::chown(QFile::encodeName(home.path()).constData(), Nobody, NoGroup) != 0) {
        fail(u"no folder for the unprivileged run"_s);
        return true;
    }

    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag(); tag && *tag)
        function += u':' + QString::fromUtf8(tag);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"TMPDIR"_s, home.path());
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    // Its state folder is the one in that home, which nobody can write.
    environment.remove(u"XDG_STATE_HOME"_s);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(home.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(setpriv, {u"--reuid=%1"_s.arg(Nobody), u"--regid=%1"_s.arg(NoGroup), u"--clear-groups"_s,
                          QCoreApplication::applicationFilePath(), function});
    // No limit on the wait: CTest's timeout ends a child that hangs.
    child.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(child.readAll());

    // The case must have run and passed there, not skipped.
    static const QRegularExpression totals(u"Totals: \\d+ passed, 0 failed, 0 skipped"_s);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !output.contains(totals))
        fail(u"the case failed when run as nobody:\n"_s + output);
    return true;
}
#endif

} // namespace UnprivilegedRun
