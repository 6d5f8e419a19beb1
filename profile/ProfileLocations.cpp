#include "profile/ProfileLocations.h"

#include "profile/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include "profile/WindowsDocumentsFolder.h"
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <vector>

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

// Reads a libraryfolders.vdf; a file that is missing or cannot be read names no library. A file
// larger than a Steam library list can be is passed over with a note, so that a damaged or
// planted file cannot hold up the start.
QByteArray readLibraryFolders(const QString& path, QStringList& notes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte more than the limit tells a file over it from one that just fits.
    QByteArray text = file.read(MaxLibraryFoldersSize + 1);
    if (text.size() > MaxLibraryFoldersSize) {
        notes.append(u"%1 is larger than %2 KiB and was not searched for Steam libraries."_s.arg(
            QDir::toNativeSeparators(path), QString::number(MaxLibraryFoldersSize / 1024)));
        return {};
    }
    return text;
}

// What tells one folder from another however it is reached (device and inode); empty when
// there is no folder at `path`. One look at the disk, without the bookkeeping of QFileInfo or the
// look at every component that a canonical path takes: a libraryfolders.vdf may name thousands
// of libraries, and each costs one of these.
QString folderIdentity(const QString& path)
{
#ifndef Q_OS_WIN
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return {};
    return QString::number(status.st_dev) + u':' + QString::number(status.st_ino);
#else
    const QFileInfo info(path);
    return info.isDir() ? info.canonicalFilePath() : QString();
#endif
}

bool isFolder(const QString& path)
{
    return !folderIdentity(path).isEmpty();
}

// The real location of an existing folder, so that a folder reached through a symbolic link
// counts once; empty when there is no such folder.
QString existingFolder(const QString& path)
{
    if (!isFolder(path))
        return {};
#ifndef Q_OS_WIN
    // Qt's canonical path loses the bytes of a folder name that is no UTF-8.
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real)
        return {};
    const QString result = NativePath::fromBytes(QByteArray(real));
    std::free(real);
    return result;
#else
    return QFileInfo(path).canonicalFilePath();
#endif
}

// A list that keeps each item once, in the order first given, and tells a repeat in constant time.
class UniqueList
{
public:
    void append(const QString& item)
    {
        if (!item.isEmpty() && !m_seen.contains(item)) {
            m_seen.insert(item);
            m_items.append(item);
        }
    }

    const QStringList& items() const { return m_items; }

private:
    QStringList m_items;
    QSet<QString> m_seen;
};

// The save folders inside a Windows user folder of a Proton or Wine prefix.
void appendUserFolders(UniqueList& folders, const QString& userFolder)
{
    for (const QString& documents : DocumentsNames)
        folders.append(userFolder + u'/' + documents + u'/' + SaveSubfolder);
}

// The Windows user folder of the game's Proton prefix inside a Steam library.
QString protonUserFolder(const QString& library)
{
    return library + u"/steamapps/compatdata/"_s + SteamAppId + u"/pfx/drive_c/users/steamuser"_s;
}

// The game's Proton user folder in every Steam library that has one: the Steam roots that exist,
// then the libraries each lists. A library without the game's prefix cannot hold its save, so it
// costs one look at the disk however many libraries a file lists.
QStringList protonUserFolders(const QString& home, QStringList& notes)
{
    const QStringList roots{home + u"/.steam/steam"_s, home + u"/.local/share/Steam"_s,
                            home + u"/.var/app/com.valvesoftware.Steam/data/Steam"_s};
    QStringList userFolders;
    QSet<QString> named;
    // A prefix reached through a link, or through two spellings of a path, counts once.
    QSet<QString> seen;
    const auto add = [&](const QString& library) {
        if (named.contains(library))
            return;
        named.insert(library);
        const QString userFolder = protonUserFolder(library);
        const QString identity = folderIdentity(userFolder);
        if (!identity.isEmpty() && !seen.contains(identity)) {
            seen.insert(identity);
            userFolders.append(userFolder);
        }
    };
    for (const QString& root : roots) {
        const QString rootFolder = existingFolder(root);
        if (rootFolder.isEmpty())
            continue;
        add(rootFolder);
        const QByteArray vdf = readLibraryFolders(rootFolder + u"/steamapps/libraryfolders.vdf"_s, notes);
        for (const QString& library : steamLibraryPaths(vdf)) {
            if (QDir::isAbsolutePath(library))
                add(library);
        }
    }
    return userFolders;
}

