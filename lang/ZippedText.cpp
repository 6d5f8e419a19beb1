#include "lang/ZippedText.h"

#include "ZipResource/ZipResource.h"
#include "lang/CodePage1251.h"
#include "lang/LangStrings.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The language files are written in Windows code page 1251; ASCII reads the same in it. The
// lines come back each with CR LF, the last one too.
QString decodedText(const QByteArray& bytes)
{
    const std::optional<QString> text = CodePage1251::decode(bytes);
    if (!text)
        throw ZipResourceError(u"No decoder for windows-1251"_s);

    QString joined;
    for (const QString& line : LangStrings::splitLines(*text))
        joined += line + u"\r\n"_s;
    return joined;
}

} // namespace

QString ZippedText::fromArchive(const QByteArray& archive, const QString& resourceName, const QString& memberName)
{
    return decodedText(ZipResource::member(archive, resourceName, memberName));
}

QString GetZippedText(const QString& resourceName, const QString& memberName)
{
    return decodedText(ZipResource::embeddedMember(resourceName, memberName));
}
