// Writes the program's icon at the sizes desktop themes use, for the hicolor theme of an install:
// ScaleIcon <icon.png> <output folder> <size>... writes <output folder>/<size>x<size>.png for each.

#include <QDir>
#include <QImage>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QTextStream err(stderr);
    if (argc < 4) {
        err << "usage: ScaleIcon <icon.png> <output folder> <size>...\n";
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        err << "ScaleIcon: cannot read " << argv[1] << '\n';
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    if (!output.mkpath(u"."_s)) {
        err << "ScaleIcon: cannot create " << argv[2] << '\n';
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0 || size > icon.width()) {
            err << "ScaleIcon: bad size " << argv[i] << '\n';
            return 2;
        }
        const QImage scaled = icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QString path = output.filePath(u"%1x%1.png"_s.arg(size));
        if (!scaled.save(path, "PNG")) {
            err << "ScaleIcon: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
