#include "ui/TOrvaneForm.h"

#include "discovery/ProfileLocations.h"
#include "lang/LangStrings.h"
#include "lang/LanguageFormat.h"
#include "lang/LanguagePack.h"
#include "profile/AchievementHint.h"
#include "profile/AchievementLimits.h"
#include "profile/AchievementSource.h"
#include "profile/ProfileWriter.h"
#include "profile/SourceTransfer.h"
#include "storage/NativePath.h"
#include "ui/BulkActions.h"
#include "ui/ChangesDialog.h"
#include "ui/EditHistory.h"
#include "ui/EmptyState.h"
#include "ui/ErrorReport.h"
#include "ui/ProfileStatusBar.h"
#include "ui/ProgramIcon.h"
#include "ui/TAboutBoxForm.h"
#include "ui/list/AchievementList.h"
#include "ui/list/AchievementListModel.h"
#include "ui/list/CheckListAccessible.h"
#include "ui/list/ListWidth.h"
#include "ui/widgets/CounterField.h"
#include "ui/widgets/CounterValidator.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/FieldDelegate.h"
#include "ui/widgets/WrappingDelegate.h"
#include "ui_TOrvaneForm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QDataWidgetMapper>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMetaProperty>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The file dialogs' filters, in the chosen language.
QString profileFilter()
{
    return GetString(u"PROFILE_FILTER").arg(u"*.MassEffectProfile"_s);
}

// Read-only fields take the button-face colour, editable ones the window colour.
void setFaceColour(QWidget* widget, bool face)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QApplication::palette(widget).color(face ? QPalette::Button : QPalette::Base));
    widget->setPalette(palette);
}

// A source as the change preview shows it: what it is and its date, and what taking its values
// would change, or why it cannot be used.
ChangesDialog::Source preview(const SourceTransfer& transfer, const QString& named, const QString& missing)
{
    ChangesDialog::Source source;
    const QFileInfo info(transfer.path());
    source.path = QDir::toNativeSeparators(transfer.path());
    source.title = info.exists() ? named.arg(LanguageFormat::dateTime(info.lastModified())) : missing;
    source.error = transfer.refusal() ? transfer.refusal()->text() : QString();
    source.changes = PendingChanges::describe(transfer.changes());
    return source;
}

// A Found profiles entry: the place's name and its path, shortened in the middle to half the
// screen's width, with the whole path as its tooltip.
QAction* addFoundEntry(QMenu& menu, const FoundProfile& profile)
{
    menu.setToolTipsVisible(true);
    const QString label = profile.label() + u" \u2014 "_s;
    const int room = menu.screen() ? menu.screen()->availableGeometry().width() / 2 : 640;
    const QFontMetrics metrics(menu.font());
    const QString path = QDir::toNativeSeparators(profile.path);
    QAction* action = menu.addAction(
        label + metrics.elidedText(path, Qt::ElideMiddle, std::max(room - metrics.horizontalAdvance(label), 0)));
    action->setToolTip(path);
    return action;
}

bool isWithin(const QObject* object, const QWidget* window)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->window() == window;
}

// An editable text field with a selection, where Ctrl+X is Cut.
bool hasTextToCut(const QObject* object)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(object))
        return !line->isReadOnly() && line->hasSelectedText();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(object))
        return !text->isReadOnly() && text->textCursor().hasSelection();
    if (const auto* text = qobject_cast<const QTextEdit*>(object))
        return !text->isReadOnly() && text->textCursor().hasSelection();
    return false;
}

} // namespace

