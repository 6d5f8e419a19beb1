#include "ui/ChangesDialog.h"

#include "lang/LangStrings.h"
#include "ui/widgets/WrappingDelegate.h"
#include "ui_ChangesDialog.h"

#include <QPushButton>

ChangesDialog::ChangesDialog(const QString& title, const QString& caption, std::vector<Source> sources, QWidget* parent)
    : QDialog(parent), m_ui(new Ui::ChangesDialog), m_caption(caption), m_sources(std::move(sources))
{
    m_ui->setupUi(this);
    setWindowTitle(title);
    // A screen reader names the lists; their captions are the lines the dialog shows above them.
    m_ui->lbCopies->setAccessibleName(GetString(u"SOURCES"));
    m_ui->lbChangeList->setAccessibleName(GetString(u"Changes"));
    // The choices and the change lines wrap at the dialog's width instead of running off it.
    for (QListWidget* lines : {m_ui->lbCopies, m_ui->lbChangeList}) {
        lines->setItemDelegate(new WrappingDelegate(*lines));
        lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lines->setWordWrap(true);
        lines->setResizeMode(QListView::Adjust);
    }
    for (const Source& source : m_sources) {
        m_ui->lbCopies->addItem(source.title);
        m_ui->lbCopies->item(m_ui->lbCopies->count() - 1)->setToolTip(source.path);
    }
    // A single source needs no choosing.
    m_ui->lbCopies->setVisible(m_sources.size() > 1);
    connect(m_ui->lbCopies, &QListWidget::currentRowChanged, this, &ChangesDialog::showSource);
    m_ui->lbCopies->setCurrentRow(0);
    showSource(0);
}

ChangesDialog::~ChangesDialog() = default;

int ChangesDialog::chosen() const
{
    return m_ui->lbCopies->currentRow();
}

void ChangesDialog::showSource(int index)
{
    m_ui->lbChangeList->clear();
    bool usable = false;
    // The row is -1 when none is current, and the cast would turn that into a huge index, so the
    // sign is tested first.
    if (index >= 0 && static_cast<size_t>(index) < m_sources.size()) {
        const Source& source = m_sources[static_cast<size_t>(index)];
        if (!source.error.isEmpty()) {
            m_ui->lCaption->setText(source.error);
        } else if (source.changes.isEmpty()) {
            m_ui->lCaption->setText(GetString(u"RESTORE_NOTHING"));
        } else {
            m_ui->lCaption->setText(m_caption);
            m_ui->lbChangeList->addItems(source.changes);
            usable = true;
        }
    }
    m_ui->bbButtons->button(QDialogButtonBox::Ok)->setEnabled(usable);
}
