#include "ui/FoundProfilesMenu.h"

#include "discovery/ProfileLocations.h"
#include "lang/LangStrings.h"
#include "storage/FileIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The Alt letter of the entry at `index`: 1 to 9, then A to Z; none further down.
QString mnemonic(qsizetype index)
{
    static const QString letters = u"123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    return index < letters.size() ? u'&' + letters.mid(index, 1) + u' ' : QString();
}

// An entry: its Alt letter, the place's name and its path, shortened in the middle to half the
// screen's width, with the whole path as its tooltip. An "&" of a name is shown as it is.
QAction* addEntry(QMenu& menu, const FoundProfile& profile, qsizetype index)
{
    menu.setToolTipsVisible(true);
    const QString label = mnemonic(index) + QString(profile.label()).replace(u'&', u"&&"_s) + u" \u2014 "_s;
    const int room = menu.screen() ? menu.screen()->availableGeometry().width() / 2 : 640;
    const QFontMetrics metrics(menu.font());
    const QString path = QDir::toNativeSeparators(profile.path);
    QAction* action = menu.addAction(
        label + metrics.elidedText(path, Qt::ElideMiddle, std::max(room - metrics.horizontalAdvance(label), 0))
                    .replace(u'&', u"&&"_s));
    action->setToolTip(path);
    return action;
}

} // namespace

void FoundProfilesMenu::fill(QMenu& menu, const QString& openPath, const std::function<void(const QString&)>& open)
{
    menu.clear();
    const QList<FoundProfile> found = ProfileLocations::Search(ProfileLocations::Environment::current()).profiles();
    const QString opened = QFileInfo(openPath).absoluteFilePath();
    // The open profile may have been reached by another name of the file than the entry's.
    const FileIdentity openFile = FileIdentity::ofPath(openPath);
    for (const FoundProfile& profile : found) {
        const QString& path = profile.path;
        QAction* action = addEntry(menu, profile, menu.actions().size());
        action->setCheckable(true);
        action->setChecked(!openPath.isEmpty() && (QFileInfo(path).absoluteFilePath() == opened ||
                                                   (openFile.valid && FileIdentity::ofPath(path) == openFile)));
        QObject::connect(action, &QAction::triggered, &menu, [open, path] { open(path); });
    }
    if (found.isEmpty())
        menu.addAction(GetString(u"NO_PROFILES"))->setEnabled(false);
}
