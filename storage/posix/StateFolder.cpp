#include "storage/StateFolder.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace StateFolder {

QString path()
{
    // Only an absolute $XDG_STATE_HOME counts; a relative one is to be ignored.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty())
            return {};
        base = home + u"/.local/state"_s;
    }
    return base + u"/orvane-profile"_s;
}

} // namespace StateFolder
