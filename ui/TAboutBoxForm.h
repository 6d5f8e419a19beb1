#pragma once

#include <QDialog>
#include <QScopedPointer>

namespace Ui {
class TAboutBoxForm;
}

// The About box: the program's title and version, the copyright line, the links to the maker's
// web site and mail address, and a line of thanks. Created once, hidden, and shown modally.
class TAboutBoxForm : public QDialog
{
    Q_OBJECT

public:
    // `productName` is the application title, "(Debug mode)" included.
    explicit TAboutBoxForm(const QString& productName, QWidget* parent = nullptr);
    ~TAboutBoxForm() override;

    // The captions that follow the language: the title, the mail label and the thanks.
    void retranslate();

    // Centred on the owner the first time, afterwards where it was left.
    void showModal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QString& productName);
    void Label2Click();
    void Label3Click();

    const QScopedPointer<Ui::TAboutBoxForm> m_ui;
    bool m_placed = false;
};
