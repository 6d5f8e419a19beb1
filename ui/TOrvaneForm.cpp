#include "ui/TOrvaneForm.h"

#include "discovery/ProfileLocations.h"
#include "lang/LangStrings.h"
#include "lang/LanguageFormat.h"
#include "lang/LanguagePack.h"
#include "profile/AchievementHint.h"
#include "storage/NativePath.h"
#include "ui/BulkActions.h"
#include "ui/ChangesPane.h"
#include "ui/DetailPanel.h"
#include "ui/EditHistory.h"
#include "ui/EmptyState.h"
#include "ui/ErrorReport.h"
#include "ui/ExitShortcut.h"
#include "ui/FilterKeys.h"
#include "ui/FoundProfilesMenu.h"
#include "ui/LanguageChooser.h"
#include "ui/ProfileOpenDialog.h"
#include "ui/ProfileStatusBar.h"
#include "ui/ProgramIcon.h"
#include "ui/TAboutBoxForm.h"
#include "ui/WindowFit.h"
#include "ui/WindowKeys.h"
#include "ui/WindowMemory.h"
#include "ui/WorkKeeper.h"
#include "ui/list/AchievementList.h"
#include "ui/list/AchievementListModel.h"
#include "ui/list/CheckListAccessible.h"
#include "ui/list/ListWidth.h"
#include "ui/widgets/CounterField.h"
#include "ui/widgets/DataGrid.h"
#include "ui_TOrvaneForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

TOrvaneForm::TOrvaneForm(const QString& title, bool debugMode, const QString& startPath, QWidget* parent)
    : QMainWindow(parent), m_ui(new Ui::TOrvaneForm), m_title(title), m_debugMode(debugMode), m_messages(this),
      m_document(m_table)
{
    m_ui->setupUi(this);
    setUpControls();
    m_fit->open(*m_ui->clbList);
    ErrorReport::runGuarded(this, [&] { FormCreate(startPath); });
}

TOrvaneForm::~TOrvaneForm()
{
    QCoreApplication::removeTranslator(&m_qtTexts);
    m_table.setEditCommitter({});
    qApp->removeEventFilter(this);
    m_ui->dbeValue->removeEventFilter(this);
    m_ui->lAchieved->removeEventFilter(this);
}

void TOrvaneForm::setUpControls()
{
    setWindowIcon(programIcon());

    // dsData: the detail controls show the table's current record.
    m_panel =
        std::make_unique<DetailPanel>(m_table,
                                      DetailPanel::Fields{*m_ui->dbeValue, *m_ui->lAchieved, *m_ui->DBEdit1,
                                                          *m_ui->DBMemo1, *m_ui->dbeRequiredValue, *m_ui->DBMemo2},
                                      *this);

    // clbList: one row per achievement ID over the same table; its current row follows the
    // table's cursor and moves only when the table can.
    m_list = new AchievementList(
        m_table, *m_ui->clbList, [this](int id) { return clbListClick(id); }, this);
    connect(m_list, &AchievementList::noneShownChanged, this, [this](bool none) {
        m_ui->gbInfo->setEnabled(!none);
        m_panel->setBlank(none);
        showHint();
    });
    // A screen reader's toggle on a row ticks it as Space does.
    CheckListAccessible::enable(m_ui->clbList);

    // A hint's icon keeps its row one line high.
    const int iconSide = m_ui->clbList->fontMetrics().height();
    m_ui->clbList->setIconSize(QSize(iconSide, iconSide));
    m_counterField = new CounterField(
        *m_ui->dbeValue, *m_ui->lValueHint, [this] { ErrorReport::runGuarded(this, [this] { commitBeforeAction(); }); },
        [this] { m_panel->revert(); }, this);
    // Installed after the mapper's own filters, so these run first.
    m_ui->dbeValue->installEventFilter(this);
    m_ui->lAchieved->installEventFilter(this);
    // Ctrl+X exits from anywhere but a field with text selected to cut.
    qApp->installEventFilter(this);

    if (m_debugMode) {
        m_grid = DataGrid::inPanel(*m_ui->pInfoLayout, *m_ui->gbInfo, *m_ui->bFix, m_table);
        // Shown once the grid has closed its editor.
        connect(
            m_grid, &DataGrid::valueRefused, this,
            [this](const QString& text) { ErrorReport::show(this, Notice::invalidValue(text).text()); },
            Qt::QueuedConnection);
    }

    m_table.setEditCommitter([this] { return commitEdit(); });
    connect(&m_table, &AchievementTable::afterScroll, this, &TOrvaneForm::rxDataAfterScroll);
    connect(&m_table, &AchievementTable::cursorSettled, this, &TOrvaneForm::rxDataAfterScroll);
    connect(&m_table, &AchievementTable::modelReset, this, &TOrvaneForm::rxDataReset);
    // Save follows the table also between openings of the File menu, so that its shortcut works.
    connect(&m_table, &AchievementTable::rowsInserted, this, &TOrvaneForm::aSaveFileUpdate);

    connect(m_ui->miFile, &QMenu::aboutToShow, this, &TOrvaneForm::aSaveFileUpdate);
    connect(m_ui->aOpenFile, &QAction::triggered, this, &TOrvaneForm::aOpenFileExecute);
    connect(m_ui->aSaveFile, &QAction::triggered, this, &TOrvaneForm::aSaveFileExecute);
    connect(m_ui->aExit, &QAction::triggered, this, &TOrvaneForm::aExitExecute);
    connect(m_ui->aAbout, &QAction::triggered, this, &TOrvaneForm::aAboutExecute);
    connect(m_ui->cbLang, &QComboBox::currentIndexChanged, this, &TOrvaneForm::cbLangChange);
    connect(&m_list->rows(), &AchievementListModel::toggleRequested, this, &TOrvaneForm::clbListClickCheck);
    connect(m_ui->lAchieved, &QCheckBox::clicked, this, &TOrvaneForm::lAchievedClick);

    setUpWorkingOnProfile();
    rxDataAfterScroll();
    aSaveFileUpdate();
}

