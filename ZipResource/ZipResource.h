#pragma once

#include "ZipResource/TextError.h"

#include <QByteArray>
#include <QString>

// A failure to read text from an embedded ZIP resource: a missing resource, a missing or
// empty member, or a damaged archive.
class ZipResourceError : public TextError
{
public:
    using TextError::TextError;
};

// The text of `memberName` inside the ZIP archive embedded in the program as `resourceName`,
// decoded from Windows code page 1251, each line followed by CR LF. Throws ZipResourceError.
QString GetZippedText(const QString& resourceName, const QString& memberName);

namespace ZipResource {

// The text of `memberName` inside the ZIP archive `archive`, as GetZippedText returns it;
// `resourceName` names the archive in the errors. Throws ZipResourceError.
QString readText(const QByteArray& archive, const QString& resourceName, const QString& memberName);

} // namespace ZipResource
