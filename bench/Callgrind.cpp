#include "Callgrind.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace Callgrind {

std::optional<double> instructions(const std::vector<std::string>& arguments,
                                   const ChildProcess::Environment& environment)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::nullopt;
    const std::string log = QFile::encodeName(dir.filePath(u"valgrind.log"_s)).toStdString();
    const std::string out = QFile::encodeName(dir.filePath(u"callgrind.out"_s)).toStdString();
    std::vector<std::string> command{"valgrind", "--tool=callgrind", "--log-file=" + log,
                                     "--callgrind-out-file=" + out};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // A window under callgrind takes some fifty times as long to its first frame.
    if (ChildProcess::run(command, environment, 600).exitCode != 0)
        return std::nullopt;

    QFile file(QString::fromStdString(log));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "==<pid>== Collected : <count>", the total of the one event callgrind counts by default.
    static const QRegularExpression collected(u"Collected : ([0-9]+)"_s);
    const QRegularExpressionMatch match = collected.match(QString::fromUtf8(file.readAll()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

} // namespace Callgrind