TOrvaneForm::TOrvaneForm(const QString& title, bool debugMode, const QString& startPath, QWidget* parent)
    : QMainWindow(parent), m_ui(new Ui::TOrvaneForm), m_title(title), m_debugMode(debugMode), m_messages(this),
      m_document(m_table)
{
    m_ui->setupUi(this);
    setUpControls();
    fitToScreen();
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

std::array<std::pair<QWidget*, AchievementTable::Column>, 6> TOrvaneForm::bindings() const
{
    return {{
        {m_ui->dbeValue, AchievementTable::Value},
        {m_ui->lAchieved, AchievementTable::IsSet},
        {m_ui->DBEdit1, AchievementTable::cName},
        {m_ui->DBMemo1, AchievementTable::cDescription},
        {m_ui->dbeRequiredValue, AchievementTable::RequiredValue},
        {m_ui->DBMemo2, AchievementTable::cTooltip},
    }};
}

void TOrvaneForm::setUpControls()
{
    setWindowIcon(programIcon());

    // dsData: the detail controls show the table's current record.
    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setModel(&m_table);
    m_mapper->setItemDelegate(new FieldDelegate(m_mapper));
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    for (const auto& [widget, column] : bindings())
        m_mapper->addMapping(widget, column);

    // clbList: one row per achievement ID over the same table; its current row follows the
    // table's cursor and moves only when the table can.
    m_list = new AchievementList(
        m_table, *m_ui->clbList, [this](int id) { return clbListClick(id); }, this);
    // A screen reader's toggle on a row ticks it as Space does.
    CheckListAccessible::enable(m_ui->clbList);

    // A hint's icon keeps its row one line high.
    const int iconSide = m_ui->clbList->fontMetrics().height();
    m_ui->clbList->setIconSize(QSize(iconSide, iconSide));
    m_ui->dbeValue->setValidator(new CounterValidator(m_ui->dbeValue));
    m_counterField = new CounterField(
        *m_ui->dbeValue, *m_ui->lValueHint, [this] { ErrorReport::runGuarded(this, [this] { commitBeforeAction(); }); },
        [this] {
            m_mapper->revert();
            m_ui->dbeValue->setModified(false);
        },
        this);
    for (QWidget* field : {static_cast<QWidget*>(m_ui->DBEdit1), static_cast<QWidget*>(m_ui->DBMemo1),
                           static_cast<QWidget*>(m_ui->dbeRequiredValue), static_cast<QWidget*>(m_ui->DBMemo2)})
        setFaceColour(field, true);
    // Installed after the mapper's own filters, so these run first.
    m_ui->dbeValue->installEventFilter(this);
    m_ui->lAchieved->installEventFilter(this);
    // Ctrl+X exits from anywhere but a field with text selected to cut.
    qApp->installEventFilter(this);

    // gData: the raw table, shown only in debug mode.
    if (m_debugMode)
        m_ui->gData->showTable(m_table);

    // Shown once the grid has closed its editor.
    connect(
        m_ui->gData, &DataGrid::valueRefused, this,
        [this](const QString& text) { ErrorReport::show(this, Notice::invalidValue(text).text()); },
        Qt::QueuedConnection);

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
    m_ui->eFilter->installEventFilter(this);

    m_status = std::make_unique<ProfileStatusBar>(*statusBar());
    // A change line too long for the change list wraps.
    m_ui->lbChanges->setItemDelegate(new WrappingDelegate(*m_ui->lbChanges));
    // A growing window widens the list too, so that long names (Russian ones) show whole.
    m_ui->sMain->setStretchFactor(0, 1);
    m_ui->sMain->setStretchFactor(1, 2);
    m_listWidth = new ListWidth(*m_ui->sMain, *m_ui->pList, *m_ui->clbList);
    setAcceptDrops(true);
    // The list and the panel keep the form's size; the change list and the status bar come on
    // top. In debug mode the raw grid needs the room, and its own rows show every value.
    m_ui->dChanges->setVisible(!m_debugMode);
    resize(std::max({width() + (m_debugMode ? 0 : m_ui->dChanges->sizeHint().width()), minimumSizeHint().width(),
                     m_debugMode ? sizeHint().width() : 0}),
           height() + statusBar()->sizeHint().height());
    m_history->restart();
    showHint();
}

void TOrvaneForm::FormCreate(const QString& startPath)
{
    setWindowTitle(m_title);
    m_ui->gData->setVisible(m_debugMode);
    m_ui->pList->setVisible(!m_debugMode);
    m_ui->gbInfo->setVisible(!m_debugMode);

    LangStrings::instance().clear();
    const QStringList languages = LanguagePack::languages();
    if (!languages.isEmpty()) {
        {
            const QSignalBlocker quiet(m_ui->cbLang);
            m_ui->cbLang->addItems(languages);
            m_ui->cbLang->setCurrentIndex(LanguagePack::initialChoice(languages, LanguagePack::GetSystemLanguage()));
        }
        m_languageIndex = m_ui->cbLang->currentIndex();
        LoadLanguage();
    }

    // A profile named on the command line stands in for the default one.
    QString profile = startPath;
    if (profile.isEmpty()) {
        const ProfileLocations::Search search(ProfileLocations::Environment::current());
        for (const Notice& note : search.notes())
            qWarning().noquote() << note.text();
        profile = search.defaultProfile();
        m_openFolder = search.openDialogFolder();
        m_empty->setSearched(search.saveFolders());
    }
    if (!profile.isEmpty() && !NativePath::isUnrepresentable(profile))
        m_openFolder = QFileInfo(profile).absolutePath();
    if (!profile.isEmpty())
        LoadFile(profile);
    showEmptyState();
    // Once shown: only then is the splitter laid out and its room known.
    QTimer::singleShot(0, this, [this] { growForContent(true); });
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

void TOrvaneForm::LoadLanguage()
{
    LanguagePack::loadLanguage(m_ui->cbLang->currentText());
    // Qt's own texts (the buttons of message boxes, the Open dialog) follow. The translation is
    // built into the program, so that the Windows build has it too.
    QCoreApplication::removeTranslator(&m_qtTexts);
    if (m_ui->cbLang->currentText() == u"Russian"_s && m_qtTexts.load(u":/orvane/translations/qtbase_ru.qm"_s))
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
}

void TOrvaneForm::retranslate()
{
    m_ui->miFile->setTitle(GetString(u"miFile"));
    m_ui->aOpenFile->setText(GetString(u"miOpen"));
    m_ui->aSaveFile->setText(GetString(u"miSave"));
    m_ui->aExit->setText(GetString(u"miExit"));
    m_ui->aAbout->setText(GetString(u"About"));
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
    m_ui->dChanges->setWindowTitle(GetString(u"Changes"));
    m_ui->eFilter->setPlaceholderText(GetString(u"Filter"));
    m_counterField->retranslate();
    m_empty->retranslate();
    // The dock's own buttons keep the texts Qt gave them before any language was chosen.
    for (const auto& [button, key] : {std::pair{"qt_dockwidget_floatbutton", u"DOCK_FLOAT"},
                                      std::pair{"qt_dockwidget_closebutton", u"DOCK_CLOSE"}}) {
        if (auto* found = m_ui->dChanges->findChild<QAbstractButton*>(QString::fromLatin1(button))) {
            found->setToolTip(GetString(key));
            found->setAccessibleName(GetString(key));
            found->setAccessibleDescription(GetString(key));
        }
    }
    setAccessibleNames();
}

void TOrvaneForm::setAccessibleNames()
{
    // The panel's fields are named by their labels (buddies); these controls have none.
    m_ui->eFilter->setAccessibleName(GetString(u"Filter"));
    m_ui->clbList->setAccessibleName(GetString(u"Achievements"));
    m_ui->lbChanges->setAccessibleName(GetString(u"Changes"));
    m_ui->cbLang->setAccessibleName(GetString(u"Language"));
    // On Linux a screen reader names a combo box by its current item and the label tied to it.
    m_ui->lLanguage->setText(GetString(u"Language") + u':');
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
        const QModelIndex shown = m_ui->gData->currentIndex();
        if (shown.row() != m_table.currentRow())
            m_ui->gData->setCurrentIndex(m_table.index(m_table.currentRow(), std::max(shown.column(), 0)));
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
    showCurrentRecord();
    selectCurrentRow();
    // Current is read-only on a record without a value. The field's colour goes with its state,
    // so both change only when the state does: a load moves through every record.
    const bool locked = m_table.isNull(AchievementTable::Value);
    if (locked != m_ui->dbeValue->isReadOnly()) {
        m_ui->dbeValue->setReadOnly(locked);
        setFaceColour(m_ui->dbeValue, locked);
    }
}

void TOrvaneForm::rxDataReset()
{
    rxDataAfterScroll();
    aSaveFileUpdate();
}

void TOrvaneForm::showCurrentRecord()
{
    showHint();
    if (m_table.hasCurrent()) {
        m_mapper->setCurrentIndex(m_table.currentRow());
        return;
    }
    for (const auto& [widget, column] : bindings())
        widget->metaObject()->userProperty().write(widget, QVariant());
}

std::optional<Notice> TOrvaneForm::commitEdit()
{
    if (m_debugMode)
        return m_ui->gData->commitOpenEditor();
    if (!m_table.hasCurrent() || m_mapper->currentIndex() != m_table.currentRow())
        return std::nullopt;
    // Only the Current field holds an edit of its own: the achieved box is taken in as it is
    // clicked. Text shown by the mapper, not typed, is nothing to take in.
    if (m_ui->dbeValue->isReadOnly() || !m_ui->dbeValue->isModified())
        return std::nullopt;
    const QString text = m_ui->dbeValue->text();
    if (!AchievementTable::isIntegerText(text))
        return Notice::invalidValue(text);
    m_table.setData(m_table.index(m_table.currentRow(), AchievementTable::Value), text);
    m_ui->dbeValue->setModified(false);
    return std::nullopt;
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
    if (event->type() == QEvent::ShortcutOverride && isWithin(watched, this)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (QKeySequence(key->keyCombination()) == m_ui->aExit->shortcut() && !hasTextToCut(watched)) {
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == m_ui->eFilter && filterKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::FocusOut && (watched == m_ui->dbeValue || watched == m_ui->lAchieved)) {
        // A menu or another window taking the focus is not the user leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            scheduleExitCommit();
    }
    return QMainWindow::eventFilter(watched, event);
}

QFileDialog* TOrvaneForm::openDialog()
{
    if (!m_openDialog) {
        m_openDialog = new QFileDialog(this);
        m_openDialog->setObjectName(u"OD"_s);
        m_openDialog->setAcceptMode(QFileDialog::AcceptOpen);
        m_openDialog->setFileMode(QFileDialog::AnyFile);
        m_openDialog->setDefaultSuffix(u"MassEffectProfile"_s);
    }
    // Kept between opens, the dialog takes the language chosen since.
    m_openDialog->setNameFilter(profileFilter());
    return m_openDialog;
}

void TOrvaneForm::aOpenFileExecute()
{
    ErrorReport::runGuarded(this, [this] {
        QFileDialog* dialog = openDialog();
        // The folder is always set: Windows' own dialog takes a selected file's name alone and
        // would start in the working folder. Without a save folder it starts in Documents, else at
        // home, never in the program's folder.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QString folder = m_openFolder;
        if (!profilePath().isEmpty())
            folder = QFileInfo(profilePath()).absolutePath();
        else if (folder.isEmpty())
            folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        dialog->setDirectory(folder);
        dialog->selectFile(profilePath().isEmpty() ? ProfileLocations::profileFileName()
                                                   : QFileInfo(profilePath()).fileName());
        const int answer = dialog->exec();
        // The file name's completer keeps its popup open when the dialog closes under it.
        for (QCompleter* completer : dialog->findChildren<QCompleter*>())
            completer->popup()->hide();
        if (answer != QDialog::Accepted || dialog->selectedFiles().isEmpty() || !workMayBeDropped())
            return;
        LoadFile(dialog->selectedFiles().constFirst());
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
        if (!m_ui->aSaveFile->isEnabled() || !commitBeforeAction())
            return;
        // Writing back what the profile holds would only replace the backup of the last real change.
        if (m_history->pendingChanges().empty()) {
            statusBar()->showMessage(GetString(u"NOTHING_TO_SAVE"));
            return;
        }
        saveProfile();
    });
}

bool TOrvaneForm::saveProfile(const QByteArray& restoredFrom)
{
    if (!gameCheckPasses())
        return false;
    const std::vector<PendingChanges::Change> pending = m_history->pendingChanges();
    const int changes = static_cast<int>(pending.size());
    // Another program wrote the profile: the save would be refused. Reading it again keeps both
    // that program's values and the player's changes.
    if (m_document.changedOnDisk()) {
        const QString path = QDir::toNativeSeparators(profilePath());
        if (m_messages.askOkNamed(GetString(u"CHANGED_ON_DISK").arg(path),
                                  LanguageFormat::counted(u"RELOAD_KEEP", changes)))
            reloadKeeping(pending);
        return false;
    }
    ProfileDocument::GoOn goOn = ProfileDocument::GoOn::OnlyWithBackup;
    Reported<SaveResult> result = m_document.save(goOn, restoredFrom);
    m_messages.report(result.notices);
    if (result == SaveResult::NeedsBackup &&
        m_messages.askOkCancel(GetString(u"WARNING"), m_document.backupQuestion().text())) {
        goOn = ProfileDocument::GoOn::WithoutBackup;
        result = m_document.save(goOn, restoredFrom);
        m_messages.report(result.notices);
    }
    if (result == SaveResult::NeedsJournal &&
        m_messages.askOkCancel(GetString(u"WARNING"),
                               Notice::withPath(u"NO_JOURNAL"_s, QDir::toNativeSeparators(profilePath())).text())) {
        result = m_document.save(goOn, restoredFrom, ProfileDocument::Journal::Optional);
        m_messages.report(result.notices);
    }
    if (result.code != SaveResult::Saved)
        return false;
    verifySaved(changes);
    m_history->restart();
    return true;
}

void TOrvaneForm::reloadKeeping(const std::vector<PendingChanges::Change>& changes)
{
    LoadFile(profilePath());
    QStringList lost;
    m_history->bulk([&] {
        for (const PendingChanges::Change& change : changes) {
            const int row = change.id ? m_table.rowOfId(*change.id) : -1;
            const bool noCounter = row >= 0 && change.column == AchievementTable::Value && !m_table.record(row).cPos;
            const QVariant value = change.after ? QVariant(*change.after) : QVariant();
            if (row < 0 || noCounter || !m_table.setData(m_table.index(row, change.column), value))
                lost.append(PendingChanges::describe(change));
        }
    });
    if (!lost.isEmpty())
        m_messages.showMessage(GetString(u"CHANGES_LOST").arg(lost.join(u"; ")));
}

bool TOrvaneForm::workMayBeDropped()
{
    if (!commitBeforeAction())
        return false;
    const std::vector<PendingChanges::Change> pending = m_history->pendingChanges();
    if (pending.empty())
        return true;
    const QString text =
        LanguageFormat::counted(u"SAVE_CHANGES", std::ssize(pending)).arg(QDir::toNativeSeparators(profilePath()));
    switch (m_messages.askSaveDiscardCancel(text)) {
    case MessageBoxMessages::Answer::Save:
        return saveProfile();
    case MessageBoxMessages::Answer::Discard:
        m_history->stack().setIndex(0);
        m_history->restart();
        return true;
    case MessageBoxMessages::Answer::Cancel:
        break;
    }
    return false;
}

void TOrvaneForm::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    ErrorReport::runGuarded(this, [&] { mayClose = workMayBeDropped(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

bool TOrvaneForm::gameCheckPasses()
{
    const std::optional<GameProcess::Found> game = m_gameCheck.runningGame();
    return !game || m_messages.askOkCancel(GetString(u"Warning"), GetString(u"GAME_RUNNING").arg(game->description()));
}

bool TOrvaneForm::verifySaved(int changes)
{
    if (const std::optional<Notice> unsaved = m_document.readBack()) {
        const QString text = unsaved->text();
        statusBar()->showMessage(text);
        ErrorReport::show(this, text);
        return false;
    }
    m_status->showSaved(changes, profilePath(), m_document.backupPath(), m_document.keptBackup());
    return true;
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
    ErrorReport::runGuarded(this, [this] {
        if (!profilePath().isEmpty() && workMayBeDropped())
            LoadFile(profilePath());
    });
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
    if (!m_debugMode && m_table.hasCurrent())
        hint = AchievementHint::of(m_table.currentRecord());
    m_ui->lHint->setText(hint ? hint->problem() : QString());
    m_ui->bFix->setText(hint ? hint->fix() : QString());
    m_ui->lHint->setVisible(hint.has_value());
    m_ui->bFix->setVisible(hint.has_value());
    if (isVisible())
        QTimer::singleShot(0, this, [this] { growForContent(false); });
}

void TOrvaneForm::showWorkingState()
{
    const std::vector<PendingChanges::Change> changes = m_history->pendingChanges();
    m_ui->lbChanges->clear();
    m_ui->lbChanges->addItems(PendingChanges::describe(changes));
    // A screen reader is told of the count; a list's new lines alone go unannounced.
    m_ui->lbChanges->setAccessibleDescription(
        m_table.recordCount() > 0 ? LanguageFormat::counted(u"UNSAVED", std::ssize(changes)) : QString());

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

void TOrvaneForm::fitToScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // The frame is known once the window is shown; before that the size alone is bounded.
    const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    const QRect available = screen->availableGeometry();
    resize(size().boundedTo(available.marginsRemoved(frame).size()).expandedTo(minimumSize()));
    // A window's position is its frame's.
    QRect placed(QPoint(), size().grownBy(frame));
    placed.moveCenter(available.center());
    move(placed.topLeft());
}

void TOrvaneForm::growForContent(bool fitList)
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // The texts of another language or a hint that appears may ask for more room than the window
    // has, and the list's names for more than its half; the window grows for them as far as its
    // screen allows. Wrapped texts tell their height only once laid out, so this runs after the
    // layouts did; one resize for both, since a window's new size arrives later.
    const QWidget& central = *centralWidget();
    const QSize missing = (central.minimumSizeHint() - central.size()).expandedTo(QSize(0, 0));
    const QRect frame = frameGeometry();
    // A maximized window keeps the screen's size, and the list shares what it has.
    const QSize available =
        isMaximized() || isFullScreen() ? size() : screen->availableGeometry().size() - (frame.size() - size());
    QSize wanted = (size() + missing).expandedTo(minimumSizeHint()).boundedTo(available);
    if (fitList)
        wanted.rwidth() += m_listWidth->fit(available.width() - wanted.width());
    if (wanted == size())
        return;
    // Grown off the screen's right or bottom edge, it moves back onto it.
    const QRect grown(frame.topLeft(), frame.size() + (wanted - size()));
    resize(wanted);
    const QRect onScreen = screen->availableGeometry();
    move(pos() -
         QPoint(std::max(0, grown.right() - onScreen.right()), std::max(0, grown.bottom() - onScreen.bottom())));
}

void TOrvaneForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_fitted) {
        m_fitted = true;
        fitToScreen();
    }
}

void TOrvaneForm::setUpEmptyState()
{
    m_empty = new EmptyState(centralWidget());
    m_empty->setVisible(false);
    m_ui->mainLayout->addWidget(m_empty);
    connect(m_empty, &EmptyState::openRequested, this, &TOrvaneForm::aOpenFileExecute);
    connect(m_empty, &EmptyState::demoRequested, this, [this] {
        ErrorReport::runGuarded(this, [this] {
            Notices notices;
            const QString copy = m_demo.playerCopy(&notices);
            m_messages.report(notices);
            if (!copy.isEmpty())
                LoadFile(copy);
        });
    });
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
        (m_debugMode ? static_cast<QWidget*>(m_ui->gData) : static_cast<QWidget*>(m_ui->clbList))->setFocus();
}

void TOrvaneForm::setUpKeyboard()
{
    QWidget* list = m_debugMode ? static_cast<QWidget*>(m_ui->gData) : static_cast<QWidget*>(m_ui->clbList);
    auto* find = new QAction(this);
    find->setObjectName(u"aFind"_s);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] {
        if (!m_ui->eFilter->isVisible())
            return;
        m_ui->eFilter->setFocus(Qt::ShortcutFocusReason);
        m_ui->eFilter->selectAll();
    });
    addAction(find);

    // The list has the focus at start, as the program's first versions had it.
    list->setFocus(Qt::OtherFocusReason);
}

bool TOrvaneForm::filterKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Escape:
        m_ui->eFilter->clear();
        m_ui->clbList->setFocus(Qt::ShortcutFocusReason);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_ui->clbList->setFocus(Qt::ShortcutFocusReason);
        return true;
    default:
        return false;
    }
}

