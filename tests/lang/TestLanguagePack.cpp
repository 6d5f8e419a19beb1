#include "lang/LangStrings.h"
#include "lang/LanguagePack.h"
#include "lang/ZippedText.h"
#include "profile/ProfileDocument.h"
#include "support/LanguageFile.h"
#include "support/ProfileBuilder.h"
#include "support/RecordingMessages.h"
#include "support/TempProfile.h"
#include "support/ZipResults.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTest>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// The achievement names by ID; 24 is a single space.
const std::array<QString, 46> EnglishNames = {
    u"Medal of Honor"_s,
    u"Medal of Heroism"_s,
    u"Distinguished Service Medal"_s,
    u"Council Legion of Merit"_s,
    u"Honorarium of Corporate Service"_s,
    u"Long Service Medal"_s,
    u"Distinguished Combat Medal"_s,
    u"Medal of Valor"_s,
    u"Pistol Expert"_s,
    u"Shotgun Expert"_s,
    u"Assault Rifle Expert"_s,
    u"Sniper Rifle Expert"_s,
    u"Lift Mastery"_s,
    u"Throw Mastery"_s,
    u"Warp Mastery"_s,
    u"Singularity Mastery"_s,
    u"Barrier Mastery"_s,
    u"Stasis Mastery"_s,
    u"Damping Specialist"_s,
    u"AI Hacking"_s,
    u"Overload Specialist"_s,
    u"Sabotage Specialist"_s,
    u"First Aid Specialist"_s,
    u"Neural Shock Specialist"_s,
    u" "_s,
    u"Scholar"_s,
    u"Completionist"_s,
    u"Tactician"_s,
    u"Medal of Exploration"_s,
    u"Rich"_s,
    u"Dog of War"_s,
    u"Geth Hunter"_s,
    u"Soldier Ally"_s,
    u"Sentinel Ally"_s,
    u"Krogan Ally"_s,
    u"Turian Ally"_s,
    u"Quarian Ally"_s,
    u"Asari Ally"_s,
    u"Power Gamer"_s,
    u"Extreme Power Gamer"_s,
    u"Renegade"_s,
    u"Paragon"_s,
    u"Paramour"_s,
    u"Spectre Inductee"_s,
    u"Charismatic"_s,
    u"Search and Rescue"_s,
};

// The order of the achievements in "// Stuff:".
const QList<int> StuffOrder = {8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                               29, 30, 31, 38, 39, 0,  1,  2,  3,  4,  5,  6,  7,  25, 26, 27,
                               28, 32, 33, 34, 35, 36, 37, 40, 41, 42, 43, 44, 45, 24};
// The counter achievements come first there and spell their tooltip key ".Tooltip".
const QList<int> CounterIds = {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 29, 30, 31, 38, 39};
// Achievements whose reward is a single space.
const QList<int> SpaceTooltipIds = {1, 2, 3, 4, 24, 25, 28, 40, 41, 42, 43, 44, 45};

// Gives the tooltip key in the exact spelling the files use: 8.Tooltip for a counter achievement,
// 0.ToolTip for another one. Lookup ignores case, but the layout test compares keys letter by
// letter.
QString tooltipKey(int id)
{
    return QString::number(id) + (CounterIds.contains(id) ? u".Tooltip"_s : u".ToolTip"_s);
}

