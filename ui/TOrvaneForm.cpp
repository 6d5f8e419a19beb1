#include "ui/TOrvaneForm.h"

#include "lang/LangStrings.h"
#include "lang/LanguagePack.h"
#include "profile/AchievementLimits.h"
#include "profile/AchievementSource.h"
#include "profile/FoundProfile.h"
#include "profile/GameProcess.h"
#include "profile/ProfileCopies.h"
#include "profile/ProfileLocations.h"
#include "profile/ProfileWriter.h"
#include "ui/AchievementFilter.h"
#include "ui/AchievementListModel.h"
#include "ui/AchievementSelection.h"
#include "ui/ChangesDialog.h"
#include "ui/CounterValidator.h"
#include "ui/DataGrid.h"
#include "ui/EditHistory.h"
#include "ui/ErrorReport.h"
#include "ui/FieldDelegate.h"
#include "ui/HintTexts.h"
#include "ui/ProgramIcon.h"
#include "ui/TAboutBoxForm.h"
#include "ui_TOrvaneForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDataWidgetMapper>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QListView>
#include <QMetaProperty>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ProfileFilter = u"MassEffect Profile (*.MassEffectProfile)"_s;

// Read-only fields take the button-face colour, editable ones the window colour.
void setFaceColour(QWidget* widget, bool face)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QApplication::palette(widget).color(face ? QPalette::Button : QPalette::Base));
    widget->setPalette(palette);
}

// The width the widest of a list's rows asks for, tick and icon included. Laying out every row
// cost more than the rest of the form's set-up, so the rows are ranked by the sum of their letters'
// advances, each letter measured once, and only the few widest are laid out as the list lays them
// out (with kerning).
int widestRow(const QListView& view)
{
    const QAbstractItemModel* const model = view.model();
    const QFontMetrics metrics = view.fontMetrics();
    QHash<QChar, int> advances;
    std::vector<std::pair<int, int>> ranked; // (estimated width, row)
    for (int row = 0; row < model->rowCount(); ++row) {
        int width = 0;
        for (const QChar letter : model->index(row, 0).data().toString()) {
            auto advance = advances.find(letter);
            if (advance == advances.end())
                advance = advances.insert(letter, metrics.horizontalAdvance(letter));
            width += *advance;
        }
        ranked.emplace_back(width, row);
    }
    const auto laidOut = std::min<std::ptrdiff_t>(3, std::ssize(ranked));
    std::partial_sort(ranked.begin(), ranked.begin() + laidOut, ranked.end(), std::greater<>());
    int widest = 0;
    for (std::ptrdiff_t i = 0; i < laidOut; ++i)
        widest = std::max(widest, view.sizeHintForIndex(model->index(ranked[size_t(i)].second, 0)).width());
    return widest;
}

QStringList changeLines(const std::vector<PendingChanges::Change>& changes)
{
    QStringList lines;
    for (const PendingChanges::Change& change : changes)
        lines.append(PendingChanges::describe(change));
    return lines;
}

// A source as the change preview shows it: its file and date, and what taking its values into
// the table holding `now` would change, tried on a copy of the table; or why it cannot be used.
ChangesDialog::Source preview(const QString& path, const SourceRead& taken, const PendingChanges::Snapshot& now)
{
    ChangesDialog::Source source;
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    source.title =
        info.exists()
            ? GetString(u"RESTORE_FROM").arg(shown, QLocale().toString(info.lastModified(), QLocale::ShortFormat))
            : GetString(u"RESTORE_MISSING").arg(shown);
    if (!taken.source) {
        source.error = taken.error;
        return source;
    }
    AchievementTable trial;
    trial.open();
    for (const AchievementRecord& record : now)
        trial.appendValues(record);
    source.error = taken.source->applyTo(trial);
    if (source.error.isEmpty())
        source.changes = changeLines(PendingChanges::list(now, trial));
    return source;
}

bool isWithin(const QObject* object, const QWidget* window)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->window() == window;
}

} // namespace

