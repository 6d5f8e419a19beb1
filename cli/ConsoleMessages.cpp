#include "cli/ConsoleMessages.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

void ConsoleMessages::print(QIODevice& err, const QString& text)
{
    err.write((QCoreApplication::applicationName() + u": "_s + text + u'\n').toUtf8());
}

void ConsoleMessages::showMessage(const QString& text)
{
    print(m_err, text);
}

void ConsoleMessages::showError(const QString& text)
{
    print(m_err, text);
}

bool ConsoleMessages::askOkCancel(const QString& title, const QString& text)
{
    print(m_err, title + u": "_s + text);
    print(m_err, m_force ? u"going on without a backup (--force)."_s
                         : u"cancelled, nothing written; --force saves without a backup."_s);
    return m_force;
}