// Reads the file from the resources folder whose path the build passes in, not from the packed
// copy. A file that won't open gives empty bytes, so the caller has to check for that before it
// counts anything.
QByteArray sourceFile(const QString& name)
{
    QFile file(QStringLiteral(ORVANE_RESOURCES_DIR) + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A language file's lines as the program reads them.
QStringList packedLines(const QString& file)
{
    return LangStrings::splitLines(ZipResults::valueOf(GetZippedText(u"ZippedResource"_s, file)));
}

// A line as far as the layout goes: an entry reads as its key, comments and blank lines as they are.
QString skeleton(const QString& line)
{
    // Cuts at the first equals sign, so a value may hold more of them: Formula=a=b=c becomes
    // Formula.
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

// One Cyrillic letter is enough, since a text may also hold digits and signs. Empty text and a
// Latin key framed in # signs give false, so a missing entry fails the checks that use this.
bool hasCyrillic(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

} // namespace

class TestLanguagePack : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test method and each data row. Texts left over from an
    // earlier case could otherwise hide a load that did nothing.
    void init() { LangStrings::instance().clear(); }

    void languagesInFileOrder();
    void languageFileLayout_data();
    void languageFileLayout();
    void bothFilesShareTheirLayout();
    void interfaceTexts_data();
    void interfaceTexts();
    void englishAchievementTexts();
    void russianIsDecodedToCyrillic();
    void counterDescriptionsNameRequiredValues_data();
    void counterDescriptionsNameRequiredValues();
    void initialChoice_data();
    void initialChoice();
    void loadFallsBackToEnglish_data();
    void loadFallsBackToEnglish();
    void failedEnglishKeepsPreviousTexts();
    void ownNames_data();
    void ownNames();
    void findByEitherName_data();
    void findByEitherName();
    void otherFailuresAreNoFallback();
    void systemLanguage();
    void tableFollowsLanguage();
};

void TestLanguagePack::languagesInFileOrder()
{
    const QStringList listed = LanguageFile::languages();
    QVERIFY(listed.contains(LanguagePack::fallbackLanguage()));
    QCOMPARE(ZipResults::valueOf(LanguagePack::languages()), listed);
}

void TestLanguagePack::languageFileLayout_data()
{
    QTest::addColumn<QString>("file");
    for (const QString& language : LanguageFile::languages())
        QTest::newRow(qPrintable(language)) << language + u".ini"_s;
}

void TestLanguagePack::languageFileLayout()
{
    QFETCH(QString, file);

    const QByteArray bytes = sourceFile(file);
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(bytes.count("\r\n"), 467);
    QCOMPARE(bytes.count('\r'), 467);
    QCOMPARE(bytes.count('\n'), 467);
    QVERIFY(!bytes.endsWith('\n'));
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (file == LanguagePack::fallbackLanguage() + u".ini"_s)
        QVERIFY(ascii);
    // Without UTF-8's mark a file is read as code page 1251: one saved as UTF-8 without it would
    // come out garbled.
    if (!ascii && !bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        [[maybe_unused]] const QString asUtf8 = utf8.decode(bytes);
        QVERIFY2(utf8.hasError(), "UTF-8 without its byte-order mark");
    }

    const QStringList lines = packedLines(file);
    QCOMPARE(lines.size(), 468);
    QCOMPARE(lines.count(QString()), 59);

    // Group by group: the comment that opens it, then its keys, then one blank line.
    QList<QPair<QString, QStringList>> groups;
    for (const QString& line : lines) {
        if (line.startsWith(u"//"_s))
            groups.append({line, {}});
        else if (!line.isEmpty() && !groups.isEmpty())
            groups.last().second.append(skeleton(line));
    }
    QStringList stuff;
    for (const int id : StuffOrder)
        stuff << QString::number(id) + u".Name"_s << QString::number(id) + u".Description"_s << tooltipKey(id);
    const QList<QPair<QString, QStringList>> expected = {
        {u"// Menu:"_s, {u"miFile"_s, u"miOpen"_s, u"miSave"_s, u"miExit"_s}},
        {u"//"_s, {u"About"_s, u"Version"_s, u"MailMe"_s, u"Tnx"_s}},
        {u"// Labels:"_s, {u"Name"_s, u"Requirement"_s, u"Current"_s, u"Required"_s, u"Achieved"_s, u"Award"_s}},
        {u"// Exceptions:"_s,
         {u"Warning"_s, u"CANT_BACKUP"_s, u"CANT_WRITE_FILE"_s, u"CANT_READ_FILE"_s, u"NOT_A_PROFILE"_s,
          u"PROFILE_CHANGED"_s, u"PROFILE_IN_USE"_s, u"JOURNAL_FINISHED"_s, u"JOURNAL_FOREIGN"_s, u"INVALID_VALUE"_s}},
        {u"// Working on a profile:"_s,
         {u"miEdit"_s,
          u"miUndo"_s,
          u"miRedo"_s,
          u"miRevert"_s,
          u"miAchieveAll"_s,
          u"miUnachieveAll"_s,
          u"miFound"_s,
          u"miRestore"_s,
          u"miApply"_s,
          u"Changes"_s,
          u"Filter"_s,
          u"Achievements"_s,
          u"Language"_s,
          u"Status"_s,
          u"ACHIEVED_COUNT"_s,
          u"READBACK_FAILED"_s,
          u"GAME_RUNNING"_s,
          u"HINT_TICKED_BELOW"_s,
          u"HINT_REACHED"_s,
          u"HINT_NEGATIVE"_s,
          u"FIX_VALUE"_s,
          u"FIX_ACHIEVE"_s,
          u"NO_PROFILES"_s,
          u"RESTORE_TITLE"_s,
          u"RESTORE_FROM"_s,
          u"RESTORE_MISSING"_s,
          u"RESTORE_NOTHING"_s,
          u"APPLY_TITLE"_s,
          u"CONFIRM_CHANGES"_s,
          u"BAD_DROP"_s,
          u"SOURCE_MISSING"_s,
          u"SOURCE_NOT_A_FILE"_s,
          u"SOURCE_CANT_READ"_s,
          u"SOURCE_IN_USE"_s,
          u"SOURCE_NOT_A_PROFILE"_s,
          u"SOURCE_DAMAGED"_s,
          u"SOURCE_ID_OUTSIDE"_s,
          u"SOURCE_ID_TWICE"_s,
          u"SOURCE_OTHER_PROFILE"_s,
          u"SOURCE_ID_ABSENT"_s,
          u"SOURCE_NO_COUNTER"_s,
          u"DUMP_BAD_JSON"_s,
          u"DUMP_NO_OBJECT"_s,
          u"DUMP_UNKNOWN_KEY"_s,
          u"DUMP_NO_LIST"_s,
          u"DUMP_ENTRY_NOT_OBJECT"_s,
          u"DUMP_ENTRY_UNKNOWN_KEY"_s,
          u"DUMP_BAD_ID"_s,
          u"DUMP_ID_TWICE"_s,
          u"DUMP_BAD_NUMBER"_s}},
        {u"// Words:"_s,
         {u"Locale"_s,
          u"LanguageName"_s,
          u"PluralRule"_s,
          u"DATE_TIME"_s,
          u"NAMELESS"_s,
          u"EMPTY"_s,
          u"CHANGE_ACHIEVED"_s,
          u"CHANGE_UNACHIEVED"_s,
          u"CHANGE_FLAG"_s,
          u"CHANGE_COUNTER"_s,
          u"CHANGE_COUNTER_ONLY"_s,
          u"CHANGE_COUNTER_POSITION"_s,
          u"CHANGE_FLAG_POSITION"_s,
          u"UNSAVED.one"_s,
          u"UNSAVED.few"_s,
          u"UNSAVED.many"_s,
          u"SAVED_CHANGES.one"_s,
          u"SAVED_CHANGES.few"_s,
          u"SAVED_CHANGES.many"_s,
          u"RESTORE_BACKUP"_s,
          u"RESTORE_ORIGINAL"_s,
          u"RESTORE_BACKUP_MISSING"_s,
          u"RESTORE_ORIGINAL_MISSING"_s,
          u"WHOLE_NUMBER"_s,
          u"TOOL_PROFILE"_s,
          u"TOOL_HINTS"_s,
          u"TOOL_FIX"_s,
          u"TOOL_NONE_FOUND"_s,
          u"TOOL_NAME_ONE"_s,
          u"TOOL_NOTHING"_s,
          u"TOOL_DRY_RUN"_s,
          u"TOOL_NOTHING_WRITTEN"_s,
          u"TOOL_BACKUP"_s,
          u"TOOL_NEGATIVE"_s,
          u"TOOL_NO_LANGUAGE"_s,
          u"TOOL_NO_ACHIEVEMENT"_s,
          u"TOOL_NO_COUNTER"_s,
          u"TOOL_GAME_RUNNING"_s,
          u"TOOL_TRY_HELP"_s,
          u"TOOL_FORCED"_s,
          u"TOOL_NO_TERMINAL"_s,
          u"TOOL_CANCELLED"_s,
          u"TOOL_YES_NO"_s,
          u"FOUND_DOCUMENTS"_s,
          u"FOUND_STEAM"_s,
          u"FOUND_WINE"_s,
          u"DOCK_FLOAT"_s,
          u"DOCK_CLOSE"_s,
          u"USAGE_NEEDS_VALUE"_s,
          u"USAGE_NOT_AN_ID"_s,
          u"USAGE_UNUSED_ID"_s,
          u"USAGE_UNKNOWN_COMMAND"_s,
          u"USAGE_UNKNOWN_OPTION"_s,
          u"USAGE_OPTION_NOT_WITH"_s,
          u"USAGE_TWICE"_s,
          u"USAGE_NO_ARGUMENTS"_s,
          u"USAGE_IDS_OR_ALL"_s,
          u"USAGE_NEEDS_ID"_s,
          u"USAGE_SET_VALUE"_s,
          u"USAGE_RESTORE"_s,
          u"USAGE_FROM"_s,
          u"USAGE_APPLY"_s,
          u"READBACK_FOUND"_s,
          u"READBACK_PAST_END"_s,
          u"LIBRARY_TOO_LARGE"_s}},
        {u"// Seeing what happened, by keyboard:"_s,
         {u"COUNTER_RANGE"_s, u"miCompleteAll"_s, u"miAchieveShown"_s, u"miUnachieveShown"_s, u"miCompleteShown"_s,
          u"miAchieve"_s, u"miUnachieve"_s, u"miComplete"_s, u"EMPTY_LOOKED"_s, u"EMPTY_OPEN"_s, u"EMPTY_DEMO"_s}},
        {u"// Keeping the player's work:"_s,
         {u"SAVE_CHANGES.one"_s,    u"SAVE_CHANGES.few"_s,    u"SAVE_CHANGES.many"_s,
          u"NOTHING_TO_SAVE"_s,     u"APPLY_ADD"_s,           u"APPLY_SAME"_s,
          u"APPLY_CONFIRM"_s,       u"CHANGED_ON_DISK"_s,     u"RELOAD_KEEP.one"_s,
          u"RELOAD_KEEP.few"_s,     u"RELOAD_KEEP.many"_s,    u"CHANGES_LOST"_s,
          u"NO_BACKUP_YET"_s,       u"RESTORE_HIDDEN"_s,      u"DROP_TO_REVERT.one"_s,
          u"DROP_TO_REVERT.few"_s,  u"DROP_TO_REVERT.many"_s, u"REVERT_BUTTON"_s,
          u"DROP_TO_RESTORE.one"_s, u"DROP_TO_RESTORE.few"_s, u"DROP_TO_RESTORE.many"_s,
          u"RESTORE_BUTTON"_s,      u"RELOAD_REFUSED"_s}},
        {u"// Names and dumps:"_s,
         {u"UNREPRESENTABLE_NAME"_s, u"DUMP_KEY_TWICE"_s, u"DUMP_NOT_TEXT"_s, u"DUMP_ENTRY_NOT_TEXT"_s,
          u"SOURCE_UNUSED_ID"_s}},
        {u"// Saves cut short:"_s,
         {u"JOURNAL_PENDING"_s, u"NO_JOURNAL"_s, u"NO_JOURNAL_FORCE"_s, u"SAVE_NOT_CONFIRMED"_s,
          u"SAVED_BACKUP_KEPT.one"_s, u"SAVED_BACKUP_KEPT.few"_s, u"SAVED_BACKUP_KEPT.many"_s, u"TOOL_BACKUP_KEPT"_s,
          u"ORIGINAL_NOT_MADE"_s, u"FOLDER_NOT_FLUSHED"_s, u"TOO_LARGE"_s, u"UNEXPECTED_ERROR"_s,
          u"SOURCE_TOO_LARGE"_s}},
        {u"// File dialogs and the read-back:"_s,
         {u"PROFILE_FILTER"_s, u"DUMP_FILTER"_s, u"ALL_FILES_FILTER"_s, u"READBACK_CANT_READ"_s}},
        {u"// The demo profile:"_s, {u"DEMO_NOT_COPIED"_s}},
        {u"// Where profiles were looked for:"_s,
         {u"EMPTY_UNOPENED"_s,   u"EMPTY_FOUND"_s,          u"EMPTY_NO_OTHER"_s,   u"EMPTY_SEARCHED"_s,
          u"EMPTY_OPEN_FOUND"_s, u"PLACE_PROFILE"_s,        u"PLACE_NO_PROFILE"_s, u"PLACE_NO_FOLDER"_s,
          u"PLACE_STEAM"_s,      u"PLACE_FLATPAK"_s,        u"PLACE_LIBRARY"_s,    u"PLACE_WINE"_s,
          u"PLACE_FOUND"_s,      u"PLACE_MISSING"_s,        u"PLACE_SAME"_s,       u"PLACE_PREFIX"_s,
          u"PLACE_NO_PREFIX"_s,  u"PLACE_MORE_LIBRARIES"_s, u"TOOL_PLACES"_s,      u"HELP_VERBOSE"_s}},
        {u"// The tool's help:"_s,
         {u"HELP_USAGE"_s,      u"HELP_DESCRIPTION"_s, u"HELP_COMMANDS"_s,  u"HELP_SHOW"_s,
          u"HELP_ACHIEVE"_s,    u"HELP_UNACHIEVE"_s,   u"HELP_SET_VALUE"_s, u"HELP_LOCATE"_s,
          u"HELP_RESTORE"_s,    u"HELP_APPLY"_s,       u"HELP_EDITS"_s,     u"HELP_OPTIONS"_s,
          u"HELP_ARGUMENTS"_s,  u"HELP_HELP"_s,        u"HELP_HELP_ALL"_s,  u"HELP_VERSION"_s,
          u"HELP_PROFILE"_s,    u"HELP_LANGUAGE"_s,    u"HELP_JSON"_s,      u"HELP_VERBOSE"_s,
          u"HELP_ALL"_s,        u"HELP_DRY_RUN"_s,     u"HELP_FORCE"_s,     u"HELP_QUIET"_s,
          u"HELP_FROM"_s,       u"HELP_REPLACE"_s,     u"HELP_COMMAND"_s,   u"USAGE_TAKES_NO_VALUE"_s,
          u"TOOL_YES_ANSWERS"_s}},
        {u"// Keys and the screen reader:"_s,
         {u"NO_MATCH"_s, u"miAbout"_s, u"UNUSED_ACHIEVEMENT"_s, u"SOURCES"_s, u"SAVED_NO_BACKUP.one"_s,
          u"SAVED_NO_BACKUP.few"_s, u"SAVED_NO_BACKUP.many"_s, u"miView"_s, u"miChanges"_s, u"NOT_IN_PROFILE"_s}},
        {u"// Stuff:"_s, stuff},
    };
    QCOMPARE(groups, expected);
    QCOMPARE(stuff.size(), 46 * 3);
    QCOMPARE(lines.first(), u"// Menu:"_s);
    QCOMPARE(lines.last(), u"24.ToolTip= "_s);

    // A blank line closes a group or an achievement: an entry before it, a comment or a name after it.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            continue;
        QVERIFY(i > 0 && i + 1 < lines.size());
        QVERIFY2(lines[i - 1].contains(u'='), qPrintable(lines[i - 1]));
        QVERIFY2(lines[i + 1].startsWith(u"//"_s) || skeleton(lines[i + 1]).endsWith(u".Name"_s),
                 qPrintable(lines[i + 1]));
    }
}

void TestLanguagePack::bothFilesShareTheirLayout()
{
    const QStringList english = packedLines(LanguagePack::fallbackLanguage() + u".ini"_s);
    QVERIFY(!english.isEmpty());
    for (const QString& language : LanguageFile::languages()) {
        const QStringList other = packedLines(language + u".ini"_s);
        QCOMPARE(other.size(), english.size());
        for (qsizetype i = 0; i < english.size(); ++i)
            QCOMPARE(skeleton(other[i]), skeleton(english[i]));
    }
}

void TestLanguagePack::interfaceTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");

    QTest::newRow("miFile") << u"miFile"_s << u"&File"_s << u"&Файл"_s;
    QTest::newRow("miOpen") << u"miOpen"_s << u"&Open"_s << u"&Открыть"_s;
    QTest::newRow("miSave") << u"miSave"_s << u"&Save"_s << u"&Сохранить"_s;
    QTest::newRow("miExit") << u"miExit"_s << u"E&xit"_s << u"В&ыйти"_s;
    QTest::newRow("About") << u"About"_s << u"About"_s << u"О программе"_s;
    QTest::newRow("Version") << u"Version"_s << u"Version"_s << u"Версия"_s;
    QTest::newRow("MailMe") << u"MailMe"_s << u"Mail me"_s << u"Напиши мне"_s;
    QTest::newRow("Name") << u"Name"_s << u"Name"_s << u"Название"_s;
    QTest::newRow("Requirement") << u"Requirement"_s << u"Requirement"_s << u"Условие"_s;
    QTest::newRow("Current") << u"Current"_s << u"Current"_s << u"Текущее"_s;
    QTest::newRow("Required") << u"Required"_s << u"Required"_s << u"Требуемое"_s;
    QTest::newRow("Achieved") << u"Achieved"_s << u"Achieved"_s << u"Достигнуто"_s;
    QTest::newRow("Award") << u"Award"_s << u"Prize"_s << u"Награда"_s;
    QTest::newRow("Warning as looked up") << u"WARNING"_s << u"Warning"_s << u"Внимание"_s;
    QTest::newRow("CANT_BACKUP") << u"CANT_BACKUP"_s << u"Can't backup selected profile. Continue?"_s
                                 << u"Не могу создать резервную копию. Продолжить?"_s;
    QTest::newRow("CANT_WRITE_FILE") << u"CANT_WRITE_FILE"_s << u"Can't open file '%s' for writing."_s
                                     << u"Не могу открыть файл '%s' для записи."_s;
    QTest::newRow("CANT_READ_FILE") << u"CANT_READ_FILE"_s << u"Can't open file '%s' for reading."_s
                                    << u"Не могу открыть файл '%s' для чтения."_s;
    QTest::newRow("PROFILE_CHANGED")
        << u"PROFILE_CHANGED"_s << u"'%s' has changed on disk since it was loaded. Open it again before saving."_s
        << u"Файл '%s' изменился на диске после загрузки. Откройте его заново перед сохранением."_s;
    QTest::newRow("PROFILE_IN_USE") << u"PROFILE_IN_USE"_s << u"'%s' is in use by another program."_s
                                    << u"Файл '%s' занят другой программой."_s;
    QTest::newRow("JOURNAL_FINISHED") << u"JOURNAL_FINISHED"_s
                                      << u"A save of '%s' was cut short; it has now been completed."_s
                                      << u"Сохранение '%s' было прервано; теперь оно завершено."_s;
    QTest::newRow("JOURNAL_FOREIGN")
        << u"JOURNAL_FOREIGN"_s
        << u"'%s' is left over from a save of another file and was not used. Move it away to save this profile."_s
        << u"'%s' остался от сохранения другого файла и не использован. Уберите его, чтобы сохранить этот профиль."_s;
}