TOrvaneForm::TOrvaneForm(const QString& title, bool debugMode, const QString& startPath, QWidget* parent)
    : QMainWindow(parent), m_ui(new Ui::TOrvaneForm), m_title(title), m_debugMode(debugMode), m_messages(this),
      m_document(m_table, m_messages)
{
    m_ui->setupUi(this);
    setUpControls();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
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
    m_listModel = new AchievementListModel(m_table, this);
    // The filter sits between the rows and the view: the view's rows are the matching ones.
    m_filter = new AchievementFilter(m_table, this);
    m_filter->setSourceModel(m_listModel);
    m_ui->clbList->setModel(m_filter);
    m_selection = new AchievementSelection(m_filter, this);
    // Rows the filter takes away are no move of the user's; the filter handler places the row itself.
    m_filter->setDynamicSortFilter(false);
    m_selection->setMover(
        [this](int row) { return !m_filtering && clbListClick(m_filter->mapToSource(m_filter->index(row, 0)).row()); });
    m_ui->clbList->setSelectionModel(m_selection);
    m_ui->clbList->setSelectionMode(QAbstractItemView::SingleSelection);

    // A hint's icon keeps its row one line high.
    const int iconSide = m_ui->clbList->fontMetrics().height();
    m_ui->clbList->setIconSize(QSize(iconSide, iconSide));
    m_ui->dbeValue->setValidator(new CounterValidator(m_ui->dbeValue));
    for (QWidget* field : {static_cast<QWidget*>(m_ui->DBEdit1), static_cast<QWidget*>(m_ui->DBMemo1),
                           static_cast<QWidget*>(m_ui->dbeRequiredValue), static_cast<QWidget*>(m_ui->DBMemo2)})
        setFaceColour(field, true);
    // Installed after the mapper's own filters, so these run first.
    m_ui->dbeValue->installEventFilter(this);
    m_ui->lAchieved->installEventFilter(this);
    // Ctrl+X exits also from a text field, which would otherwise take it as Cut.
    qApp->installEventFilter(this);

    // gData: the raw table, one line per record, the columns fitted to the grid's width. Shown
    // only in debug mode and bound only there: bound, it measures every cell on each load.
    if (m_debugMode) {
        m_ui->gData->setModel(&m_table);
        m_ui->gData->setWordWrap(false);
        m_ui->gData->verticalHeader()->hide();
        QHeaderView* header = m_ui->gData->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Every title shows in full: no column is narrower than the widest title, and the grid,
        // and with it the window, is wide enough for all of them side by side.
        int widest = 0;
        for (int column = 0; column < AchievementTable::ColumnCount; ++column)
            widest = std::max(widest, header->fontMetrics().horizontalAdvance(AchievementTable::displayTitle(
                                          static_cast<AchievementTable::Column>(column))));
        for (const auto column : {AchievementTable::Name, AchievementTable::cName, AchievementTable::cDescription,
                                  AchievementTable::cTooltip})
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        const int section = widest + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) +
                            header->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
        header->setMinimumSectionSize(section);
        m_ui->gData->setMinimumWidth(section * AchievementTable::ColumnCount + 2 * m_ui->gData->frameWidth() +
                                     m_ui->gData->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        QHeaderView* rows = m_ui->gData->verticalHeader();
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setDefaultSectionSize(m_ui->gData->fontMetrics().height() + 4);
        // The grid's current row is the table's cursor.
        connect(m_ui->gData->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid() && current.row() != m_table.currentRow())
                        m_table.gotoRow(current.row());
                });
    }

    // Shown once the grid has closed its editor.
    connect(
        m_ui->gData, &DataGrid::valueRefused, this,
        [this](const QString& text) { ErrorReport::show(this, EditResult::invalidValueMessage(text)); },
        Qt::QueuedConnection);

    m_table.setEditCommitter([this] { return commitEdit(); });
    connect(&m_table, &AchievementTable::afterScroll, this, &TOrvaneForm::rxDataAfterScroll);
    connect(&m_table, &AchievementTable::modelReset, this, &TOrvaneForm::rxDataReset);
    // Save follows the table also between openings of the File menu, so that its shortcut works.
    connect(&m_table, &AchievementTable::rowsInserted, this, &TOrvaneForm::aSaveFileUpdate);

    connect(m_ui->miFile, &QMenu::aboutToShow, this, &TOrvaneForm::aSaveFileUpdate);
    connect(m_ui->aOpenFile, &QAction::triggered, this, &TOrvaneForm::aOpenFileExecute);
    connect(m_ui->aSaveFile, &QAction::triggered, this, &TOrvaneForm::aSaveFileExecute);
    connect(m_ui->aExit, &QAction::triggered, this, &TOrvaneForm::aExitExecute);
    connect(m_ui->aAbout, &QAction::triggered, this, &TOrvaneForm::aAboutExecute);
    connect(m_ui->cbLang, &QComboBox::currentIndexChanged, this, &TOrvaneForm::cbLangChange);
    connect(m_listModel, &AchievementListModel::toggleRequested, this, &TOrvaneForm::clbListClickCheck);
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
    connect(m_ui->aAchieveAll, &QAction::triggered, this, [this] { aAchieveAllExecute(true); });
    connect(m_ui->aUnachieveAll, &QAction::triggered, this, [this] { aAchieveAllExecute(false); });
    connect(m_ui->miFound, &QMenu::aboutToShow, this, &TOrvaneForm::miFoundShow);
    connect(m_ui->aRestore, &QAction::triggered, this, &TOrvaneForm::aRestoreExecute);
    connect(m_ui->aApply, &QAction::triggered, this, &TOrvaneForm::aApplyExecute);
    connect(m_ui->eFilter, &QLineEdit::textChanged, this, &TOrvaneForm::eFilterChange);
    connect(m_ui->bFix, &QPushButton::clicked, this, &TOrvaneForm::bFixClick);
    m_ui->eFilter->installEventFilter(this);

    m_statusPath = new QLabel(this);
    m_statusAchieved = new QLabel(this);
    m_statusUnsaved = new QLabel(this);
    m_statusPath->setObjectName(u"lStatusPath"_s);
    m_statusAchieved->setObjectName(u"lStatusAchieved"_s);
    m_statusUnsaved->setObjectName(u"lStatusUnsaved"_s);
    for (QLabel* label : {m_statusPath, m_statusAchieved, m_statusUnsaved})
        statusBar()->addPermanentWidget(label);
    // A growing window widens the list too, so that long names (Russian ones) show whole.
    m_ui->sMain->setStretchFactor(0, 1);
    m_ui->sMain->setStretchFactor(1, 2);
    setAcceptDrops(true);
    // The list and the panel keep the form's size; the change list and the status bar come on
    // top. In debug mode the raw grid needs the room, and its own rows show every value.
    m_ui->dChanges->setVisible(!m_debugMode);
    resize(std::max(width() + (m_debugMode ? 0 : m_ui->dChanges->sizeHint().width()), minimumSizeHint().width()),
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
        for (const QString& note : search.notes())
            qWarning().noquote() << note;
        profile = search.defaultProfile();
        m_openFolder = search.openDialogFolder();
    }
    if (!profile.isEmpty())
        m_openFolder = QFileInfo(profile).absolutePath();
    if (!profile.isEmpty())
        LoadFile(profile);
    // Once shown: only then is the splitter laid out and its room known.
    QTimer::singleShot(0, this, [this] { fitListToNames(); });
}

