#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// The outcome of an edit of the table, or of reading the values an edit is to take: accepted, or
// refused with the language key of the reason and the arguments for its %1, %2, ... The core only
// returns it; the window and the tool put it into words and report it.
class [[nodiscard]] EditResult
{
public:
    EditResult() = default;

    static EditResult refused(QString key, QStringList arguments)
    {
        EditResult result;
        result.m_key = std::move(key);
        result.m_arguments = std::move(arguments);
        return result;
    }

    // Text typed into a counter field that is no 32-bit integer.
    static EditResult invalidValue(const QString& text) { return refused(QStringLiteral("INVALID_VALUE"), {text}); }

    bool accepted() const { return m_key.isEmpty(); }
    // Empty when accepted.
    const QString& key() const { return m_key; }
    const QStringList& arguments() const { return m_arguments; }

    // The reason in the current language; empty when accepted.
    QString errorString() const;

    bool operator==(const EditResult&) const = default;

private:
    QString m_key;
    QStringList m_arguments;
};
