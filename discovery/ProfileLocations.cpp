#include "discovery/ProfileLocations.h"

#include "discovery/GameFolders.h"
#include "discovery/PlatformFolders.h"
#include "discovery/SteamLibraryFolders.h"
#include "storage/FileIdentity.h"
#include "storage/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace ProfileLocations {

namespace {

const QStringList DocumentsNames{u"Documents"_s, u"My Documents"_s};

using Place = FoundProfile::Place;

// Collects the candidate folders, each once in the order first given, and counts the looks at
// the disk it takes to find them.
class FolderWalk
{
public:
    using Candidate = Search::Candidate;

    FolderWalk(Notices& notes, Search::Work& work) : m_notes(notes), m_work(work) {}

    void append(const QString& folder, Place place, const QString& where = {}, int depth = 0)
    {
        if (folder.isEmpty() || m_seen.contains(folder))
            return;
        m_seen.insert(folder);
        m_candidates.append({folder, FoundProfile{{}, place, where}});
        // What a save folder holds is told when asked: a profile may come or go meanwhile.
        look(SearchedPlace::Kind::SaveFolder, SearchedPlace::Finding::Missing, folder, depth);
    }

    // The save folders inside a Windows user folder of a Proton or Wine prefix.
    void appendUserFolders(const QString& userFolder, Place place, const QString& where, int depth)
    {
        for (const QString& documents : DocumentsNames)
            append(userFolder + u'/' + documents + u'/' + GameFolders::saveSubfolder(), place, where, depth);
    }

    // A place looked at, for the programs to name.
    void look(SearchedPlace::Kind kind, SearchedPlace::Finding finding, const QString& path, int depth,
              const QString& sameAs = {})
    {
        m_places.append({kind, finding, path, sameAs, 0, depth});
    }

    QString folderIdentity(const QString& path)
    {
        ++m_work.folderLooks;
        return PlatformFolders::folderIdentity(path);
    }

    QString existingFolder(const QString& path)
    {
        return folderIdentity(path).isEmpty() ? QString() : PlatformFolders::realFolder(path);
    }

    // Reads a libraryfolders.vdf; a file that is missing, cannot be read or is no regular file
    // names no library. A file larger than a Steam library list can be is passed over with a
    // note, so that a damaged or planted file cannot hold up the start.
    QByteArray readLibraryFolders(const QString& path)
    {
        // One byte more than the limit tells a file over it from one that just fits.
        const std::optional<QByteArray> text =
            PlatformFolders::readRegularFile(path, SteamLibraryFolders::MaxFileSize + 1);
        if (!text)
            return {};
        m_work.bytesRead += text->size();
        if (text->size() > SteamLibraryFolders::MaxFileSize) {
            m_notes.append(
                Notice::message(u"LIBRARY_TOO_LARGE"_s, {QDir::toNativeSeparators(path),
                                                         QString::number(SteamLibraryFolders::MaxFileSize / 1024)}));
            return {};
        }
        return *text;
    }