void TOrvaneForm::fitListToNames()
{
    // The list starts wide enough for its longest name, up to half the room, never below the
    // form's width for it. Laid out by now, the panel tells what it takes around the rows; a little
    // slack keeps the longest name from being elided.
    const int around = m_ui->pList->width() - m_ui->clbList->viewport()->width();
    const int wanted = widestRow(*m_ui->clbList) + around + m_ui->clbList->fontMetrics().averageCharWidth();
    const int room = m_ui->sMain->width();
    const int list = std::clamp(wanted, m_ui->pList->minimumWidth(), std::max(m_ui->pList->minimumWidth(), room / 2));
    m_ui->sMain->setSizes({list, room - list});
}

void TOrvaneForm::setAboutBox(TAboutBoxForm* about)
{
    m_about = about;
}

void TOrvaneForm::LoadFile(const QString& path)
{
    m_document.load(path, [this] { postLoadRefresh(); });
    statusBar()->clearMessage();
    m_history->restart();
    aSaveFileUpdate();
}

void TOrvaneForm::postLoadRefresh()
{
    if (m_debugMode) {
        m_table.first();
        return;
    }
    LoadList();
    if (!m_filter->text().isEmpty())
        refilter();
    // The detail panel starts on the row the list shows selected.
    if (m_listModel->isEnabledRow(listRow()))
        m_table.locateId(listRow());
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
    refilter();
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
    m_ui->aAchieveAll->setText(GetString(u"miAchieveAll"));
    m_ui->aUnachieveAll->setText(GetString(u"miUnachieveAll"));
    m_ui->miFound->setTitle(GetString(u"miFound"));
    m_ui->aRestore->setText(GetString(u"miRestore"));
    m_ui->aApply->setText(GetString(u"miApply"));
    m_ui->dChanges->setWindowTitle(GetString(u"Changes"));
    m_ui->eFilter->setPlaceholderText(GetString(u"Filter"));
}

