#include "profile/ProfileLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

using namespace Qt::Literals::StringLiterals;

namespace ProfileLocations {

namespace {

// The game's save folder below a documents folder.
const QString SaveSubfolder = u"BioWare/Mass Effect/Save"_s;
// Mass Effect's Steam app id, which names its Proton prefix.
const QString SteamAppId = u"17460"_s;
const QStringList DocumentsNames{u"Documents"_s, u"My Documents"_s};

// A tokenizer for Valve's KeyValues text: quoted strings with backslash escapes, bare words,
// braces and // comments.
class VdfTokens
{
public:
    enum class Kind { String, Open, Close, End, Broken };

    explicit VdfTokens(const QByteArray& text) : m_text(text) {}

    Kind next(QByteArray& value)
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            return Kind::End;
        const char c = m_text.at(m_pos);
        if (c == '{' || c == '}') {
            ++m_pos;
            return c == '{' ? Kind::Open : Kind::Close;
        }
        value.clear();
        if (c == '"')
            return quoted(value);
        while (m_pos < m_text.size() && !isBlank(m_text.at(m_pos)) &&
               !QByteArrayView("{}\"").contains(m_text.at(m_pos)))
            value += m_text.at(m_pos++);
        return Kind::String;
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

    void skipBlanks()
    {
        while (m_pos < m_text.size()) {
            if (isBlank(m_text.at(m_pos))) {
                ++m_pos;
            } else if (m_text.at(m_pos) == '/' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == '/') {
                const qsizetype end = m_text.indexOf('\n', m_pos);
                m_pos = end < 0 ? m_text.size() : end + 1;
            } else {
                break;
            }
        }
    }

    Kind quoted(QByteArray& value)
    {
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            char c = m_text.at(m_pos);
            if (c == '"') {
                ++m_pos;
                return Kind::String;
            }
            if (c == '\\' && m_pos + 1 < m_text.size()) {
                c = m_text.at(++m_pos);
                if (c == 'n')
                    c = '\n';
                else if (c == 't')
                    c = '\t';
            }
            value += c;
        }
        return Kind::Broken;
    }