void TestLanguagePack::interfaceTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    LanguagePack::loadLanguage(u"English"_s);
    QCOMPARE(GetString(key), english);
    LanguagePack::loadLanguage(u"Russian"_s);
    QCOMPARE(GetString(key), russian);
}

void TestLanguagePack::englishAchievementTexts()
{
    LanguagePack::loadLanguage(u"English"_s);
    // The array is indexed by ID, so its order has to follow the IDs and not the order in the
    // file, where 8 comes first.
    for (int id = 0; id < 46; ++id)
        QCOMPARE(GetString(QString::number(id) + u".Name"_s), EnglishNames[static_cast<std::size_t>(id)]);

    QCOMPARE(GetString(u"8.Description"), u"Get 150 kills with the pistol"_s);
    QCOMPARE(GetString(u"8.Tooltip"), u"UNLOCKS a Marksman duration increase of 25%"_s);
    QCOMPARE(GetString(u"0.Description"), u"Complete 1 Mass Effect playthrough on any difficulty"_s);
    QCOMPARE(GetString(u"0.ToolTip"), u"Unlocks Hardcore difficulty setting and unlocks character levels 51-60"_s);
    // A value of one space must come through untrimmed.
    QCOMPARE(GetString(u"24.Description"), u" "_s);
    QVERIFY(!GetString(u"Tnx").trimmed().isEmpty());
}

