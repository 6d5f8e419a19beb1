#include "BuildInfo.h"
#include "cli/ProfileTool.h"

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
