#pragma once

#include <QString>

#include <stdexcept>

// The base of the program's exceptions that carry a message for the user: the message as
// Unicode text, and as UTF-8 through what().
class TextError : public std::runtime_error
{
public:
    explicit TextError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