void TestLanguagePack::russianIsDecodedToCyrillic()
{
    LanguagePack::loadLanguage(u"English"_s);
    // Taken as a copy, because the next load replaces the lines of the shared instance.
    const QStringList english = LangStrings::instance().lines();
    LanguagePack::loadLanguage(u"Russian"_s);
    const QStringList russian = LangStrings::instance().lines();

    // A lossy conversion would have left question marks; English has one, in CANT_BACKUP.
    QCOMPARE(russian.join(QString()).count(u'?'), english.join(QString()).count(u'?'));
    QVERIFY(!russian.join(QString()).contains(QChar::ReplacementCharacter));
    QVERIFY(hasCyrillic(GetString(u"Tnx")));

    for (int id = 0; id < 46; ++id) {
        const QString prefix = QString::number(id);
        for (const QString& key : {prefix + u".Name"_s, prefix + u".Description"_s, tooltipKey(id)}) {
            const QString text = GetString(key);
            // Achievement 24 has a space for its name, description and tooltip; the others in the
            // list have one only as the tooltip. For 1, the name and the description need Cyrillic
            // and 1.ToolTip must be exactly one space. A missing entry fails either way, as it
            // comes back as its key in # signs.
            const bool space = id == 24 || (key == tooltipKey(id) && SpaceTooltipIds.contains(id));
            QVERIFY2(space ? text == u" "_s : hasCyrillic(text), qPrintable(key));
        }
    }
}

