#pragma once

#include "discovery/GameCheck.h"
#include "profile/AchievementTable.h"
#include "profile/ProfileDocument.h"
#include "ui/DemoProfile.h"
#include "ui/MessageBoxMessages.h"

#include <QMainWindow>
#include <QPointer>
#include <QScopedPointer>
#include <QTranslator>
#include <memory>

class AchievementList;
class BulkActions;
class ChangesPane;
class CounterField;
class DataGrid;
class DetailPanel;
class EditHistory;
class EmptyState;
class ListWidth;
class ProfileStatusBar;
class ProfileOpenDialog;
class TAboutBoxForm;
class WindowFit;
class WorkKeeper;

namespace Ui {
class TOrvaneForm;
}

// The names of the form's controls and of its event handlers come from the window's design: a
// short prefix for the kind of control, then its role; a handler adds the event it answers
// (aSaveFileExecute, clbListClickCheck, rxDataAfterScroll).
//   a       actions (aOpenFile)                  mi      menu items (miFile, miSave)
//   l       labels, and the achieved check box   cb      the language chooser (cbLang)
//   clb     the check list (clbList)             dbe     edits bound to the table (dbeValue)
//   DBEdit  bound one-line texts (DBEdit1)       DBMemo  bound texts of several lines
//   g       the debug grid (gData)               gb      group boxes (gbInfo)
//   p       panels (pList, pInfo; Panel1)        OD      the Open dialog
//   rx      the achievement table, whose events the window answers (rxDataAfterScroll)
//   ds      the table's binding to the controls (dsData: the mapper)
//   T       window classes (TOrvaneForm, TAboutBoxForm)
// These names stay in the form and in the entry points the design fixes; the core has plain
// C++ names.
//
// The main window: the check list of the 46 achievements, the detail panel of the selected one,
// the menu, the language chooser, and in debug mode the grid over the raw achievement table.
// It owns the table; the list rows, the detail controls and the grid all show that one model,
// and the table's cursor is the one current achievement: the list and the panel follow it. Saving,
// restoring and applying, and the questions before the pending changes would be lost, are the
// WorkKeeper's; the form's handlers hand them on.
class TOrvaneForm : public QMainWindow
{
    Q_OBJECT

public:
    // Runs the creation sequence: the languages, then the profile at `startPath`, or the
    // player's default profile when `startPath` is empty. Errors are reported, not thrown.
    TOrvaneForm(const QString& title, bool debugMode, const QString& startPath = {}, QWidget* parent = nullptr);
    ~TOrvaneForm() override;

    // The About box to show, which re-captions itself whenever the language changes; without
    // one, the window builds its own when About is first chosen.
    void setAboutBox(TAboutBoxForm* about);

    void LoadFile(const QString& path);
    // The chooser's language, and the captions in it; false, with the error reported, when not
    // even English can be read and everything stays as it was.
    bool LoadLanguage();
    void LoadList();

    // Finds the running game before a save; the system's processes unless set otherwise.
    void setGameCheck(GameCheck check);
    // The demo profile the empty state offers; the download's own unless set otherwise.
    void setDemoProfile(DemoProfile demo);

    AchievementTable& table() { return m_table; }
    EditHistory& history() { return *m_history; }
    // After a save: reads the profile back and checks every value the save wrote. The status bar
    // then says how many changes were saved and where the backup is; a difference is reported.
    bool verifySaved(int changes);
    // The profile of the most recent load; Save writes there.
    const QString& profilePath() const { return m_document.path(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setUpControls();
    void FormCreate(const QString& startPath);
    void retranslate();
    // The names a screen reader gives the controls that no label names, in the chosen language.
    void setAccessibleNames();
    void postLoadRefresh();
    std::optional<Notice> commitEdit();
    void scheduleExitCommit();

    void aOpenFileExecute();
    void aSaveFileUpdate();
    void aSaveFileExecute();
    void aExitExecute();
    void aAboutExecute();
    void cbLangChange(int index);
    bool clbListClick(int row);
    void clbListClickCheck(int row);
    void lAchievedClick();
    void rxDataAfterScroll();
    void rxDataReset();

    // Edit menu, File > Found profiles, Restore and Apply, the filter and the hint's fix.
    void setUpWorkingOnProfile();
    void aUndoExecute(bool undo);
    void aRevertExecute();
    void miFoundShow();
    // Opens another profile, asking first about pending changes; reports what goes wrong.
    void openGuarded(const QString& path);
    void aRestoreExecute();
    void aApplyExecute();
    void eFilterChange(const QString& text);
    // Ctrl+F, the filter's keys and the focus at start.
    void setUpKeyboard();
    // While no profile is open the window says where it looked and offers the ways on.
    void setUpEmptyState();
    void showEmptyState();
    void bFixClick();
    // The status bar, the change list and the hint of the current record, after any change.
    void showWorkingState();
    void showHint();
    // Commits the pending edit; reports and returns false when that is refused.
    bool commitBeforeAction();

    // Moves the table to achievement `id` at the user's request, after taking in the pending
    // edit; says why when that is refused. The list and the panel follow the table.
    bool Synchronize(int id);
    // Moves the list's (or the grid's) current row to the current record, without moving it back.
    void selectCurrentRow();
    void reportRefusal(const Notice& edit);

    const QScopedPointer<Ui::TOrvaneForm> m_ui;
    const QString m_title;
    const bool m_debugMode;
    AchievementTable m_table;
    MessageBoxMessages m_messages;
    ProfileDocument m_document;
    std::unique_ptr<DetailPanel> m_panel;
    // The raw table in the panel's place, made only in debug mode.
    DataGrid* m_grid = nullptr;
    AchievementList* m_list = nullptr;
    CounterField* m_counterField = nullptr;
    BulkActions* m_bulk = nullptr;
    ListWidth* m_listWidth = nullptr;
    EmptyState* m_empty = nullptr;
    bool m_fitted = false;
    EditHistory* m_history = nullptr;
    std::unique_ptr<ProfileStatusBar> m_status;
    std::unique_ptr<ChangesPane> m_changes;
    std::unique_ptr<WorkKeeper> m_keeper;
    std::unique_ptr<ProfileOpenDialog> m_openDialog;
    std::unique_ptr<WindowFit> m_fit;
    QString m_openFolder;
    QPointer<TAboutBoxForm> m_about;
    DemoProfile m_demo;
    // Qt's own texts in the chosen language: Qt's translation of the language's locale.
    QTranslator m_qtTexts;
    int m_languageIndex = -1;
    // Set when a commit refused the Current field's text, so that leaving the field does not
    // report the same refusal a second time.
    bool m_editRefused = false;
};
