#include "lang/LanguagePack.h"

#include "lang/LangStrings.h"
#include "lang/SystemText.h"
#include "lang/ZippedText.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ResourceName = u"ZippedResource"_s;
const QString OwnNameKey = u"LanguageName"_s;

ZipResult<QString> readPacked(const QString& memberName)
{
    return GetZippedText(ResourceName, memberName);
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
    LangStrings file;
    file.setText(text.value());
    const QString own = file.getString(OwnNameKey).trimmed();
    // A file from before languages named themselves goes by the list's name.
    return file.contains(OwnNameKey) && !own.isEmpty() ? own : name;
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
