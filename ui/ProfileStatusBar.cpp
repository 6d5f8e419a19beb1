/*
 * Keeps three labels at the end of a status bar and hides them while the bar has a temporary
 * message. show fills the labels from the path, the table and the unsaved count; showSaved puts up
 * the message, whose text alone drives the hiding through messageChanged. The tooltip set with
 * that message goes when the message does.
 */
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
    // The connection lasts as long as the bar and holds `this`, so this object must stay alive and
    // in place while the bar can still emit.
    QObject::connect(&bar, &QStatusBar::messageChanged, &bar, [this](const QString& message) {
        setFieldsVisible(message.isEmpty());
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

void ProfileStatusBar::showSaved(int changes, const QString& path, const QString& backup, bool backupKept)
{
    // The file names keep the line short; the folder is the path field's, and the tooltip has both.
    m_bar.showMessage(LanguageFormat::counted(backupKept ? u"SAVED_BACKUP_KEPT" : u"SAVED_CHANGES", changes)
                          .arg(QFileInfo(path).fileName(), QFileInfo(backup).fileName()));
    // Set after the message: the handler clears the tooltip when a message ends, and one message
    // replacing another does not clear it.
    m_bar.setToolTip(QDir::toNativeSeparators(path) + u'\n' + QDir::toNativeSeparators(backup));
}

void ProfileStatusBar::setFieldsVisible(bool visible)
{
    for (QLabel* field : {m_path, m_achieved, m_unsaved})
        field->setVisible(visible);
}
