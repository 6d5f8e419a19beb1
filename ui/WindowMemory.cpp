#include "ui/WindowMemory.h"

#include "lang/LanguagePack.h"
#include "ui/LanguageChooser.h"

#include <QComboBox>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QWidget>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

bool forgotten = false;

const QString GeometryKey = u"window/geometry"_s;
const QString LanguageKey = u"window/language"_s;

// The player's file; a missing or damaged one reads as empty.
std::unique_ptr<QSettings> settings()
{
    return std::make_unique<QSettings>(WindowMemory::settingsFile(), QSettings::IniFormat);
}

} // namespace

namespace WindowMemory {

void forgetAll()
{
    forgotten = true;
}

QString settingsFile()
{
    // Asked each time: the folder follows $XDG_CONFIG_HOME, which the tests point elsewhere.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/settings.ini"_s;
}

Opening restore(QWidget& window)
{
    if (forgotten)
        return Opening::AsDesigned;
    // Qt brings a place on a screen that is gone, or a size larger than the screen now, back
    // within the screen's available area.
    return window.restoreGeometry(settings()->value(GeometryKey).toByteArray()) ? Opening::Remembered
                                                                                : Opening::FirstStart;
}

void store(const QWidget& window)
{
    if (forgotten)
        return;
    // Written only when it changed: a rewrite goes to the disk on every exit.
    const std::unique_ptr<QSettings> stored = settings();
    const QByteArray geometry = window.saveGeometry();
    if (stored->value(GeometryKey).toByteArray() != geometry)
        stored->setValue(GeometryKey, geometry);
}

int fillChooser(QComboBox& chooser, const QStringList& languages)
{
    const QString stored = forgotten ? QString() : settings()->value(LanguageKey).toString();
    const qsizetype index = languages.indexOf(stored);
    LanguageChooser::fill(chooser, languages,
                          !stored.isEmpty() && index >= 0
                              ? static_cast<int>(index)
                              : LanguagePack::initialChoice(languages, LanguagePack::GetSystemLanguage()));
    return chooser.currentIndex();
}

void storeLanguage(const QString& language)
{
    if (forgotten)
        return;
    const std::unique_ptr<QSettings> stored = settings();
    if (stored->value(LanguageKey).toString() != language)
        stored->setValue(LanguageKey, language);
}

} // namespace WindowMemory
