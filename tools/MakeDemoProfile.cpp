// Writes a demo profile for `./build.sh run`, laid out as the game writes one, so that the editor
// has something to show on a machine without the game.

#include "support/ProfileBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() != 2) {
        err << "usage: MakeDemoProfile <demo profile path>\n";
        return 2;
    }

    const QString path = arguments[1];
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray bytes = ProfileBuilder::typical().build();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        err << "cannot write " << path << '\n';
        return 1;
    }
    return 0;
}