void TestLanguagePack::counterDescriptionsNameRequiredValues_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : LanguageFile::languages())
        QTest::newRow(qPrintable(language)) << language;
}

// The typical fixture carries the game's own required values; each counter achievement's
// description must name that number, written with the language's digit grouping.
void TestLanguagePack::counterDescriptionsNameRequiredValues()
{
    QFETCH(QString, language);
    LanguagePack::loadLanguage(language);
    // Matches a run that starts and ends with a digit and may hold commas, spaces and no-break
    // spaces between. From "1,500 kills" it takes 1,500, and a comma or space after the last digit
    // stays out. Numbers parted only by such signs count as one.
    static const QRegularExpression number(u"\\d(?:[\\d, \\x{00A0}]*\\d)?"_s);
    // Removes the grouping signs, so that 1,500 and 1 500 both become 1500.
    static const QRegularExpression grouping(u"[, \\x{00A0}]"_s);
    for (const ProfileBuilder::Counter& counter : ProfileBuilder::typical().counters) {
        const QString key = QString::number(counter.id) + u".Description"_s;
        const QString text = GetString(key);
        QStringList numbers;
        for (const QRegularExpressionMatch& match : number.globalMatch(text))
            numbers.append(match.captured().remove(grouping));
        // The whole list is compared, so the description must hold the required value and no
        // second number. "Get 150 kills with the pistol" gives the single entry 150.
        QVERIFY2(numbers == QStringList{QString::number(counter.requiredValue)}, qPrintable(key + u": "_s + text));
    }
}

