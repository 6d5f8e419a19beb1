#include "ZipResource/ZipResource.h"

#include "ZipResource/ZipHandles.h"

#include <QDir>
#include <QResource>
#include <memory>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using ZipHandles::Archive;
using ZipHandles::Member;
using ZipHandles::Source;

class ZipError
{
public:
    ZipError() { zip_error_init(&m_error); }
    ~ZipError() { zip_error_fini(&m_error); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;

    zip_error_t* get() { return &m_error; }
    QString text() { return QString::fromUtf8(zip_error_strerror(&m_error)); }

private:
    zip_error_t m_error;
};

// Member names fold only the letters A to Z; every other character must match exactly, whatever
// the locale.
char16_t foldAsciiLetter(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool sameMemberName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldAsciiLetter(a[i].unicode()) != foldAsciiLetter(b[i].unicode()))
            return false;
    }
    return true;
}

// The message of a failed check in this module: the text, then where the check sits.
QString checkFailure(const QString& text, const char* file, int line)
{
    return text + u" ("_s + QString::fromUtf8(file) + u", line "_s + QString::number(line) + u")"_s;
}

ZipResult<QByteArray> readMember(zip_t* archive, zip_uint64_t index)
{
    Member member(zip_fopen_index(archive, index, 0));
    if (!member)
        return ZipResult<QByteArray>::failed(QString::fromUtf8(zip_strerror(archive)));

    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        const zip_int64_t count = zip_fread(member.get(), buffer, sizeof buffer);
        if (count < 0)
            return ZipResult<QByteArray>::failed(QString::fromUtf8(zip_file_strerror(member.get())));
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<qsizetype>(count));
    }
    return ZipResult<QByteArray>::of(bytes);
}

// The bytes of the first member whose name matches; empty when none does.
ZipResult<QByteArray> findMember(zip_t* archive, const QString& memberName)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        if (name && sameMemberName(QString::fromUtf8(name), memberName))
            return readMember(archive, index);
    }
    return ZipResult<QByteArray>::of({});
}

// The archive embedded in the program under this name, letter case ignored. The build stores it
// under ":/ZIP/", named in upper case the way Windows keeps the names of its resources.
ZipResult<QByteArray> embeddedArchive(const QString& resourceName)
{
    const QString folder = u":/ZIP/"_s;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names) {
        if (name.compare(resourceName, Qt::CaseInsensitive) == 0)
            return ZipResult<QByteArray>::of(QResource(folder + name).uncompressedData());
    }
    return ZipResult<QByteArray>::failed(u"Resource "_s + resourceName + u" not found"_s);
}

} // namespace

ZipResult<QByteArray> ZipResource::member(const QByteArray& archive, const QString& resourceName,
                                          const QString& memberName)
{
    ZipError error;
    // libzip reads zero bytes as an archive without members; a real one holds at least the end of
    // its central directory.
    if (archive.isEmpty()) {
        zip_error_set(error.get(), ZIP_ER_NOZIP, 0);
        return ZipResult<QByteArray>::failed(error.text());
    }
    Source source(
        zip_source_buffer_create(archive.constData(), static_cast<zip_uint64_t>(archive.size()), 0, error.get()));
    if (!source)
        return ZipResult<QByteArray>::failed(error.text());
    Archive zip(zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, error.get()));
    if (!zip)
        return ZipResult<QByteArray>::failed(error.text());
    // The archive owns the source from here on.
    source.release();

    ZipResult<QByteArray> bytes = findMember(zip.get(), memberName);
    if (bytes && bytes.value().isEmpty()) {
        return ZipResult<QByteArray>::failed(checkFailure(
            u"\r\rFile \""_s + memberName + u"\" not found in \""_s + resourceName + u"\".\r\r"_s, __FILE__, __LINE__));
    }
    return bytes;
}

ZipResult<QByteArray> ZipResource::embeddedMember(const QString& resourceName, const QString& memberName)
{
    const ZipResult<QByteArray> archive = embeddedArchive(resourceName);
    return archive ? member(archive.value(), resourceName, memberName) : archive;
}