void TOrvaneForm::setUpWorkingOnProfile()
{
    m_history = new EditHistory(m_table, this);
    connect(m_history, &EditHistory::changed, this, &TOrvaneForm::showWorkingState);
    connect(&m_table, &QAbstractItemModel::dataChanged, this, &TOrvaneForm::showHint);

    m_ui->aRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(m_ui->aUndo, &QAction::triggered, this, [this] { aUndoExecute(true); });
    connect(m_ui->aRedo, &QAction::triggered, this, [this] { aUndoExecute(false); });
    connect(m_ui->aRevert, &QAction::triggered, this, &TOrvaneForm::aRevertExecute);
    m_bulk = new BulkActions(
        m_table, *m_history, *m_list, *m_ui->clbList, {m_ui->aAchieveAll, m_ui->aUnachieveAll, m_ui->aCompleteAll},
        [this] { return commitBeforeAction(); }, this);
    setUpKeyboard();
    setUpEmptyState();
    connect(m_ui->miFound, &QMenu::aboutToShow, this, &TOrvaneForm::miFoundShow);
    connect(m_ui->aRestore, &QAction::triggered, this, &TOrvaneForm::aRestoreExecute);
    connect(m_ui->aApply, &QAction::triggered, this, &TOrvaneForm::aApplyExecute);
    connect(m_ui->eFilter, &QLineEdit::textChanged, this, &TOrvaneForm::eFilterChange);
    connect(m_ui->bFix, &QPushButton::clicked, this, &TOrvaneForm::bFixClick);

    m_status = std::make_unique<ProfileStatusBar>(*statusBar());
    m_keeper = std::make_unique<WorkKeeper>(m_document, *m_history,
                                            WorkKeeper::Window{*this, m_messages, *statusBar(), *m_status,
                                                               [this] { return commitBeforeAction(); },
                                                               [this](const QString& path) { LoadFile(path); }});
    m_changes = std::make_unique<ChangesPane>(*m_ui->dChanges, *m_ui->lbChanges, *m_ui->miView);
    // A growing window widens the list too, so that long names (Russian ones) show whole.
    m_ui->sMain->setStretchFactor(0, 1);
    m_ui->sMain->setStretchFactor(1, 2);
    m_listWidth = new ListWidth(*m_ui->sMain, *m_ui->pList, *m_ui->clbList);
    m_fit = std::make_unique<WindowFit>(*this, *m_listWidth);
    m_openDialog = std::make_unique<ProfileOpenDialog>(*this);
    setAcceptDrops(true);
    // The list and the panel keep the form's size; the change list and the status bar come on
    // top. In debug mode the raw grid needs the room, and its own rows show every value.
    m_ui->dChanges->setVisible(!m_debugMode);
    m_ui->miView->menuAction()->setVisible(!m_debugMode);
    resize(std::max({width() + (m_debugMode ? 0 : m_ui->dChanges->sizeHint().width()), minimumSizeHint().width(),
                     m_debugMode ? sizeHint().width() : 0}),
           height() + statusBar()->sizeHint().height());
    m_history->restart();
    showHint();
}