void TestLanguagePack::initialChoice_data()
{
    QTest::addColumn<QString>("systemLanguage");
    QTest::addColumn<int>("index");

    // Every listed language picks its own line, in any letter case; a name cut short, or one the
    // list does not hold, picks the first.
    const QStringList listed = LanguageFile::languages();
    for (int i = 0; i < listed.size(); ++i) {
        const QString& name = listed[i];
        QTest::addRow("%s", qPrintable(name)) << name << i;
        QTest::addRow("%s in lower case", qPrintable(name)) << name.toLower() << i;
        QTest::addRow("%s in upper case", qPrintable(name)) << name.toUpper() << i;
        QTest::addRow("%s cut short", qPrintable(name)) << name.chopped(1) << 0;
    }
    QTest::newRow("not listed") << u"Klingon"_s << 0;
    QTest::newRow("no name") << QString() << 0;
}

void TestLanguagePack::initialChoice()
{
    QFETCH(QString, systemLanguage);
    QFETCH(int, index);
    QCOMPARE(LanguagePack::initialChoice(ZipResults::valueOf(LanguagePack::languages()), systemLanguage), index);
}

void TestLanguagePack::loadFallsBackToEnglish_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("miFile");

    QTest::newRow("Russian") << u"Russian"_s << u"&Файл"_s;
    QTest::newRow("russian") << u"russian"_s << u"&Файл"_s;
    QTest::newRow("English") << u"English"_s << u"&File"_s;
    QTest::newRow("no file") << u"Klingon"_s << u"&File"_s;
    QTest::newRow("empty name") << QString() << u"&File"_s;
}

