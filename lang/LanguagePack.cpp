#include "lang/LanguagePack.h"

#include "ZipResource/ZipResource.h"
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

QStringList LanguagePack::languages()
{
    return LangStrings::splitLines(GetZippedText(ResourceName, u"Languages.txt"_s));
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

void LanguagePack::loadLanguage(const QString& name)
{
    loadLanguage(name, [](const QString& memberName) { return GetZippedText(ResourceName, memberName); });
}

void LanguagePack::loadLanguage(const QString& name, const MemberReader& read)
{
    QString text;
    try {
        text = read(name + u".ini"_s);
    } catch (const ZipResourceError&) {
        // Any language without a usable file speaks English, without a word about it.
        text = read(u"English.ini"_s);
    }
    LangStrings::instance().setText(text);
}