    const QList<Candidate>& candidates() const { return m_candidates; }
    QList<SearchedPlace>& places() { return m_places; }

private:
    Notices& m_notes;
    Search::Work& m_work;
    QList<Candidate> m_candidates;
    QList<SearchedPlace> m_places;
    QSet<QString> m_seen;
};

// The Windows user folder of the game's Proton prefix inside a Steam library.
QString protonUserFolder(const QString& library)
{
    return library + u'/' + GameFolders::protonPrefix() + u"/drive_c/users/steamuser"_s;
}

// Libraries without the game's prefix named one by one under each Steam installation; a list
// may name thousands, and the rest are counted.
constexpr int NamedLibrariesWithoutPrefix = 8;

// The game's Proton user folder in every Steam library that has one: the Steam roots that exist,
// then the libraries each lists. A library without the game's prefix cannot hold its save, so it
// costs one look at the disk however many libraries a file lists.
void appendProtonFolders(FolderWalk& walk, const QString& home)
{
    using Kind = SearchedPlace::Kind;
    using Finding = SearchedPlace::Finding;
    const QList<std::pair<QString, Kind>> roots{
        {home + u"/.steam/steam"_s, Kind::Steam},
        {home + u"/.local/share/Steam"_s, Kind::Steam},
        {home + u"/.var/app/com.valvesoftware.Steam/data/Steam"_s, Kind::FlatpakSteam}};
    QSet<QString> named;
    // A prefix reached through a link, or through two spellings of a path, counts once; so does a
    // Steam root, which ~/.steam/steam usually links to.
    QHash<QString, QString> prefixes;
    QHash<QString, QString> rootsSeen;
    int withoutPrefix = 0;
    qsizetype unnamed = 0;
    const auto add = [&](const QString& library) {
        if (named.contains(library))
            return;
        named.insert(library);
        const QString userFolder = protonUserFolder(library);
        const QString identity = walk.folderIdentity(userFolder);
        if (identity.isEmpty()) {
            if (withoutPrefix++ < NamedLibrariesWithoutPrefix)
                walk.look(Kind::SteamLibrary, Finding::Present, library, 1);
            else
                ++unnamed;
        } else if (const auto seen = prefixes.constFind(identity); seen != prefixes.cend()) {
            walk.look(Kind::SteamLibrary, Finding::SameAs, library, 1, *seen);
        } else {
            prefixes.insert(identity, library);
            walk.look(Kind::SteamLibrary, Finding::GamePrefix, library, 1);
            walk.appendUserFolders(userFolder, Place::SteamPrefix, library, 2);
        }
    };
    for (const auto& [root, kind] : roots) {
        const QString rootFolder = walk.existingFolder(root);
        if (rootFolder.isEmpty()) {
            walk.look(kind, Finding::Missing, root, 0);
            continue;
        }
        if (const auto seen = rootsSeen.constFind(rootFolder); seen != rootsSeen.cend()) {
            walk.look(kind, Finding::SameAs, root, 0, *seen);
            continue;
        }
        rootsSeen.insert(rootFolder, root);
        walk.look(kind, Finding::Present, root, 0);
        withoutPrefix = 0;
        unnamed = 0;
        add(rootFolder);
        const QByteArray vdf = walk.readLibraryFolders(rootFolder + u"/steamapps/libraryfolders.vdf"_s);
        for (const QString& library : SteamLibraryFolders::paths(vdf)) {
            if (QDir::isAbsolutePath(library))
                add(library);
        }
        if (unnamed > 0) {
            walk.look(Kind::MoreLibraries, Finding::Present, {}, 1);
            walk.places().last().count = unnamed;
        }
    }
}

void walkFolders(FolderWalk& walk, const Environment& environment)
{
    if (!environment.documents.isEmpty()) {
        QString documents = environment.documents;
        if (environment.platform == Environment::Platform::Windows)
            documents.replace(u'\\', u'/');
        walk.append(QDir::cleanPath(documents + u'/' + GameFolders::saveSubfolder()), Place::Documents);
    }
    if (environment.platform != Environment::Platform::Linux || environment.home.isEmpty())
        return;

    appendProtonFolders(walk, environment.home);

    const QString named = environment.winePrefix.isEmpty() ? environment.home + u"/.wine"_s : environment.winePrefix;
    const QString prefix = walk.existingFolder(named);
    walk.look(SearchedPlace::Kind::WinePrefix,
              prefix.isEmpty() ? SearchedPlace::Finding::Missing : SearchedPlace::Finding::Present,
              prefix.isEmpty() ? named : prefix, 0);
    if (!prefix.isEmpty() && !environment.userName.isEmpty())
        walk.appendUserFolders(prefix + u"/drive_c/users/"_s + environment.userName, Place::WinePrefix, prefix, 1);
}

QString profileIn(const QString& folder)
{
    const QString path = folder + u'/' + profileFileName();
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

Environment Environment::current()
{
    Environment environment = PlatformFolders::systemFolders();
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
    FolderWalk walk(m_notes, m_work);
    walkFolders(walk, environment);
    m_folders = walk.candidates();
    m_places = walk.places();
}

QList<SearchedPlace> Search::places() const
{
    QList<SearchedPlace> result = m_places;
    for (SearchedPlace& place : result) {
        if (place.kind == SearchedPlace::Kind::SaveFolder) {
            place.finding = !profileIn(place.path).isEmpty() ? SearchedPlace::Finding::Profile
                            : QFileInfo(place.path).isDir()  ? SearchedPlace::Finding::Present
                                                             : SearchedPlace::Finding::Missing;
        }
        place.path = QDir::toNativeSeparators(place.path);
        place.sameAs = QDir::toNativeSeparators(place.sameAs);
    }
    return result;
}

QStringList Search::saveFolders() const
{
    QStringList result;
    for (const Candidate& candidate : m_folders)
        result.append(QDir::toNativeSeparators(candidate.folder));
    return result;
}

QString Search::defaultProfile() const
{
    for (const Candidate& candidate : m_folders) {
        if (const QString path = profileIn(candidate.folder); !path.isEmpty())
            return QDir::toNativeSeparators(path);
    }
    return {};
}

QString Search::openDialogFolder() const
{
    for (const Candidate& candidate : m_folders) {
        if (QFileInfo(candidate.folder).isDir())
            return QDir::toNativeSeparators(candidate.folder);
    }
    return {};
}

QList<FoundProfile> Search::profiles() const
{
    QList<FoundProfile> result;
    // Proton's "My Documents" is a link to "Documents", and a folder or a file may be linked from
    // one place to another: one file is listed once, by the name the search reached first.
    QList<FileIdentity> listed;
    for (const Candidate& candidate : m_folders) {
        if (const QString path = profileIn(candidate.folder); !path.isEmpty()) {
            const FileIdentity identity = FileIdentity::ofPath(path);
            if (identity.valid && listed.contains(identity))
                continue;
            listed.append(identity);
            FoundProfile found = candidate.place;
            found.path = QDir::toNativeSeparators(path);
            found.where = QDir::toNativeSeparators(found.where);
            result.append(found);
        }
    }
    return result;
}

} // namespace ProfileLocations
