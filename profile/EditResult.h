#pragma once

#include <QString>

// The outcome of taking a value typed by the user into the table: accepted, or refused because
// the text is no 32-bit integer, with the message that says so.
class [[nodiscard]] EditResult
{
public:
    EditResult() = default;

    static EditResult refused(const QString& text)
    {
        EditResult result;
        result.m_message = invalidValueMessage(text);
        return result;
    }

    bool accepted() const { return m_message.isEmpty(); }
    const QString& message() const { return m_message; }

    static QString invalidValueMessage(const QString& value)
    {
        return QStringLiteral("'%1' is not a valid integer value").arg(value);
    }

private:
    // Empty when accepted.
    QString m_message;
};
