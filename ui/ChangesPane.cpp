#include "ui/ChangesPane.h"

#include "lang/LangStrings.h"
#include "lang/LanguageFormat.h"
#include "ui/widgets/WrappingDelegate.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QListWidget>
#include <QMenu>

#include <utility>

ChangesPane::ChangesPane(QDockWidget& dock, QListWidget& lines, QMenu& view)
    : m_dock(dock), m_lines(lines), m_view(view)
{
    QAction* const toggle = m_dock.toggleViewAction();
    toggle->setObjectName(QStringLiteral("aChanges"));
    m_view.addAction(toggle);
    // A change line too long for the pane wraps.
    m_lines.setItemDelegate(new WrappingDelegate(m_lines));
}

void ChangesPane::retranslate()
{
    m_view.setTitle(GetString(u"miView"));
    m_dock.setWindowTitle(GetString(u"Changes"));
    // The dock names its item after its title; the menu's item has an Alt letter.
    m_dock.toggleViewAction()->setText(GetString(u"miChanges"));
    m_lines.setAccessibleName(GetString(u"Changes"));
    // The dock's own buttons keep the texts Qt gave them before any language was chosen.
    for (const auto& [button, key] : {std::pair{"qt_dockwidget_floatbutton", u"DOCK_FLOAT"},
                                      std::pair{"qt_dockwidget_closebutton", u"DOCK_CLOSE"}}) {
        if (auto* found = m_dock.findChild<QAbstractButton*>(QString::fromLatin1(button))) {
            found->setToolTip(GetString(key));
            found->setAccessibleName(GetString(key));
            found->setAccessibleDescription(GetString(key));
        }
    }
}

void ChangesPane::show(const std::vector<PendingChanges::Change>& changes, bool open)
{
    m_lines.clear();
    m_lines.addItems(PendingChanges::describe(changes));
    // A screen reader is told of the count; a list's new lines alone go unannounced.
    m_lines.setAccessibleDescription(open ? LanguageFormat::counted(u"UNSAVED", std::ssize(changes)) : QString());
}