void TOrvaneForm::miFoundShow()
{
    ErrorReport::runGuarded(this, [this] {
        m_ui->miFound->clear();
        const QList<FoundProfile> found = ProfileLocations::Search(ProfileLocations::Environment::current()).profiles();
        const QString open = QFileInfo(profilePath()).absoluteFilePath();
        for (const FoundProfile& profile : found) {
            const QString& path = profile.path;
            QAction* action = addFoundEntry(*m_ui->miFound, profile);
            action->setCheckable(true);
            action->setChecked(!profilePath().isEmpty() && QFileInfo(path).absoluteFilePath() == open);
            connect(action, &QAction::triggered, this, [this, path] {
                ErrorReport::runGuarded(this, [&] {
                    if (workMayBeDropped())
                        LoadFile(path);
                });
            });
        }
        if (found.isEmpty())
            m_ui->miFound->addAction(GetString(u"NO_PROFILES"))->setEnabled(false);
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
        if (NativePath::isUnrepresentable(path)) {
            m_messages.showMessage(GetString(u"UNREPRESENTABLE_NAME").arg(NativePath::display(path)));
            return;
        }
        // Read on the side first: a file that is no profile leaves the open one and its edits alone.
        if (!AchievementSource::fromProfile(path).source) {
            m_messages.showMessage(GetString(u"BAD_DROP").arg(QDir::toNativeSeparators(path)));
            return;
        }
        // Asked once the drop is over: a question inside the drop closes at once, and the program
        // the file came from waits for the drop to end.
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                ErrorReport::runGuarded(this, [&] {
                    if (workMayBeDropped())
                        LoadFile(path);
                });
            },
            Qt::QueuedConnection);
    });
}

