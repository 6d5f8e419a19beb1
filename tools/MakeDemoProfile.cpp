// Writes a demo profile for `./build.sh run`, laid out as the game writes one, so that the editor
// has something to show on a machine without the game. With --default-profile it only prints
// the player's own profile, if the editor would find one.

#include "profile/ProfileLocations.h"
#include "support/ProfileBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() != 2) {
        err << "usage: MakeDemoProfile <demo profile path> | --default-profile\n";
        return 2;
    }
    if (arguments[1] == u"--default-profile"_s) {
        out << ProfileLocations::defaultProfile() << '\n';
        return 0;
    }

    const QString path = arguments[1];
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ProfileBuilder::typical().build()) < 0 ||
        !file.flush()) {
        err << "cannot write " << path << '\n';
        return 1;
    }
    return 0;
}