void TOrvaneForm::LoadList()
{
    m_listModel->update();
    // Selects the first row without moving the table; the caller moves it if it must.
    if (listRow() < 0 && m_listModel->rowCount() > 0)
        followListRow(0);
}

bool TOrvaneForm::Synchronize()
{
    return moveToAchievement(listRow());
}

int TOrvaneForm::listRow() const
{
    return m_filter->mapToSource(m_selection->currentIndex()).row();
}

QModelIndex TOrvaneForm::listIndex(int id) const
{
    return m_filter->mapFromSource(m_listModel->index(id));
}

void TOrvaneForm::followListRow(int id)
{
    const QModelIndex shown = listIndex(id);
    if (shown.isValid())
        m_selection->follow(shown.row());
    else
        m_selection->clearCurrentIndex();
}

bool TOrvaneForm::moveToAchievement(int id)
{
    if (!m_listModel->isEnabledRow(id))
        return false;
    if (const EditResult edit = m_table.commitPendingEdit(); !edit.accepted()) {
        reportRefusal(edit);
        return false;
    }
    if (m_table.locateId(id))
        return true;
    // Rows of an earlier load over an empty table: there is no current record to keep.
    return m_table.recordCount() == 0;
}

bool TOrvaneForm::clbListClick(int row)
{
    bool moved = false;
    ErrorReport::runGuarded(this, [&] { moved = moveToAchievement(row); });
    return moved;
}

