/*
 * Lists processes from a folder whose numeric subfolders are process ids, and provides that list
 * as the system's own. A process whose files cannot be read is still listed, with those fields
 * empty.
 */
#include "discovery/posix/ProcFolderList.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QList<RunningProcess> ProcFolderList::processes() const
{
    QList<RunningProcess> result;
    const QStringList entries = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid <= 0)
            continue;
        // A process that ends during the scan, or one of another user, leaves its files unreadable.
        const QString folder = m_root + u'/' + entry;
        RunningProcess process;
        process.pid = pid;
        // The arguments, each ending with a zero byte.
        QByteArray cmdline = readAll(folder + u"/cmdline"_s);
        // Without this, split() would add an empty last argument: "a\0b\0" must give a and b.
        if (cmdline.endsWith('\0'))
            cmdline.chop(1);
        // Splitting an empty array would yield one empty argument instead of none.
        if (!cmdline.isEmpty()) {
            for (const QByteArray& argument : cmdline.split('\0'))
                process.arguments.append(QFile::decodeName(argument));
        }
        // The kernel ends comm with a newline, which would defeat a comparison with the game's
        // file name.
        process.name = QFile::decodeName(readAll(folder + u"/comm"_s).trimmed());
        process.executable = QFile::symLinkTarget(folder + u"/exe"_s);
        result.append(process);
    }
    return result;
}

std::shared_ptr<const ProcessList> ProcessList::system()
{
    return std::make_shared<ProcFolderList>();
}