QStringList folders(const Environment& environment, QStringList& notes)
{
    UniqueList result;
    if (!environment.documents.isEmpty()) {
        QString documents = environment.documents;
        if (environment.platform == Environment::Platform::Windows)
            documents.replace(u'\\', u'/');
        result.append(QDir::cleanPath(documents + u'/' + SaveSubfolder));
    }
    if (environment.platform != Environment::Platform::Linux || environment.home.isEmpty())
        return result.items();

    for (const QString& userFolder : protonUserFolders(environment.home, notes))
        appendUserFolders(result, userFolder);

    const QString prefix =
        existingFolder(environment.winePrefix.isEmpty() ? environment.home + u"/.wine"_s : environment.winePrefix);
    if (!prefix.isEmpty() && !environment.userName.isEmpty())
        appendUserFolders(result, prefix + u"/drive_c/users/"_s + environment.userName);
    return result.items();
}

QString profileIn(const QString& folder)
{
    const QString path = folder + u'/' + profileFileName();
    return QFileInfo(path).isFile() ? path : QString();
}

#ifndef Q_OS_WIN
// The home folder of the user's password entry; empty when there is none.
QString passwordHome()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return NativePath::fromBytes(QByteArray(found->pw_dir));
}
#endif

} // namespace

Environment Environment::current()
{
    Environment environment;
#if defined(Q_OS_WIN)
    environment.platform = Platform::Windows;
    environment.home = QDir::homePath();
    environment.documents = WindowsDocumentsFolder::current();
#else
#if defined(Q_OS_LINUX)
    environment.platform = Platform::Linux;
#endif
    if (qEnvironmentVariableIsEmpty("HOME")) {
        // Qt then names "/" as the home and looks for the documents folder below it; the search
        // would go through the root folder instead of the user's.
        environment.home = passwordHome();
        if (!environment.home.isEmpty())
            environment.documents = environment.home + u"/Documents"_s;
    } else {
        const QByteArray home = qgetenv("HOME");
        environment.home = NativePath::fromBytes(home);
        environment.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Qt builds the documents folder on a home whose name lost its bytes that are no UTF-8.
        const QString lossyHome = QFile::decodeName(home);
        if (environment.home != lossyHome && environment.documents.startsWith(lossyHome))
            environment.documents.replace(0, lossyHome.size(), environment.home);
    }
#endif
    environment.winePrefix = NativePath::fromBytes(qgetenv("WINEPREFIX"));
    environment.userName = qEnvironmentVariable("USER");
    if (environment.userName.isEmpty())
        environment.userName = qEnvironmentVariable("LOGNAME");
    if (environment.userName.isEmpty())
        environment.userName = QFileInfo(environment.home).fileName();
    return environment;
}

Search::Search(const Environment& environment)
{
    m_folders = folders(environment, m_notes);
}

QStringList Search::saveFolders() const
{
    QStringList result = m_folders;
    for (QString& folder : result)
        folder = QDir::toNativeSeparators(folder);
    return result;
}

QString Search::defaultProfile() const
{
    for (const QString& folder : m_folders) {
        if (const QString path = profileIn(folder); !path.isEmpty())
            return QDir::toNativeSeparators(path);
    }
    return {};
}

QString Search::openDialogFolder() const
{
    for (const QString& folder : m_folders) {
        if (QFileInfo(folder).isDir())
            return QDir::toNativeSeparators(folder);
    }
    return {};
}

QStringList Search::profiles() const
{
    QStringList result;
    for (const QString& folder : m_folders) {
        if (const QString path = profileIn(folder); !path.isEmpty())
            result.append(QDir::toNativeSeparators(path));
    }
    return result;
}

QStringList saveFolders(const Environment& environment)
{
    return Search(environment).saveFolders();
}

QString defaultProfile(const Environment& environment)
{
    return Search(environment).defaultProfile();
}

QString openDialogFolder(const Environment& environment)
{
    return Search(environment).openDialogFolder();
}

QStringList profiles(const Environment& environment)
{
    return Search(environment).profiles();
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
    // Blocks are counted, not followed by recursion: a deeply nested file cannot exhaust the stack.
    VdfTokens tokens(vdf);
    QStringList paths;
    QByteArray key;
    QByteArray value;
    qsizetype depth = 0;
    for (;;) {
        switch (tokens.next(key)) {
        case VdfTokens::Kind::End:
            return depth == 0 ? paths : QStringList();
        case VdfTokens::Kind::Close:
            if (depth == 0)
                return {};
            --depth;
            continue;
        case VdfTokens::Kind::Open:
        case VdfTokens::Kind::Broken:
            return {};
        case VdfTokens::Kind::String:
            break;
        }
        switch (tokens.next(value)) {
        case VdfTokens::Kind::String:
            if (key.compare("path", Qt::CaseInsensitive) == 0)
                paths.append(QString::fromUtf8(value));
            break;
        case VdfTokens::Kind::Open:
            ++depth;
            break;
        default:
            return {};
        }
    }
}

} // namespace ProfileLocations
