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

// A value is written only when it changed: each write rewrites the file and waits for the disk.
void storeChanged(const QString& key, const QVariant& value)
{
    if (forgotten)
        return;
    const std::unique_ptr<QSettings> stored = settings();
    if (stored->value(key) != value)
        stored->setValue(key, value);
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
    storeChanged(GeometryKey, window.saveGeometry());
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
    storeChanged(LanguageKey, language);
}

} // namespace WindowMemory
