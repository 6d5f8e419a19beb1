/*
 * Sets up the application name, the standard streams and the terminal, hands the arguments to the
 * tool, and turns an exception that escapes it into a message and a failure status.
 */
#include "BuildInfo.h"
#include "cli/ConsoleStreams.h"
#include "cli/ProfileTool.h"
#include "storage/NativePath.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <exception>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"orvane-profile"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));

    // Declared before out and err so that it is destroyed after them: what out still buffers is
    // flushed while the console takes UTF-8.
    const ConsoleStreams::BytesAsGiven bytesAsGiven;
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Questions are asked only where someone can answer them.
    const std::unique_ptr<QIODevice> terminal = ConsoleStreams::openTerminal();
    try {
        return ProfileTool(out, err, terminal.get()).run(NativePath::arguments(argc, argv));
    } catch (const std::exception& error) {
        err.write(QByteArray("orvane-profile: ") + error.what() + '\n');
        return ProfileTool::Failed;
    }
}