void TOrvaneForm::aRestoreExecute()
{
    ErrorReport::runGuarded(this, [this] {
        takeFromSource(
            GetString(u"RESTORE_TITLE"),
            {{m_document.backupPath(), GetString(u"RESTORE_BACKUP"), GetString(u"RESTORE_BACKUP_MISSING")},
             {m_document.originalPath(), GetString(u"RESTORE_ORIGINAL"), GetString(u"RESTORE_ORIGINAL_MISSING")}},
            true);
    });
}

void TOrvaneForm::aApplyExecute()
{
    ErrorReport::runGuarded(this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, GetString(u"APPLY_TITLE"), QFileInfo(profilePath()).absolutePath(),
                                         QStringList{profileFilter(), GetString(u"DUMP_FILTER").arg(u"*.json"_s),
                                                     GetString(u"ALL_FILES_FILTER").arg(u"*"_s)}
                                             .join(u";;"_s));
        if (path.isEmpty())
            return;
        const QString shown = QDir::toNativeSeparators(path);
        // The name's "%2" is left for the date.
        takeFromSource(GetString(u"APPLY_TITLE"),
                       {{path, GetString(u"RESTORE_FROM").arg(shown), GetString(u"RESTORE_MISSING").arg(shown)}},
                       false);
    });
}

