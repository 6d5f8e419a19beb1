#pragma once

#include <QString>

#include <stdexcept>

// A value typed by the user that the table cannot store (text that is no 32-bit integer).
class InvalidValueError : public std::runtime_error
{
public:
    explicit InvalidValueError(const QString& text)
        : std::runtime_error(message(text).toStdString()), m_text(message(text))
    {
    }

    // The message to show, as Unicode text.
    const QString& text() const { return m_text; }

    static QString message(const QString& value)
    {
        return QStringLiteral("'%1' is not a valid integer value").arg(value);
    }

private:
    QString m_text;
};
