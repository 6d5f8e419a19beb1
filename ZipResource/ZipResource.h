#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

// A failure to read text from an embedded ZIP resource: a missing resource, a missing or
// empty member, or a damaged archive.
class ZipResourceError : public std::runtime_error
{
public:
    explicit ZipResourceError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The text of `memberName` inside the ZIP archive embedded in the program as `resourceName`,
// decoded from Windows code page 1251, each line followed by CR LF. Throws ZipResourceError.
QString GetZippedText(const QString& resourceName, const QString& memberName);

namespace ZipResource {

// The text of `memberName` inside the ZIP archive `archive`, as GetZippedText returns it;
// `resourceName` names the archive in the errors. Throws ZipResourceError.
QString readText(const QByteArray& archive, const QString& resourceName, const QString& memberName);

} // namespace ZipResource