void TOrvaneForm::takeFromSource(const QString& title, const std::vector<SourceFile>& files, bool copiesOfOpen)
{
    if (!m_table.hasCurrent() || !workMayBeDropped())
        return;
    std::vector<SourceTransfer> transfers;
    std::vector<ChangesDialog::Source> sources;
    for (const SourceFile& file : files) {
        if (copiesOfOpen) {
            transfers.emplace_back(file.path, m_table, SourceTransfer::Kind::CopyOfOpen);
            sources.push_back(preview(transfers.back(), file.named, file.missing));
            // A restore writes the copy's bytes back, also those no change line shows.
            if (transfers.back().usable() && transfers.back().changes().empty() &&
                m_document.copyDiffersWhereSavesWrite(file.path))
                sources.back().changes.append(GetString(u"RESTORE_HIDDEN"));
            continue;
        }
        for (const auto& [merge, key] : {std::pair{SourceTransfer::Merge::AddMissing, u"APPLY_ADD"},
                                         std::pair{SourceTransfer::Merge::MakeSame, u"APPLY_SAME"}}) {
            transfers.emplace_back(file.path, m_table, SourceTransfer::Kind::AnyFile, merge);
            sources.push_back(preview(transfers.back(), file.named, file.missing));
            sources.back().title = GetString(key).arg(sources.back().title);
        }
    }
    const QString caption = GetString(copiesOfOpen ? u"CONFIRM_CHANGES" : u"APPLY_CONFIRM");
    ChangesDialog dialog(title, caption.arg(QDir::toNativeSeparators(profilePath())), std::move(sources), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int chosen = dialog.chosen();
    if (chosen < 0 || static_cast<size_t>(chosen) >= transfers.size() || !transfers[size_t(chosen)].usable())
        return;
    // The player stays on the achievement they were looking at.
    const std::optional<qint32> current = m_table.currentRecord().id;
    std::optional<Notice> refused;
    m_history->bulk([&] { refused = transfers[size_t(chosen)].takeInto(m_table); });
    if (refused) {
        m_messages.showMessage(refused->text());
        return;
    }
    if (current)
        m_table.moveToId(*current);
    if (!copiesOfOpen)
        return;
    // The copy's bytes go back as they are, also the ones the table holds no value for. The copy
    // is closed before the save: Windows replaces no backup that is open.
    QByteArray bytes;
    if (QFile copy(transfers[size_t(chosen)].path()); copy.open(QIODevice::ReadOnly))
        bytes = copy.readAll();
    saveProfile(bytes);
}

void TOrvaneForm::aExitExecute()
{
    // Closing the last window ends the program; the close asks about pending changes.
    close();
}

void TOrvaneForm::aAboutExecute()
{
    ErrorReport::runGuarded(this, [this] {
        if (m_about)
            m_about->showModal();
    });
}

void TOrvaneForm::cbLangChange(int index)
{
    bool switched = false;
    ErrorReport::runGuarded(this, [&] {
        if (const std::optional<Notice> edit = m_table.commitPendingEdit()) {
            reportRefusal(*edit);
            return;
        }
        LoadLanguage();
        switched = true;
        if (isVisible())
            QTimer::singleShot(0, this, [this] { growForContent(true); });
    });
    if (switched) {
        m_languageIndex = index;
    } else {
        const QSignalBlocker quiet(m_ui->cbLang);
        m_ui->cbLang->setCurrentIndex(m_languageIndex);
    }
}
