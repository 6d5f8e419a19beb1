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

    ConsoleStreams::writeBytesAsGiven();
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Questions are asked only where someone can answer them.
    QFile in;
    const bool terminal = ConsoleStreams::inputIsTerminal() && in.open(stdin, QIODevice::ReadOnly);
    try {
        return ProfileTool(out, err, terminal ? &in : nullptr).run(NativePath::arguments(argc, argv));
    } catch (const std::exception& error) {
        err.write(QByteArray("orvane-profile: ") + error.what() + '\n');
        return ProfileTool::Failed;
    }
}
