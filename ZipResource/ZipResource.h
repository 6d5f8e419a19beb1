#pragma once

#include "ZipResource/ZipResult.h"

#include <QByteArray>
#include <QString>

namespace ZipResource {

// The ZIP archive embedded in the program as `resourceName`, letter case ignored, without a copy
// of its bytes; a missing resource fails with its message.
ZipResult<QByteArray> embedded(const QString& resourceName);

// The bytes of `memberName` inside the ZIP archive embedded in the program as `resourceName`; a
// missing resource, a member that is missing or empty, or a damaged archive fails with its message.
ZipResult<QByteArray> embeddedMember(const QString& resourceName, const QString& memberName);

// The same from the ZIP archive `archive`; `resourceName` names the archive in the messages.
ZipResult<QByteArray> member(const QByteArray& archive, const QString& resourceName, const QString& memberName);

} // namespace ZipResource
