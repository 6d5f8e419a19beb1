#pragma once

#include "ZipResource/TextError.h"

#include <QByteArray>
#include <QString>

// A failure to read from an embedded ZIP resource: a missing resource, a missing or empty member,
// or a damaged archive.
class ZipResourceError : public TextError
{
public:
    using TextError::TextError;
};

namespace ZipResource {

// The bytes of `memberName` inside the ZIP archive embedded in the program as `resourceName`.
// Throws ZipResourceError, also for a member that is missing or empty.
QByteArray embeddedMember(const QString& resourceName, const QString& memberName);

// The same from the ZIP archive `archive`; `resourceName` names the archive in the errors.
QByteArray member(const QByteArray& archive, const QString& resourceName, const QString& memberName);

} // namespace ZipResource