void TestLanguagePack::loadFallsBackToEnglish()
{
    QFETCH(QString, name);
    QFETCH(QString, miFile);
    // Start from the other language, so that a load that changed nothing shows.
    LanguagePack::loadLanguage(miFile == u"&File" ? u"Russian"_s : u"English"_s);
    LanguagePack::loadLanguage(name);
    QCOMPARE(GetString(u"miFile"), miFile);
    QCOMPARE(LangStrings::instance().lines().size(), 468);
}

void TestLanguagePack::ownNames_data()
{
    QTest::addColumn<QString>("file"); // the member's text; null: the member cannot be read
    QTest::addColumn<QString>("own");
    QTest::newRow("named") << u"Locale=de_DE\r\nLanguageName=Deutsch\r\n"_s << u"Deutsch"_s;
    QTest::newRow("key in other letter case") << u"languagename=Deutsch\r\n"_s << u"Deutsch"_s;
    QTest::newRow("first of two") << u"LanguageName=Deutsch\r\nLanguageName=German\r\n"_s << u"Deutsch"_s;
    QTest::newRow("blanks around it") << u"LanguageName= Deutsch \r\n"_s << u"Deutsch"_s;
    QTest::newRow("no such entry") << u"Locale=de_DE\r\n"_s << u"Klingon"_s;
    QTest::newRow("empty") << u"LanguageName=\r\n"_s << u"Klingon"_s;
    QTest::newRow("only blanks") << u"LanguageName=  \r\n"_s << u"Klingon"_s;
    QTest::newRow("file unreadable") << QString() << u"Klingon"_s;
}

// A language's own name comes from its file; without a usable one it goes by the list's name.
void TestLanguagePack::ownNames()
{
    QFETCH(QString, file);
    QFETCH(QString, own);
    QStringList asked;
    const LanguagePack::MemberReader read = [&](const QString& member) {
        asked.append(member);
        return file.isNull() ? ZipResult<QString>::failed(u"no "_s + member) : ZipResult<QString>::of(file);
    };
    QCOMPARE(LanguagePack::ownName(u"Klingon"_s, read), own);
    QCOMPARE(asked, QStringList{u"Klingon.ini"_s});
}

void TestLanguagePack::findByEitherName_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<int>("index");
    // Every packed language by either name, in any letter case; nothing else.
    const QStringList listed = LanguageFile::languages();
    for (int i = 0; i < listed.size(); ++i) {
        const QString own = LanguageFile::text(listed[i], u"LanguageName"_s);
        QVERIFY(!own.isEmpty());
        for (const QString& name : {listed[i], own}) {
            QTest::addRow("%s", qPrintable(name)) << name << i;
            QTest::addRow("%s in lower case", qPrintable(name)) << name.toLower() << i;
            QTest::addRow("%s in upper case", qPrintable(name)) << name.toUpper() << i;
            QTest::addRow("%s cut short", qPrintable(name)) << name.chopped(1) << -1;
        }
    }
    QTest::newRow("not listed") << u"Klingon"_s << -1;
    QTest::newRow("no name") << QString() << -1;
}

void TestLanguagePack::findByEitherName()
{
    QFETCH(QString, requested);
    QFETCH(int, index);
    QCOMPARE(LanguagePack::find(ZipResults::valueOf(LanguagePack::languages()), requested), qsizetype(index));
    // The own name is the packed file's.
    if (index >= 0) {
        const QString listed = ZipResults::valueOf(LanguagePack::languages()).at(index);
        QCOMPARE(LanguagePack::ownName(listed), LanguageFile::text(listed, u"LanguageName"_s));
    }
}

