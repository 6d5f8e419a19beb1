#include "lang/LanguagePack.h"

#include "lang/LangStrings.h"
#include "lang/SystemText.h"
#include "lang/ZippedText.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ResourceName = u"ZippedResource"_s;

// Names that do not fit this many characters count as no name at all, never as a shortened one.
constexpr qsizetype MaxLanguageNameLength = 18;

} // namespace

ZipResult<QStringList> LanguagePack::languages()
{
    const ZipResult<QString> list = GetZippedText(ResourceName, u"Languages.txt"_s);
    return list ? ZipResult<QStringList>::of(LangStrings::splitLines(list.value()))
                : ZipResult<QStringList>::failed(list.error());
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
    return loadLanguage(name, [](const QString& memberName) { return GetZippedText(ResourceName, memberName); });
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