void TOrvaneForm::FormCreate(const QString& startPath)
{
    setWindowTitle(m_title);
    m_ui->pList->setVisible(!m_debugMode);
    m_ui->gbInfo->setVisible(!m_debugMode);

    LangStrings::instance().clear();
    const ZipResult<QStringList> listed = LanguagePack::languages();
    if (!listed) {
        ErrorReport::show(this, listed.error());
        return;
    }
    const QStringList& languages = listed.value();
    if (!languages.isEmpty()) {
        m_languageIndex = WindowMemory::fillChooser(*m_ui->cbLang, languages);
        if (!LoadLanguage())
            return;
    }

    // Also with a profile named: should it not open, the empty state offers those found.
    const ProfileLocations::Search search = m_empty->search();
    const QString profile = startPath.isEmpty() ? search.defaultProfile() : startPath;
    m_openFolder = startPath.isEmpty() ? search.openDialogFolder() : QString();
    if (!profile.isEmpty() && !NativePath::isUnrepresentable(profile))
        m_openFolder = QFileInfo(profile).absolutePath();
    if (!profile.isEmpty())
        LoadFile(profile);
    showEmptyState();
    // Once shown: only then is the splitter laid out and its room known.
    QTimer::singleShot(0, this, [this] { m_fit->growForContent(true); });
}

void TOrvaneForm::setAboutBox(TAboutBoxForm* about)
{
    m_about = about;
}

void TOrvaneForm::LoadFile(const QString& path)
{
    const Reported<LoadResult> loaded = m_document.load(path, [this] { postLoadRefresh(); });
    m_messages.report(loaded.notices);
    statusBar()->clearMessage();
    m_history->restart();
    aSaveFileUpdate();
    if (m_table.recordCount() == 0)
        m_empty->setUnopened(path);
    showEmptyState();
}

void TOrvaneForm::postLoadRefresh()
{
    if (m_debugMode) {
        m_table.first();
        return;
    }
    LoadList();
    if (!m_list->filterText().isEmpty())
        m_list->refilter();
    // The detail panel starts on the row the list shows selected.
    if (m_list->rows().isEnabledRow(m_list->currentId()))
        m_table.moveToId(m_list->currentId());
}

bool TOrvaneForm::LoadLanguage()
{
    if (const ZipResult<QString> loaded = LanguagePack::loadLanguage(LanguageChooser::chosen(*m_ui->cbLang)); !loaded) {
        ErrorReport::show(this, loaded.error());
        return false;
    }
    // Qt's own texts (the buttons of message boxes, the Open dialog) follow, in the translation
    // of the language's locale that the build put into the program, so that Windows has it too.
    QCoreApplication::removeTranslator(&m_qtTexts);
    if (m_qtTexts.load(LanguageFormat::locale(), u"qtbase"_s, u"_"_s, u":/orvane/translations"_s))
        QCoreApplication::installTranslator(&m_qtTexts);
    retranslate();
    if (m_about)
        m_about->retranslate();
    if (m_table.isActive()) {
        if (!m_debugMode)
            LoadList();
        m_table.refresh();
    }
    // The names, requirements and rewards the filter matches are those of the new language.
    m_list->refilter();
    m_bulk->retranslate();
    showWorkingState();
    showHint();
    return true;
}

void TOrvaneForm::retranslate()
{
    m_ui->miFile->setTitle(GetString(u"miFile"));
    m_ui->aOpenFile->setText(GetString(u"miOpen"));
    m_ui->aSaveFile->setText(GetString(u"miSave"));
    m_ui->aExit->setText(GetString(u"miExit"));
    m_ui->aAbout->setText(GetString(u"miAbout"));
    m_ui->lName->setText(GetString(u"Name") + u':');
    m_ui->lRequirement->setText(GetString(u"Requirement") + u':');
    m_ui->lCurrent->setText(GetString(u"Current") + u':');
    m_ui->lRequired->setText(GetString(u"Required") + u':');
    m_ui->lAchieved->setText(GetString(u"Achieved") + u':');
    m_ui->lAward->setText(GetString(u"Award") + u':');
    m_ui->miEdit->setTitle(GetString(u"miEdit"));
    m_ui->aUndo->setText(GetString(u"miUndo"));
    m_ui->aRedo->setText(GetString(u"miRedo"));
    m_ui->aRevert->setText(GetString(u"miRevert"));
    m_bulk->retranslate();
    m_ui->miFound->setTitle(GetString(u"miFound"));
    m_ui->aRestore->setText(GetString(u"miRestore"));
    m_ui->aApply->setText(GetString(u"miApply"));
    m_changes->retranslate();
    m_ui->eFilter->setPlaceholderText(GetString(u"Filter"));
    m_counterField->retranslate();
    m_empty->retranslate();
    setAccessibleNames();
}

