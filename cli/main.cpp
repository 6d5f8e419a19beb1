#include "BuildInfo.h"
#include "cli/ConsoleStreams.h"
#include "cli/ProfileTool.h"
#include "lang/LangStrings.h"
#include "storage/NativePath.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"orvane-profile"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));

    const std::unique_ptr<QIODevice> output = ConsoleStreams::openOutput(ConsoleStreams::Stream::Output);
    const std::unique_ptr<QIODevice> error = ConsoleStreams::openOutput(ConsoleStreams::Stream::Error);
    QIODevice& out = *output;
    QIODevice& err = *error;
    // Questions are asked only where someone can answer them.
    const std::unique_ptr<QIODevice> terminal = ConsoleStreams::openTerminal();
    try {
        return ProfileTool(out, err, terminal.get()).run(NativePath::arguments(argc, argv));
    } catch (...) {
        // In the program's own words: the system's ("std::bad_alloc") mean nothing to a player.
        const QString text = GetString(u"UNEXPECTED_ERROR");
        err.write("orvane-profile: " + (text.startsWith(u'#') ? u"unexpected error"_s : text).toUtf8() + '\n');
        return ProfileTool::Failed;
    }
}
