#pragma once

#include "ZipResource/ZipResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text of `memberName` inside the ZIP archive embedded in the program as `resourceName`,
// decoded as ZippedText::decode does, or the message of why it cannot be had.
ZipResult<QString> GetZippedText(const QString& resourceName, const QString& memberName);

namespace ZippedText {

// The text of `memberName` inside the ZIP archive `archive`, as GetZippedText returns it;
// `resourceName` names the archive in the messages.
ZipResult<QString> fromArchive(const QByteArray& archive, const QString& resourceName, const QString& memberName);

// A language file's bytes as text, each line followed by CR LF, the last one too. A file that
// starts with UTF-8's byte-order mark is UTF-8 (the mark is not part of the text); any other is
// Windows code page 1251, in which ASCII reads the same.
ZipResult<QString> decode(QByteArrayView bytes);

} // namespace ZippedText
