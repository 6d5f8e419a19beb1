/*
 * Pulls the library paths out of KeyValues text in one pass, without building a tree. The
 * tokenizer hands out one token per call, and the parser takes them in pairs: a key, then a string
 * or an opening brace. Nesting is just a counter, so a "path" entry counts at whatever depth it
 * stands. Damage anywhere discards the paths gathered before it.
 */
#include "discovery/SteamLibraryFolders.h"

namespace SteamLibraryFolders {

namespace {

// A tokenizer for Valve's KeyValues text: quoted strings with backslash escapes, bare words,
// braces and // comments.
class VdfTokens
{
public:
    enum class Kind { String, Open, Close, End, Broken };

    explicit VdfTokens(const QByteArray& text) : m_text(text) {}

    // Braces and the end of the text leave `value` as it was; after Broken it holds the part read
    // so far.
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
        // Comments are recognised where a token starts, not inside a bare word: a//b is one word.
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
            // The character after a backslash is taken as it is, so an escaped quote does not end
            // the string and D:\\Games is read as D:\Games.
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

} // namespace

QStringList paths(const QByteArray& vdf)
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
            // A block still open here means the text was cut short.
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
        // A key followed by a closing brace, the end or an unfinished string has no value.
        default:
            return {};
        }
    }
}

} // namespace SteamLibraryFolders