void TOrvaneForm::setAccessibleNames()
{
    // The panel's fields are named by their labels (buddies); these controls have none.
    m_ui->eFilter->setAccessibleName(GetString(u"Filter"));
    m_ui->clbList->setAccessibleName(GetString(u"Achievements"));
    LanguageChooser::retranslate(*m_ui->cbLang, *m_ui->lLanguage);
    statusBar()->setAccessibleName(GetString(u"Status"));
}

void TOrvaneForm::LoadList()
{
    m_list->rows().update();
    // Selects the first row without moving the table; the caller moves it if it must.
    if (m_list->currentId() < 0 && m_list->rows().rowCount() > 0)
        m_list->follow(0);
}

bool TOrvaneForm::Synchronize(int id)
{
    if (!m_list->rows().isEnabledRow(id))
        return false;
    if (!commitBeforeAction())
        return false;
    if (m_table.moveToId(id))
        return true;
    // Rows of an earlier load over an empty table: there is no current record to keep.
    return m_table.recordCount() == 0;
}

bool TOrvaneForm::clbListClick(int row)
{
    bool moved = false;
    ErrorReport::runGuarded(this, [&] { moved = Synchronize(row); });
    return moved;
}

void TOrvaneForm::clbListClickCheck(int row)
{
    ErrorReport::runGuarded(this, [&] {
        // The tick goes to the row the user toggled: the table moves there first, and the list
        // and the panel follow it.
        if (!Synchronize(row))
            return;
        // After a load that failed the list still has the rows of an earlier one.
        if (!m_table.hasCurrent() || m_table.currentRecord().id != row)
            return;
        m_table.setField(AchievementTable::IsSet, m_table.fieldAsInteger(AchievementTable::IsSet) == 0 ? 1 : 0);
    });
}

void TOrvaneForm::lAchievedClick()
{
    if (m_debugMode || !m_table.hasCurrent())
        return;
    // Taken in at once, so that the list, which shows the table, follows the click.
    m_table.setField(AchievementTable::IsSet, m_ui->lAchieved->isSet().toInt());
}

void TOrvaneForm::selectCurrentRow()
{
    if (!m_table.hasCurrent())
        return;
    if (m_debugMode) {
        const QModelIndex shown = m_grid->currentIndex();
        if (shown.row() != m_table.currentRow())
            m_grid->setCurrentIndex(m_table.index(m_table.currentRow(), std::max(shown.column(), 0)));
        return;
    }
    const qint32 id = m_table.currentRecord().id.value_or(-1);
    if (m_list->rows().isEnabledRow(id))
        m_list->follow(id);
}

void TOrvaneForm::rxDataAfterScroll()
{
    // A load or a save walks the cursor over every record while suspended; the reset or the
    // settling at the end brings the window back in step once.
    if (m_table.notificationsSuspended())
        return;
    showHint();
    m_panel->showCurrent();
    selectCurrentRow();
}

void TOrvaneForm::rxDataReset()
{
    rxDataAfterScroll();
    aSaveFileUpdate();
}

std::optional<Notice> TOrvaneForm::commitEdit()
{
    return m_debugMode ? m_grid->commitOpenEditor() : m_panel->commit();
}

void TOrvaneForm::reportRefusal(const Notice& edit)
{
    // Leaving the field afterwards does not report the same refusal a second time.
    m_editRefused = true;
    // The Current field's text says so beside the field, where it stays until the text changes.
    if (!m_debugMode && edit.key() == Notice::invalidValue({}).key()) {
        m_counterField->showRange();
        return;
    }
    ErrorReport::show(this, edit.text());
}

void TOrvaneForm::scheduleExitCommit()
{
    m_editRefused = false;
    QTimer::singleShot(0, this, [this] {
        if (m_editRefused)
            return;
        ErrorReport::runGuarded(this, [this] {
            if (const std::optional<Notice> edit = m_table.commitPendingEdit())
                reportRefusal(*edit);
        });
    });
}

