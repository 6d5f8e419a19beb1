#include "BuildInfo.h"
#include "cli/ProfileTool.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <exception>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"orvane-profile"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));

#ifdef Q_OS_WIN
    // The same bytes as on other systems: no CR is added before each line end, so that the JSON
    // and the listings read the same everywhere.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
#endif
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    try {
        return ProfileTool(out, err).run(QCoreApplication::arguments());
    } catch (const std::exception& error) {
        err.write(QByteArray("orvane-profile: ") + error.what() + '\n');
        return ProfileTool::Failed;
    }
}