    const QByteArray& m_text;
    qsizetype m_pos = 0;
};

// Reads key-value pairs and nested blocks up to the block's end, collecting the values of
// "path" keys. False when the text does not hold together.
bool readBlock(VdfTokens& tokens, bool nested, QStringList& paths)
{
    QByteArray key;
    QByteArray value;
    for (;;) {
        switch (tokens.next(key)) {
        case VdfTokens::Kind::End:
            return !nested;
        case VdfTokens::Kind::Close:
            return nested;
        case VdfTokens::Kind::Open:
        case VdfTokens::Kind::Broken:
            return false;
        case VdfTokens::Kind::String:
            break;
        }
        switch (tokens.next(value)) {
        case VdfTokens::Kind::String:
            if (key.compare("path", Qt::CaseInsensitive) == 0)
                paths.append(QString::fromUtf8(value));
            break;
        case VdfTokens::Kind::Open:
            if (!readBlock(tokens, true, paths))
                return false;
            break;
        default:
            return false;
        }
    }
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The real location of an existing folder, so that a folder reached through a symbolic link
// counts once; empty when there is no such folder.
QString existingFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

void appendUnique(QStringList& list, const QString& item)
{
    if (!item.isEmpty() && !list.contains(item))
        list.append(item);
}

// The save folders inside a Windows user folder of a Proton or Wine prefix.
void appendUserFolders(QStringList& folders, const QString& userFolder)
{
    for (const QString& documents : DocumentsNames)
        appendUnique(folders, userFolder + u'/' + documents + u'/' + SaveSubfolder);
}

// Every Steam library: each Steam root that exists, then the libraries it lists.
QStringList steamLibraries(const QString& home)
{
    const QStringList roots{home + u"/.steam/steam"_s, home + u"/.local/share/Steam"_s,
                            home + u"/.var/app/com.valvesoftware.Steam/data/Steam"_s};
    QStringList libraries;
    for (const QString& root : roots) {
        const QString rootFolder = existingFolder(root);
        if (rootFolder.isEmpty())
            continue;
        appendUnique(libraries, rootFolder);
        const QByteArray vdf = readAll(rootFolder + u"/steamapps/libraryfolders.vdf"_s);
        for (const QString& library : steamLibraryPaths(vdf)) {
            if (QDir::isAbsolutePath(library))
                appendUnique(libraries, existingFolder(library));
        }
    }
    return libraries;
}

QStringList folders(const Environment& environment)
{
    QStringList result;
    if (!environment.documents.isEmpty()) {
        QString documents = environment.documents;
        if (environment.platform == Environment::Platform::Windows)
            documents.replace(u'\\', u'/');
        appendUnique(result, QDir::cleanPath(documents + u'/' + SaveSubfolder));
    }
    if (environment.platform != Environment::Platform::Linux || environment.home.isEmpty())
        return result;

    for (const QString& library : steamLibraries(environment.home)) {
        appendUserFolders(result,
                          library + u"/steamapps/compatdata/"_s + SteamAppId + u"/pfx/drive_c/users/steamuser"_s);
    }

    const QString prefix =
        existingFolder(environment.winePrefix.isEmpty() ? environment.home + u"/.wine"_s : environment.winePrefix);
    if (!prefix.isEmpty() && !environment.userName.isEmpty())
        appendUserFolders(result, prefix + u"/drive_c/users/"_s + environment.userName);
    return result;
}

QString profileIn(const QString& folder)
{
    const QString path = folder + u'/' + profileFileName();
    return QFileInfo(path).isFile() ? path : QString();
}

#ifdef Q_OS_WIN
// The "Personal" shell folder of the current user, as Explorer records it.
QString registryDocumentsFolder()
{
    const QSettings shellFolders(
        u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"_s,
        QSettings::NativeFormat);
    QString value = shellFolders.value(u"Personal"_s).toString();
    // Spaces and control characters around the value do not count.
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && value.at(begin) <= u' ')
        ++begin;
    while (end > begin && value.at(end - 1) <= u' ')
        --end;
    return value.mid(begin, end - begin);
}
#endif

} // namespace

Environment Environment::current()
{
    Environment environment;
    environment.home = QDir::homePath();
    environment.winePrefix = qEnvironmentVariable("WINEPREFIX");
    environment.userName = qEnvironmentVariable("USER");
    if (environment.userName.isEmpty())
        environment.userName = qEnvironmentVariable("LOGNAME");
    if (environment.userName.isEmpty())
        environment.userName = QFileInfo(environment.home).fileName();
#if defined(Q_OS_WIN)
    environment.platform = Platform::Windows;
    environment.documents = registryDocumentsFolder();
#else
#if defined(Q_OS_LINUX)
    environment.platform = Platform::Linux;
#endif
    environment.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
    return environment;
}

QStringList saveFolders(const Environment& environment)
{
    QStringList result = folders(environment);
    for (QString& folder : result)
        folder = QDir::toNativeSeparators(folder);
    return result;
}

QString defaultProfile(const Environment& environment)
{
    for (const QString& folder : folders(environment)) {
        if (const QString path = profileIn(folder); !path.isEmpty())
            return QDir::toNativeSeparators(path);
    }
    return {};
}

QString openDialogFolder(const Environment& environment)
{
    for (const QString& folder : folders(environment)) {
        if (QFileInfo(folder).isDir())
            return QDir::toNativeSeparators(folder);
    }
    return {};
}

QStringList profiles(const Environment& environment)
{
    QStringList result;
    for (const QString& folder : folders(environment)) {
        if (const QString path = profileIn(folder); !path.isEmpty())
            result.append(QDir::toNativeSeparators(path));
    }
    return result;
}

QStringList saveFolders()
{
    return saveFolders(Environment::current());
}

QString defaultProfile()
{
    return defaultProfile(Environment::current());
}

QString openDialogFolder()
{
    return openDialogFolder(Environment::current());
}

QStringList steamLibraryPaths(const QByteArray& vdf)
{
    VdfTokens tokens(vdf);
    QStringList paths;
    return readBlock(tokens, false, paths) ? paths : QStringList();
}

} // namespace ProfileLocations
