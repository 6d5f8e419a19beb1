#include "ui/TAboutBoxForm.h"

#include "BuildInfo.h"
#include "lang/LangStrings.h"
#include "ui/ProgramIcon.h"
#include "ui/VersionResource.h"
#include "ui_TAboutBoxForm.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

TAboutBoxForm::TAboutBoxForm(const QString& productName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_ui(new Ui::TAboutBoxForm)
{
    m_ui->setupUi(this);
    // Fixed size, taken from the contents in the platform's font.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_ui->iIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_ui->Label2->installEventFilter(this);
    m_ui->Label3->installEventFilter(this);
    // Enter closes the box too: Close is its one button and the default.
    connect(m_ui->bbClose, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_ui->bbClose->button(QDialogButtonBox::Close)->setDefault(true);
    FormCreate(productName);
}

TAboutBoxForm::~TAboutBoxForm() = default;

void TAboutBoxForm::FormCreate(const QString& productName)
{
    retranslate();
    m_ui->ProductName->setText(productName);

    // The main window's copy shares the image it decoded already.
    const QWidget* owner = parentWidget();
    const QIcon icon = owner && !owner->windowIcon().isNull() ? owner->windowIcon() : programIcon();
    if (!icon.isNull()) {
        setWindowIcon(icon);
        m_ui->iIcon->setPixmap(icon.pixmap(48, 48));
    }

    if (const VersionResource info = VersionResource::ofProgram(); info.found) {
        if (!info.copyright.isEmpty())
            m_ui->Copyright->setText(info.copyright);
        // The word is fixed now; a later language switch leaves this line as it is.
        if (info.hasVersion) {
            m_ui->Version->setText(QString::asprintf("%s %d.%d.%d.%d", GetString(u"Version").toUtf8().constData(),
                                                     info.version[0], info.version[1], info.version[2],
                                                     info.version[3]));
        }
    }
    m_ui->Label3->setText(QString::fromUtf8(ORVANE_MAIL_ADDRESS));
    m_ui->Label8->setText(QString::fromUtf8(ORVANE_MAKER) + u": "_s);
    // The label's text is also the address Label2Click opens, so it must remain a bare URL.
    m_ui->Label2->setText(QString::fromUtf8(ORVANE_WEB_ADDRESS));
}

void TAboutBoxForm::retranslate()
{
    setWindowTitle(GetString(u"About"));
    m_ui->lMailMe->setText(GetString(u"MailMe") + u':');
    m_ui->pTnx->setText(GetString(u"Tnx"));
}

void TAboutBoxForm::showModal()
{
    if (!m_placed) {
        // Later calls skip the sizing and centring, so the box is not moved back to the middle
        // each time.
        m_placed = true;
        // The size has to be settled before the frame is measured, or the centring would use a
        // stale one.
        adjustSize();
        if (const QWidget* owner = parentWidget()) {
            // The window frame is known once the native window exists: centre the whole box.
            winId();
            const QSize frame = frameGeometry().size();
            // Half the frame is taken off the owner's centre: a centre of (500, 400) and a 300 by
            // 200 frame put the corner at (350, 300).
            move(owner->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
        }
    }
    exec();
}

bool TAboutBoxForm::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first, as the cast to QMouseEvent holds only for a mouse event.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_ui->Label2)
            Label2Click();
        else if (watched == m_ui->Label3)
            Label3Click();
    }
    // The click is passed on and not swallowed, so the labels still handle their own events.
    return QDialog::eventFilter(watched, event);
}

void TAboutBoxForm::Label2Click()
{
    // Whether the desktop could open it is not the box's concern.
    QDesktopServices::openUrl(QUrl(m_ui->Label2->text()));
}

void TAboutBoxForm::Label3Click()
{
    QDesktopServices::openUrl(QUrl(u"mailto:"_s + QString::fromUtf8(ORVANE_MAIL_ADDRESS)));
}