void TOrvaneForm::clbListClickCheck(int row)
{
    ErrorReport::runGuarded(this, [&] {
        // The tick goes to the row the user toggled: the list and the table move there first.
        if (listRow() != row) {
            m_selection->setCurrentIndex(listIndex(row), QItemSelectionModel::ClearAndSelect);
            if (listRow() != row)
                return;
        } else if (!Synchronize()) {
            return;
        }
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
    if (m_listModel->isEnabledRow(id))
        followListRow(id);
}

void TOrvaneForm::rxDataAfterScroll()
{
    // While suspended the views are out of step; the reset at the end brings them back.
    if (!m_table.notificationsSuspended()) {
        showCurrentRecord();
        selectCurrentRow();
    }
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

EditResult TOrvaneForm::commitEdit()
{
    if (m_debugMode)
        return m_ui->gData->commitOpenEditor();
    if (!m_table.hasCurrent() || m_mapper->currentIndex() != m_table.currentRow())
        return {};
    const QString text = m_ui->dbeValue->text();
    if (!m_ui->dbeValue->isReadOnly() && !AchievementTable::isIntegerText(text))
        return EditResult::refused(text);
    // Each stored value refreshes only its own control, so the others keep what is pending.
    m_mapper->submit();
    return {};
}

void TOrvaneForm::reportRefusal(const EditResult& edit)
{
    // Leaving the field afterwards does not report the same refusal a second time.
    m_editRefused = true;
    ErrorReport::show(this, edit.message());
}

void TOrvaneForm::scheduleExitCommit()
{
    m_editRefused = false;
    QTimer::singleShot(0, this, [this] {
        if (m_editRefused)
            return;
        ErrorReport::runGuarded(this, [this] {
            if (const EditResult edit = m_table.commitPendingEdit(); !edit.accepted())
                reportRefusal(edit);
        });
    });
}

bool TOrvaneForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && isWithin(watched, this)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (QKeySequence(key->keyCombination()) == m_ui->aExit->shortcut()) {
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == m_ui->eFilter &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_ui->eFilter->clear();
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

QFileDialog* TOrvaneForm::openDialog()
{
    if (!m_openDialog) {
        m_openDialog = new QFileDialog(this);
        m_openDialog->setObjectName(u"OD"_s);
        m_openDialog->setAcceptMode(QFileDialog::AcceptOpen);
        m_openDialog->setFileMode(QFileDialog::AnyFile);
        m_openDialog->setNameFilter(ProfileFilter);
        m_openDialog->setDefaultSuffix(u"MassEffectProfile"_s);
    }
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
        if (answer != QDialog::Accepted || dialog->selectedFiles().isEmpty())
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
        if (!m_ui->aSaveFile->isEnabled() || !gameCheckPasses())
            return;
        if (m_document.save() != SaveResult::Saved)
            return;
        verifySaved(static_cast<int>(m_history->pendingChanges().size()));
        m_history->restart();
    });
}

bool TOrvaneForm::gameCheckPasses()
{
    const QList<GameProcess::Found> game = m_gameFinder ? m_gameFinder() : QList<GameProcess::Found>();
    if (game.isEmpty())
        return true;
    const QString process = u"%1: %2"_s.arg(game.first().pid).arg(game.first().command);
    return m_messages.askOkCancel(GetString(u"Warning"), GetString(u"GAME_RUNNING").arg(process));
}

bool TOrvaneForm::verifySaved(int changes)
{
    QFile file(profilePath());
    QStringList missing;
    if (!file.open(QIODevice::ReadOnly))
        missing.append(file.errorString());
    else
        missing = ProfileWriter::unwritten(m_table, file.readAll());
    if (!missing.isEmpty()) {
        const QString text =
            GetString(u"READBACK_FAILED").arg(QDir::toNativeSeparators(profilePath()), missing.join(u"; "));
        statusBar()->showMessage(text);
        ErrorReport::show(this, text);
        return false;
    }
    statusBar()->showMessage(
        GetString(u"SAVED").arg(changes).arg(QDir::toNativeSeparators(ProfileWriter::backupPath(profilePath()))));
    return true;
}

bool TOrvaneForm::commitBeforeAction()
{
    if (const EditResult edit = m_table.commitPendingEdit(); !edit.accepted()) {
        reportRefusal(edit);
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
        if (!profilePath().isEmpty())
            LoadFile(profilePath());
    });
}

void TOrvaneForm::aAchieveAllExecute(bool achieved)
{
    ErrorReport::runGuarded(this, [&] {
        if (!commitBeforeAction())
            return;
        m_history->bulk([&] {
            for (int row = 0; row < m_table.recordCount(); ++row) {
                const std::optional<qint32> id = m_table.record(row).id;
                if (id && *id >= 0 && *id <= AchievementLimits::LastId && *id != AchievementLimits::UnusedId)
                    m_table.setData(m_table.index(row, AchievementTable::IsSet), achieved ? 1 : 0);
            }
        });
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
    m_ui->lHint->setText(hint ? HintTexts::problem(*hint) : QString());
    m_ui->bFix->setText(hint ? HintTexts::fix(*hint) : QString());
    m_ui->lHint->setVisible(hint.has_value());
    m_ui->bFix->setVisible(hint.has_value());
}

void TOrvaneForm::showWorkingState()
{
    const std::vector<PendingChanges::Change> changes = m_history->pendingChanges();
    m_ui->lbChanges->clear();
    m_ui->lbChanges->addItems(changeLines(changes));

    int achieved = 0;
    for (int row = 0; row < m_table.recordCount(); ++row) {
        const AchievementRecord& record = m_table.record(row);
        if (record.id && *record.id >= 0 && *record.id <= AchievementLimits::LastId &&
            *record.id != AchievementLimits::UnusedId && record.isSet.value_or(0) != 0)
            ++achieved;
    }
    const bool open = m_table.recordCount() > 0;
    m_statusPath->setText(
        profilePath().isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(profilePath()).absoluteFilePath()));
    m_statusAchieved->setText(open ? GetString(u"ACHIEVED_COUNT").arg(achieved).arg(AchievementLimits::Count - 1)
                                   : QString());
    m_statusUnsaved->setText(open ? GetString(u"UNSAVED_COUNT").arg(changes.size()) : QString());
    if (!changes.empty())
        statusBar()->clearMessage();

    m_ui->aUndo->setEnabled(m_history->stack().canUndo());
    m_ui->aRedo->setEnabled(m_history->stack().canRedo());
    for (QAction* action : {m_ui->aRevert, m_ui->aAchieveAll, m_ui->aUnachieveAll, m_ui->aRestore, m_ui->aApply})
        action->setEnabled(open);
}

void TOrvaneForm::eFilterChange(const QString& text)
{
    // The clear button shows only over text. Its icon is decoded on the first letter typed rather
    // than before the first frame.
    if (!text.isEmpty())
        m_ui->eFilter->setClearButtonEnabled(true);
    ErrorReport::runGuarded(this, [&] {
        {
            const QScopedValueRollback filtering(m_filtering, true);
            m_filter->setText(text);
        }
        placeFilteredRow();
    });
}

void TOrvaneForm::refilter()
{
    {
        const QScopedValueRollback filtering(m_filtering, true);
        m_filter->invalidate();
    }
    placeFilteredRow();
}

void TOrvaneForm::placeFilteredRow()
{
    const int id = m_table.hasCurrent() ? m_table.currentRecord().id.value_or(-1) : -1;
    if (listIndex(id).isValid()) {
        followListRow(id);
        return;
    }
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        const int shown = m_filter->mapToSource(m_filter->index(row, 0)).row();
        if (m_listModel->isEnabledRow(shown)) {
            if (moveToAchievement(shown))
                followListRow(shown);
            return;
        }
    }
    m_selection->clearCurrentIndex();
}

void TOrvaneForm::miFoundShow()
{
    ErrorReport::runGuarded(this, [this] {
        m_ui->miFound->clear();
        const QStringList found = ProfileLocations::Search(ProfileLocations::Environment::current()).profiles();
        const QString open = QFileInfo(profilePath()).absoluteFilePath();
        for (const QString& path : found) {
            QAction* action = m_ui->miFound->addAction(
                u"%1 \u2014 %2"_s.arg(FoundProfile::at(path).label(), QDir::toNativeSeparators(path)));
            action->setCheckable(true);
            action->setChecked(!profilePath().isEmpty() && QFileInfo(path).absoluteFilePath() == open);
            connect(action, &QAction::triggered, this,
                    [this, path] { ErrorReport::runGuarded(this, [&] { LoadFile(path); }); });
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
    const QString path = urls.first().toLocalFile();
    ErrorReport::runGuarded(this, [&] {
        // Read on the side first: a file that is no profile leaves the open one and its edits alone.
        if (!AchievementSource::fromProfile(path).source) {
            m_messages.showMessage(GetString(u"BAD_DROP").arg(QDir::toNativeSeparators(path)));
            return;
        }
        LoadFile(path);
    });
}

void TOrvaneForm::aRestoreExecute()
{
    ErrorReport::runGuarded(this, [this] {
        takeFromSource(GetString(u"RESTORE_TITLE"),
                       {ProfileWriter::backupPath(profilePath()), ProfileCopies::originalPath(profilePath())}, true);
    });
}

void TOrvaneForm::aApplyExecute()
{
    ErrorReport::runGuarded(this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, GetString(u"APPLY_TITLE"), QFileInfo(profilePath()).absolutePath(),
                                         ProfileFilter + u";;JSON (*.json);;* (*)"_s);
        if (!path.isEmpty())
            takeFromSource(GetString(u"APPLY_TITLE"), {path}, false);
    });
}

void TOrvaneForm::takeFromSource(const QString& title, const QStringList& paths, bool copiesOfOpen)
{
    if (!m_table.hasCurrent() || !commitBeforeAction())
        return;
    std::vector<ChangesDialog::Source> sources;
    std::vector<std::optional<AchievementSource>> read;
    const PendingChanges::Snapshot now = PendingChanges::snapshot(m_table);
    for (const QString& path : paths) {
        SourceRead taken =
            copiesOfOpen ? AchievementSource::fromCopy(path, m_table) : AchievementSource::fromFile(path);
        sources.push_back(preview(path, taken, now));
        read.push_back(sources.back().error.isEmpty() ? taken.source : std::nullopt);
    }
    ChangesDialog dialog(title, GetString(u"CONFIRM_CHANGES").arg(QDir::toNativeSeparators(profilePath())),
                         std::move(sources), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int chosen = dialog.chosen();
    if (chosen < 0 || static_cast<size_t>(chosen) >= read.size() || !read[static_cast<size_t>(chosen)])
        return;
    QString error;
    m_history->bulk([&] { error = read[static_cast<size_t>(chosen)]->applyTo(m_table); });
    if (!error.isEmpty()) {
        m_messages.showMessage(error);
        return;
    }
    aSaveFileExecute();
}

void TOrvaneForm::aExitExecute()
{
    QCoreApplication::exit(0);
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
        if (const EditResult edit = m_table.commitPendingEdit(); !edit.accepted()) {
            reportRefusal(edit);
            return;
        }
        LoadLanguage();
        switched = true;
    });
    if (switched) {
        m_languageIndex = index;
    } else {
        const QSignalBlocker quiet(m_ui->cbLang);
        m_ui->cbLang->setCurrentIndex(m_languageIndex);
    }
}