bool TOrvaneForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride &&
        ExitShortcut::isExit(watched, *static_cast<QKeyEvent*>(event), *this, m_ui->aExit->shortcut())) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::FocusOut && (watched == m_ui->dbeValue || watched == m_ui->lAchieved)) {
        // A menu or another window taking the focus is not the user leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            scheduleExitCommit();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TOrvaneForm::aOpenFileExecute()
{
    ErrorReport::runGuarded(this, [this] {
        if (const QString chosen = m_openDialog->choose(profilePath(), m_openFolder); !chosen.isEmpty())
            m_keeper->openAnother(chosen);
    });
}

void TOrvaneForm::aSaveFileUpdate()
{
    m_ui->aSaveFile->setEnabled(m_table.isActive() && m_table.recordCount() > 0);
}

void TOrvaneForm::aSaveFileExecute()
{
    ErrorReport::runGuarded(this, [this] {
        aSaveFileUpdate();
        if (m_ui->aSaveFile->isEnabled())
            m_keeper->save();
    });
}

void TOrvaneForm::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    ErrorReport::runGuarded(this, [&] { mayClose = m_keeper->mayDropWork(); });
    event->setAccepted(mayClose);
    if (mayClose)
        WindowMemory::store(*this);
}

bool TOrvaneForm::verifySaved(int changes)
{
    return m_keeper->verifySaved(changes);
}

bool TOrvaneForm::commitBeforeAction()
{
    if (const std::optional<Notice> edit = m_table.commitPendingEdit()) {
        reportRefusal(*edit);
        return false;
    }
    return true;
}

void TOrvaneForm::aUndoExecute(bool undo)
{
    ErrorReport::runGuarded(this, [&] {
        // A value still in the Current field is a step of its own, undone first.
        if (!commitBeforeAction())
            return;
        if (undo)
            m_history->stack().undo();
        else
            m_history->stack().redo();
    });
}

void TOrvaneForm::aRevertExecute()
{
    ErrorReport::runGuarded(this, [this] { m_keeper->revert(); });
}

void TOrvaneForm::bFixClick()
{
    ErrorReport::runGuarded(this, [this] {
        if (!m_table.hasCurrent() || !commitBeforeAction())
            return;
        if (const std::optional<AchievementHint> hint = AchievementHint::of(m_table.currentRecord()))
            hint->apply(m_table);
    });
}

void TOrvaneForm::showHint()
{
    std::optional<AchievementHint> hint;
    if (!m_debugMode && m_table.hasCurrent() && !m_list->noneShown())
        hint = AchievementHint::of(m_table.currentRecord());
    m_ui->lHint->setText(hint ? hint->problem() : QString());
    m_ui->bFix->setText(hint ? hint->fix() : QString());
    m_ui->lHint->setVisible(hint.has_value());
    m_ui->bFix->setVisible(hint.has_value());
    if (isVisible())
        QTimer::singleShot(0, this, [this] { m_fit->growForContent(false); });
}

void TOrvaneForm::showWorkingState()
{
    const std::vector<PendingChanges::Change> changes = m_history->pendingChanges();
    m_changes->show(changes, m_table.recordCount() > 0);

    m_status->show(profilePath(), m_table, std::ssize(changes));
    if (!changes.empty())
        statusBar()->clearMessage();

    m_ui->aUndo->setEnabled(m_history->stack().canUndo());
    m_ui->aRedo->setEnabled(m_history->stack().canRedo());
    for (QAction* action :
         {m_ui->aRevert, m_ui->aAchieveAll, m_ui->aUnachieveAll, m_ui->aCompleteAll, m_ui->aRestore, m_ui->aApply})
        action->setEnabled(m_table.recordCount() > 0);
}

void TOrvaneForm::eFilterChange(const QString& text)
{
    // The clear button shows only over text. Its icon is decoded on the first letter typed rather
    // than before the first frame.
    if (!text.isEmpty())
        m_ui->eFilter->setClearButtonEnabled(true);
    ErrorReport::runGuarded(this, [&] { m_list->setFilterText(text); });
    m_bulk->retranslate();
}

void TOrvaneForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_fitted) {
        m_fitted = true;
        // The raw grid asks for all its columns, loaded by now; the screen bounds what it gets.
        if (m_debugMode)
            resize(std::max(width(), sizeHint().width()), height());
        m_fit->fitToScreen();
    }
}

