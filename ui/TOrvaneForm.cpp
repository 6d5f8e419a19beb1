#include "ui/TOrvaneForm.h"

#include "lang/LangStrings.h"
#include "lang/LanguagePack.h"
#include "profile/ProfileLocations.h"
#include "ui/AchievementListModel.h"
#include "ui/AchievementSelection.h"
#include "ui/CounterValidator.h"
#include "ui/DataGrid.h"
#include "ui/ErrorReport.h"
#include "ui/FieldDelegate.h"
#include "ui/ProgramIcon.h"
#include "ui/TAboutBoxForm.h"
#include "ui_TOrvaneForm.h"

#include <QApplication>
#include <QDataWidgetMapper>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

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
    m_ui->clbList->setModel(m_listModel);
    m_selection = new AchievementSelection(m_listModel, this);
    m_selection->setMover([this](int row) { return clbListClick(row); });
    m_ui->clbList->setSelectionModel(m_selection);
    m_ui->clbList->setSelectionMode(QAbstractItemView::SingleSelection);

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
        for (const auto column : {AchievementTable::Name, AchievementTable::cName, AchievementTable::cDescription,
                                  AchievementTable::cTooltip})
            header->setSectionResizeMode(column, QHeaderView::Stretch);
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

    rxDataAfterScroll();
    aSaveFileUpdate();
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
}

void TOrvaneForm::setAboutBox(TAboutBoxForm* about)
{
    m_about = about;
}

void TOrvaneForm::LoadFile(const QString& path)
{
    m_document.load(path, [this] { postLoadRefresh(); });
    aSaveFileUpdate();
}

void TOrvaneForm::postLoadRefresh()
{
    if (m_debugMode) {
        m_table.first();
        return;
    }
    LoadList();
    // The detail panel starts on the row the list shows selected.
    if (m_listModel->isEnabledRow(listRow()))
        m_table.locateId(listRow());
}

void TOrvaneForm::LoadLanguage()
{
    LanguagePack::loadLanguage(m_ui->cbLang->currentText());
    retranslate();
    if (m_about)
        m_about->retranslate();
    if (m_table.isActive()) {
        if (!m_debugMode)
            LoadList();
        m_table.refresh();
    }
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
}

void TOrvaneForm::LoadList()
{
    m_listModel->update();
    // Selects the first row without moving the table; the caller moves it if it must.
    if (listRow() < 0 && m_listModel->rowCount() > 0)
        m_selection->follow(0);
}

bool TOrvaneForm::Synchronize()
{
    return moveToAchievement(listRow());
}

int TOrvaneForm::listRow() const
{
    return m_selection->currentIndex().row();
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
            m_selection->setCurrentIndex(m_listModel->index(row), QItemSelectionModel::ClearAndSelect);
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
        m_selection->follow(id);
}

void TOrvaneForm::rxDataAfterScroll()
{
    // While suspended the views are out of step; the reset at the end brings them back.
    if (!m_table.notificationsSuspended()) {
        showCurrentRecord();
        selectCurrentRow();
    }
    const bool locked = m_table.isNull(AchievementTable::Value);
    m_ui->dbeValue->setReadOnly(locked);
    setFaceColour(m_ui->dbeValue, locked);
}

void TOrvaneForm::rxDataReset()
{
    rxDataAfterScroll();
    aSaveFileUpdate();
}

void TOrvaneForm::showCurrentRecord()
{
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
        if (profilePath().isEmpty()) {
            dialog->setDirectory(m_openFolder);
            dialog->selectFile(ProfileLocations::profileFileName());
        } else {
            dialog->selectFile(profilePath());
        }
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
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
        if (m_ui->aSaveFile->isEnabled())
            m_document.save();
    });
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
