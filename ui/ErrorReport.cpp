/*
 * Turns the exception in flight into a text and shows a text in a modal box, the two halves that
 * runGuarded joins in its catch block.
 */
#include "ui/ErrorReport.h"

#include "ZipResource/TextError.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <exception>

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
        // Throws the current exception again so that the handlers below can sort it by type; with
        // none being handled this would end the program through std::terminate.
        throw;
    } catch (const TextError& error) {
        return error.text();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return u"Unknown error"_s;
    }
}