void TOrvaneForm::setUpEmptyState()
{
    m_empty = new EmptyState(*m_ui->cbLang, centralWidget());
    m_empty->setVisible(false);
    m_ui->mainLayout->addWidget(m_empty);
    connect(m_empty, &EmptyState::openRequested, this, &TOrvaneForm::aOpenFileExecute);
    connect(m_empty, &EmptyState::demoRequested, this,
            [this] { ErrorReport::runGuarded(this, [this] { m_keeper->openDemo(m_demo); }); });
    connect(m_empty, &EmptyState::foundRequested, this, &TOrvaneForm::openGuarded);
    m_empty->setDemoOffered(!m_demo.shipped().isEmpty());
}

void TOrvaneForm::setDemoProfile(DemoProfile demo)
{
    m_demo = std::move(demo);
    m_empty->setDemoOffered(!m_demo.shipped().isEmpty());
}

void TOrvaneForm::showEmptyState()
{
    // A load that fails after an earlier one leaves that one's rows, which stay in view.
    const bool empty = m_table.recordCount() == 0 && m_list->rows().rowCount() == 0;
    if (empty == m_empty->isVisibleTo(this))
        return;
    m_empty->setVisible(empty);
    m_ui->sMain->setVisible(!empty);
    if (empty)
        m_empty->setFocus(Qt::OtherFocusReason);
    else
        (m_debugMode ? static_cast<QWidget*>(m_grid) : static_cast<QWidget*>(m_ui->clbList))->setFocus();
}

void TOrvaneForm::setUpKeyboard()
{
    new FilterKeys(*this, *m_ui->eFilter, *m_ui->clbList);
    new WindowKeys(*this, {*m_ui->aExit, *m_ui->aUndo, *m_ui->aRedo});
    // The list has the focus at start, as the program's first versions had it.
    (m_debugMode ? static_cast<QWidget*>(m_grid) : static_cast<QWidget*>(m_ui->clbList))
        ->setFocus(Qt::OtherFocusReason);
}

void TOrvaneForm::miFoundShow()
{
    ErrorReport::runGuarded(this, [this] {
        FoundProfilesMenu::fill(*m_ui->miFound, profilePath(), [this](const QString& path) { openGuarded(path); });
    });
}

void TOrvaneForm::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void TOrvaneForm::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    const QString path = NativePath::fromUrl(urls.first());
    ErrorReport::runGuarded(this, [&] {
        if (!m_keeper->acceptsDrop(path))
            return;
        // Asked once the drop is over: a question inside the drop closes at once, and the program
        // the file came from waits for the drop to end.
        QMetaObject::invokeMethod(
            this, [this, path] { openGuarded(path); }, Qt::QueuedConnection);
    });
}

void TOrvaneForm::openGuarded(const QString& path)
{
    ErrorReport::runGuarded(this, [&] { m_keeper->openAnother(path); });
}

void TOrvaneForm::aRestoreExecute()
{
    ErrorReport::runGuarded(this, [this] { m_keeper->restore(); });
}

void TOrvaneForm::aApplyExecute()
{
    ErrorReport::runGuarded(this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, GetString(u"APPLY_TITLE"), QFileInfo(profilePath()).absolutePath(),
                                         ProfileOpenDialog::sourceFilters());
        if (!path.isEmpty())
            m_keeper->apply(path);
    });
}

void TOrvaneForm::aExitExecute()
{
    // Closing the last window ends the program; the close asks about pending changes.
    close();
}

void TOrvaneForm::aAboutExecute()
{
    ErrorReport::runGuarded(this, [this] {
        // Built when first asked for: most sessions never open it.
        if (!m_about)
            m_about = new TAboutBoxForm(m_title, this);
        m_about->showModal();
    });
}

void TOrvaneForm::cbLangChange(int index)
{
    bool switched = false;
    ErrorReport::runGuarded(this, [&] {
        if (!commitBeforeAction())
            return;
        switched = LoadLanguage();
        if (isVisible())
            QTimer::singleShot(0, this, [this] { m_fit->growForContent(true); });
    });
    if (switched) {
        m_languageIndex = index;
        WindowMemory::storeLanguage(LanguageChooser::chosen(*m_ui->cbLang));
    } else {
        const QSignalBlocker quiet(m_ui->cbLang);
        m_ui->cbLang->setCurrentIndex(m_languageIndex);
    }
}

void TOrvaneForm::setGameCheck(GameCheck check)
{
    m_keeper->setGameCheck(std::move(check));
}
