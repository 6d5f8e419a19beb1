#pragma once

#include <QByteArray>
#include <QString>

// The text of `memberName` inside the ZIP archive embedded in the program as `resourceName`,
// decoded from Windows code page 1251, each line followed by CR LF. Throws ZipResourceError.
QString GetZippedText(const QString& resourceName, const QString& memberName);

namespace ZippedText {

// The text of `memberName` inside the ZIP archive `archive`, as GetZippedText returns it;
// `resourceName` names the archive in the errors. Throws ZipResourceError.
QString fromArchive(const QByteArray& archive, const QString& resourceName, const QString& memberName);

} // namespace ZippedText
