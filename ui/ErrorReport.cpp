#include "ui/ErrorReport.h"

#include "ZipResource/TextError.h"
#include "lang/LangStrings.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

void ErrorReport::show(QWidget* parent, const QString& text)
{
    // Without a parent there is no window title to borrow, so the application's name stands in.
    const QString title = parent ? parent->window()->windowTitle() : QApplication::applicationDisplayName();
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

QString ErrorReport::currentExceptionText()
{
    try {
        throw;
    } catch (const TextError& error) {
        return error.text();
    } catch (...) {
        // The system's own words for it ("std::bad_alloc") mean nothing to a player.
        const QString text = GetString(u"UNEXPECTED_ERROR");
        return text.startsWith(u'#') ? u"Unknown error"_s : text;
    }
}