void TestLanguagePack::failedEnglishKeepsPreviousTexts()
{
    LangStrings::instance().setText(u"miFile=previous"_s);
    QStringList asked;
    const LanguagePack::MemberReader failing = [&](const QString& member) {
        asked.append(member);
        return ZipResult<QString>::failed(u"no "_s + member);
    };
    QCOMPARE(ZipResults::errorOf(LanguagePack::loadLanguage(u"German"_s, failing)), u"no English.ini"_s);
    QCOMPARE(asked, (QStringList{u"German.ini"_s, u"English.ini"_s}));
    QCOMPARE(LangStrings::instance().lines(), QStringList{u"miFile=previous"_s});
}

void TestLanguagePack::otherFailuresAreNoFallback()
{
    LangStrings::instance().setText(u"miFile=previous"_s);
    QStringList asked;
    const LanguagePack::MemberReader failing = [&](const QString& member) -> ZipResult<QString> {
        asked.append(member);
        throw std::bad_alloc();
    };
    // Only a missing or unreadable language file means English; other failures go to the caller.
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, LanguagePack::loadLanguage(u"Russian"_s, failing));
    QCOMPARE(asked, QStringList{u"Russian.ini"_s});
    QCOMPARE(LangStrings::instance().lines(), QStringList{u"miFile=previous"_s});
}

// The expected name comes from the environment the test runs under; CTest runs this case once per
// system locale it tries.
void TestLanguagePack::systemLanguage()
{
    if (!qEnvironmentVariableIsSet("ORVANE_EXPECTED_SYSTEM_LANGUAGE"))
        QSKIP("run by the SystemLanguage* tests under a chosen locale");
    const QString expected = qEnvironmentVariable("ORVANE_EXPECTED_SYSTEM_LANGUAGE");
    QCOMPARE(LanguagePack::GetSystemLanguage(), expected);
    QCOMPARE(
        LanguagePack::initialChoice(ZipResults::valueOf(LanguagePack::languages()), LanguagePack::GetSystemLanguage()),
        qEnvironmentVariableIntValue("ORVANE_EXPECTED_CHOICE"));
}

void TestLanguagePack::tableFollowsLanguage()
{
    TempProfile profile(ProfileBuilder::typical().build());
    AchievementTable table;
    RecordingMessages messages;
    // The document gets the table it fills, so the table is declared first and outlives it.
    ProfileDocument document(table);
    LanguagePack::loadLanguage(u"English"_s);
    QCOMPARE(messages.take(document.load(profile.path())), LoadResult::Loaded);
    QCOMPARE(table.recordCount(), 46);

    // Reads a cell through the model's own data call, in the default display role, as a view
    // would.
    const auto column = [&](int row, AchievementTable::Column c) { return table.data(table.index(row, c)).toString(); };
    QList<QStringList> english;
    for (int row = 0; row < table.recordCount(); ++row) {
        // In the typical profile the row number is also the achievement ID, which lets the loop
        // use it as an index into the names.
        QCOMPARE(table.record(row).id, std::optional<qint32>(row));
        QCOMPARE(column(row, AchievementTable::cName), EnglishNames[static_cast<std::size_t>(row)]);
        // Saved before the language changes, to compare each cell with later: 0 is the name, 1 the
        // description and 2 the tooltip.
        english.append({column(row, AchievementTable::cName), column(row, AchievementTable::cDescription),
                        column(row, AchievementTable::cTooltip)});
    }
    QCOMPARE(english[8][2], u"UNLOCKS a Marksman duration increase of 25%"_s);

    LanguagePack::loadLanguage(u"Russian"_s);
    // The spy starts after the language is loaded and before the refresh, so what it records comes
    // from refresh.
    QSignalSpy changed(&table, &AchievementTable::dataChanged);
    table.refresh();
    // Without dataChanged an attached view would go on showing the English texts.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(column(0, AchievementTable::cName), u"Медаль Почёта"_s);
    QCOMPARE(column(8, AchievementTable::cName), u"Эксперт по пистолетам"_s);
    QCOMPARE(column(45, AchievementTable::cName), u"Поиск и спасение"_s);
    for (int row = 0; row < table.recordCount(); ++row) {
        const QStringList russian = {column(row, AchievementTable::cName), column(row, AchievementTable::cDescription),
                                     column(row, AchievementTable::cTooltip)};
        for (int c = 0; c < 3; ++c) {
            // A single space is the same in both languages. Any other cell has to differ from its
            // English text and hold Cyrillic, so a cell that kept the old language fails.
            if (english[row][c] == u" ")
                QCOMPARE(russian[c], u" "_s);
            else
                QVERIFY2(russian[c] != english[row][c] && hasCyrillic(russian[c]), qPrintable(russian[c]));
        }
    }
    // Refreshing changes texts only: the number of records stays the same.
    QCOMPARE(table.recordCount(), 46);
    QVERIFY(messages.silent());
}

QTEST_GUILESS_MAIN(TestLanguagePack)
#include "TestLanguagePack.moc"
