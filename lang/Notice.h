#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The core's one way to say something to the user: what a load, a save, a recovery or a search
// for profiles has to tell, why an edit was refused, and the questions a save asks. It is the
// language key of its text, the arguments that go into it, and its kind. The core only returns
// notices; the window shows them in message boxes, the tool prints them on standard error.
// What may be refused (an edit, the values of another file) returns std::optional<Notice>: the
// reason, or nothing when it went through.
class Notice
{
public:
    enum class Kind {
        Message,     // an expected failure or a note, with a single OK button
        ErrorReport, // an unexpected failure, shown as the program's error report
        Question,    // asked before going on, with OK and Cancel
    };

    // A text whose %1, %2, ... take `arguments`.
    static Notice message(QString key, QStringList arguments, Kind kind = Kind::Message)
    {
        return Notice(kind, Wording::Numbered, std::move(key), std::move(arguments));
    }
    // A text whose first "%s" takes the path of a file, as the user reads it (NativePath::display).
    static Notice withPath(QString key, QString displayedPath)
    {
        return Notice(Kind::Message, Wording::Path, std::move(key), {std::move(displayedPath)});
    }
    // A failure the program did not expect, in words of its own that no language changes.
    static Notice cantLoad() { return fixed(QStringLiteral("Unknown error. Cant load file!")); }
    static Notice cantSave() { return fixed(QStringLiteral("Unknown error. Cant save file!")); }
    // An edit refused with `key` and `arguments`, reported as an unexpected failure.
    static Notice errorReport(QString key, QStringList arguments)
    {
        return message(std::move(key), std::move(arguments), Kind::ErrorReport);
    }
    // Text typed into a counter field that is no 32-bit integer, refused as the platform's
    // invalid-value error.
    static Notice invalidValue(const QString& text) { return errorReport(QStringLiteral("INVALID_VALUE"), {text}); }
    // A question whose text's %1, %2, ... take `arguments`: OK goes on, anything else does not.
    static Notice question(QString key, QStringList arguments)
    {
        return message(std::move(key), std::move(arguments), Kind::Question);
    }

    Kind kind() const { return m_kind; }
    // For the program's own unexpected failures, their text itself.
    const QString& key() const { return m_key; }
    const QStringList& arguments() const { return m_arguments; }

    // The text in the current language.
    QString text() const;

    bool operator==(const Notice&) const = default;

private:
    enum class Wording { Numbered, Path, Fixed };

    // `pattern` with its %1 to %99 replaced by `arguments`, in one pass, so that an argument that
    // holds a "%2" of its own (a path can) stays as it is, and a translation may take the
    // arguments in another order.
    static QString fill(const QString& pattern, const QStringList& arguments);

    static Notice fixed(QString text) { return Notice(Kind::ErrorReport, Wording::Fixed, std::move(text), {}); }

    Notice(Kind kind, Wording wording, QString key, QStringList arguments)
        : m_kind(kind), m_wording(wording), m_key(std::move(key)), m_arguments(std::move(arguments))
    {
    }

    Kind m_kind;
    Wording m_wording;
    QString m_key;
    QStringList m_arguments;
};

// What an operation has to tell the user, in the order it is to be told.
using Notices = QList<Notice>;
