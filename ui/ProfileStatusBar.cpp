#include "ui/ProfileStatusBar.h"

#include "lang/LangStrings.h"
#include "lang/LanguageFormat.h"
#include "profile/AchievementLimits.h"
#include "profile/AchievementTable.h"
#include "ui/widgets/ElidedLabel.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// Long enough to read; the counts a long message hid then come back without waiting for a change.
constexpr int SavedMessageMs = 10000;

QLabel* addField(QStatusBar& bar, const QString& name, QLabel* label, int stretch = 0)
{
    label->setObjectName(name);
    // Permanent widgets are not covered by a temporary message, which is why the fields have to be
    // hidden by hand. The path's stretch of 1 gives it the spare width over the other two at 0.
    bar.addPermanentWidget(label, stretch);
    return label;
}

int achievedCount(const AchievementTable& table)
{
    int achieved = 0;
    for (int row = 0; row < table.recordCount(); ++row) {
        const AchievementRecord& record = table.record(row);
        // A null tick counts as not achieved, and records whose id is not a game achievement are
        // left out, so the count matches the total of GameCount it is shown against.
        if (AchievementLimits::isGameAchievement(record.id) && record.isSet.value_or(0) != 0)
            ++achieved;
    }
    return achieved;
}

} // namespace

ProfileStatusBar::ProfileStatusBar(QStatusBar& bar)
    // A path deep in a Proton prefix would otherwise widen the window past a scaled screen.
    : m_bar(bar), m_path(addField(bar, u"lStatusPath"_s, new ElidedLabel(&bar), 1)),
      m_achieved(addField(bar, u"lStatusAchieved"_s, new QLabel(&bar))),
      m_unsaved(addField(bar, u"lStatusUnsaved"_s, new QLabel(&bar)))
{
    QObject::connect(&bar, &QStatusBar::messageChanged, &bar, [this](const QString& message) {
        makeRoomFor(message);
        if (message.isEmpty())
            m_bar.setToolTip({});
    });
}

void ProfileStatusBar::show(const QString& path, const AchievementTable& table, qsizetype unsaved)
{
    // A table without records stands for no open profile; the counts are then blank, while the
    // path depends on `path` alone.
    const bool open = table.recordCount() > 0;
    m_path->setText(path.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    m_achieved->setText(open ? GetString(u"ACHIEVED_COUNT")
                                   .arg(LanguageFormat::number(achievedCount(table)),
                                        LanguageFormat::number(AchievementLimits::GameCount))
                             : QString());
    m_unsaved->setText(open ? LanguageFormat::counted(u"UNSAVED", unsaved) : QString());
}

void ProfileStatusBar::showSaved(int changes, const QString& path, const QString& backupPath, Backup backup)
{
    // The file names keep the line short; the tooltip has the whole paths.
    if (backup == Backup::None) {
        m_bar.showMessage(LanguageFormat::counted(u"SAVED_NO_BACKUP", changes).arg(QFileInfo(path).fileName()),
                          SavedMessageMs);
        m_bar.setToolTip(QDir::toNativeSeparators(path));
        return;
    }
    m_bar.showMessage(LanguageFormat::counted(backup == Backup::Kept ? u"SAVED_BACKUP_KEPT" : u"SAVED_CHANGES", changes)
                          .arg(QFileInfo(path).fileName(), QFileInfo(backupPath).fileName()),
                      SavedMessageMs);
    m_bar.setToolTip(QDir::toNativeSeparators(path) + u'\n' + QDir::toNativeSeparators(backupPath));
}

void ProfileStatusBar::makeRoomFor(const QString& message)
{
    // The message names the profile, in the path's place. The counts stay beside it while it fits;
    // the achieved count steps aside first, the unsaved one last, and both come back with the next
    // change. The bar draws a message from 6 pixels in, and keeps 6 between its fields.
    m_path->setVisible(message.isEmpty());
    int room = m_bar.width() - 12 - m_bar.fontMetrics().horizontalAdvance(message);
    for (QLabel* field : {m_unsaved, m_achieved}) {
        const int needs = field->sizeHint().width() + 6;
        const bool shown = message.isEmpty() || needs <= room;
        field->setVisible(shown);
        if (shown)
            room -= needs;
    }
}
