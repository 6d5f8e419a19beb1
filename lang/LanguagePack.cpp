#include "lang/LanguagePack.h"

#include "ZipResource/ZipResource.h"
#include "lang/LangStrings.h"
#include "lang/SystemText.h"
#include "lang/ZippedText.h"

#include <QHash>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ResourceName = u"ZippedResource"_s;
const QString OwnNameKey = u"LanguageName"_s;

// The chooser reads each language's file for its name, and the current language's file is then
// read again to load it. An archive built into the program holds the same bytes for as long as
// it is there, so a file read from it is read once.
ZipResult<QString> readPacked(const QString& memberName)
{
    const ZipResult<QByteArray> archive = ZipResource::embedded(ResourceName);
    if (!archive)
        return ZipResult<QString>::failed(archive.error());
    // Another archive put in its place (the tests swap them) is read anew.
    static std::pair<const char*, qsizetype> readFrom;
    static QHash<QString, ZipResult<QString>> read;
    if (const std::pair now(archive.value().constData(), archive.value().size()); now != readFrom) {
        read.clear();
        readFrom = now;
    }
    if (const auto found = read.constFind(memberName); found != read.cend())
        return *found;
    return *read.insert(memberName, ZippedText::fromArchive(archive.value(), ResourceName, memberName));
}

// Names that do not fit this many characters count as no name at all, never as a shortened one.
constexpr qsizetype MaxLanguageNameLength = 18;

} // namespace

ZipResult<QStringList> LanguagePack::languages()
{
    const ZipResult<QString> list = GetZippedText(ResourceName, u"Languages.txt"_s);
    return list ? ZipResult<QStringList>::of(LangStrings::splitLines(list.value()))
                : ZipResult<QStringList>::failed(list.error());
}

QString LanguagePack::ownName(const QString& name)
{
    return ownName(name, &readPacked);
}

QString LanguagePack::ownName(const QString& name, const MemberReader& read)
{
    const ZipResult<QString> text = read(name + u".ini"_s);
    if (!text)
        return name;
    const std::optional<QStringView> own = LangStrings::valueIn(text.value(), OwnNameKey);
    // A file from before languages named themselves goes by the list's name.
    return own && !own->trimmed().isEmpty() ? own->trimmed().toString() : name;
}

qsizetype LanguagePack::find(const QStringList& languages, const QString& requested)
{
    const auto named = [&requested](const QString& name) { return name.compare(requested, Qt::CaseInsensitive) == 0; };
    for (qsizetype i = 0; i < languages.size(); ++i) {
        if (named(languages[i]))
            return i;
    }
    for (qsizetype i = 0; i < languages.size(); ++i) {
        if (named(ownName(languages[i])))
            return i;
    }
    return -1;
}

QString LanguagePack::fallbackLanguage()
{
    return u"English"_s;
}

QString LanguagePack::GetSystemLanguage()
{
    const QString name = QLocale::languageToString(SystemText::defaultLocale().language());
    return name.size() > MaxLanguageNameLength ? QString() : name;
}

int LanguagePack::initialChoice(const QStringList& items, const QString& systemLanguage)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].compare(systemLanguage, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return 0;
}

ZipResult<QString> LanguagePack::loadLanguage(const QString& name)
{
    return loadLanguage(name, &readPacked);
}

ZipResult<QString> LanguagePack::loadLanguage(const QString& name, const MemberReader& read)
{
    QString member = name + u".ini"_s;
    ZipResult<QString> text = read(member);
    if (!text) {
        // Any language without a usable file speaks English, without a word about it.
        member = fallbackLanguage() + u".ini"_s;
        text = read(member);
    }
    if (!text)
        return ZipResult<QString>::failed(text.error());
    LangStrings::instance().setText(text.value());
    return ZipResult<QString>::of(member);
}
