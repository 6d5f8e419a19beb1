/*
 * Builds the per-user state folder's path from LOCALAPPDATA, or an empty string when that is
 * unset.
 */
#include "storage/StateFolder.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace StateFolder {

QString path()
{
    const QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty())
        return {};
    return QDir::fromNativeSeparators(base) + u"/Orvane Profile Editor"_s;
}

} // namespace StateFolder
