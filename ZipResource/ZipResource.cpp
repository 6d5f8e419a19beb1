#include "ZipResource/ZipResource.h"

#include "ZipResource/ZipDirectory.h"
#include "ZipResource/ZipMember.h"

#include <QDir>
#include <QResource>

using namespace Qt::Literals::StringLiterals;

namespace {

// The message of a failed check in this module: the text, then where the check sits.
QString checkFailure(const QString& text, const char* file, int line)
{
    return text + u" ("_s + QString::fromUtf8(file) + u", line "_s + QString::number(line) + u")"_s;
}

} // namespace

ZipResult<QByteArray> ZipResource::embedded(const QString& resourceName)
{
    // The build stores it under ":/ZIP/", named in upper case the way Windows keeps the names of
    // its resources; a look through the folder finds any other spelling. A name is one name, never
    // a path into the resources.
    const QString folder = u":/ZIP/"_s;
    if (!resourceName.contains(u'/')) {
        if (const QResource stored(folder + resourceName.toUpper()); stored.isValid() && stored.size() > 0)
            return ZipResult<QByteArray>::of(stored.uncompressedData());
    }
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names) {
        if (name.compare(resourceName, Qt::CaseInsensitive) == 0)
            return ZipResult<QByteArray>::of(QResource(folder + name).uncompressedData());
    }
    return ZipResult<QByteArray>::failed(u"Resource "_s + resourceName + u" not found"_s);
}

ZipResult<QByteArray> ZipResource::member(const QByteArray& archive, const QString& resourceName,
                                          const QString& memberName)
{
    const ZipResult<ZipDirectory> directory = ZipDirectory::read(archive);
    if (!directory)
        return ZipResult<QByteArray>::failed(directory.error());
    const ZipEntry* entry = directory.value().find(memberName);
    ZipResult<QByteArray> bytes = entry ? ZipMember::extract(archive, *entry) : ZipResult<QByteArray>::of({});
    if (bytes && bytes.value().isEmpty()) {
        return ZipResult<QByteArray>::failed(checkFailure(
            u"\r\rFile \""_s + memberName + u"\" not found in \""_s + resourceName + u"\".\r\r"_s, __FILE__, __LINE__));
    }
    return bytes;
}

ZipResult<QByteArray> ZipResource::embeddedMember(const QString& resourceName, const QString& memberName)
{
    const ZipResult<QByteArray> archive = embedded(resourceName);
    return archive ? member(archive.value(), resourceName, memberName) : archive;
}
