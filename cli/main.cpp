#include "BuildInfo.h"
#include "cli/ProfileTool.h"
#include "storage/NativePath.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <exception>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

bool inputIsTerminal()
{
#ifdef Q_OS_WIN
    return ::_isatty(::_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

} // namespace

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
    // Questions are asked only where someone can answer them.
    QFile in;
    const bool terminal = inputIsTerminal() && in.open(stdin, QIODevice::ReadOnly);
    try {
        return ProfileTool(out, err, terminal ? &in : nullptr).run(NativePath::arguments(argc, argv));
    } catch (const std::exception& error) {
        err.write(QByteArray("orvane-profile: ") + error.what() + '\n');
        return ProfileTool::Failed;
    }
}
