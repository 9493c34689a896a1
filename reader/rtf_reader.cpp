/*
 * Extracts the plain text of a Rich Text Format document in one pass over its bytes. The parser's
 * main loop sends braces to a stack of group states, backslashes to the control reader, and other
 * bytes to the text decoder. Control words are looked up in a table and acted on by kind: they
 * emit a character, change the state of the innermost group, or set the fonts and code pages by
 * which later bytes are decoded. Text is kept only while the innermost group's destination is
 * Text. Order matters, since a byte is decoded with the settings read before it.
 */
#include "reader/rtf_reader.h"

#include "reader/cp1251.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <vector>

namespace {

// Deeper groups share the state of the innermost one kept; real documents nest a few dozen.
constexpr int MaxDepth = 256;
// Longer control words do not exist; longer runs of letters are read through and ignored.
constexpr int MaxWordLength = 32;

// Indexed by the byte less 0x80, so it serves 0x80 to 0x9F only; 0xFFFD is the replacement
// character.
constexpr std::array<char16_t, 32> cp1252Controls = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, // 0x88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178, // 0x98
};

// Decodes each byte by itself. Those below 0x80 are returned as they are whatever the code page,
// so only the upper half depends on the font.
char16_t decodeByte(uchar byte, int codePage)
{
    if (byte < 0x80)
        return byte;
    if (codePage == 1251)
        return cp1251::toUnicodeTable[byte];
    // 1252 (Latin-1 from 0xA0), and the fallback for every code page without a table.
    return byte >= 0xA0 ? char16_t(byte) : cp1252Controls[byte - 0x80];
}

constexpr int CyrillicCharset = 204;
constexpr int DefaultCharset = 1;

enum class Action : uchar {
    Emit, // a character
    ParagraphMark, // \par
    PageBreak, // ends the paragraph, if one is open
    Destination, // a group whose content is not text
    FontTable,
    Unicode,
    FallbackLength,
    Binary,
    Font,
    FontCharset,
    FontCodePage,
    DocumentCodePage,
    CharacterSet, // \ansi, \mac, \pc, \pca: the code page before \ansicpg
    DefaultFont,
    Plain,
};

// What value means depends on the action: the character for Emit, the code page number for
// CharacterSet. The other actions leave it at 0.
struct Word {
    std::string_view name;
    Action action;
    char16_t value = 0;
};

// The entries may stand in any order, because findWord() sorts pointers to them, but each name
// should appear once. Names are matched with their case. A word that is missing here is ignored,
// and the text of its group is still kept, so a group whose text must not show needs a Destination
// entry.
constexpr Word words[] = {
    { "par", Action::ParagraphMark },
    { "line", Action::Emit, u'\n' },
    { "row", Action::Emit, u'\n' },
    { "nestrow", Action::Emit, u'\n' },
    { "page", Action::PageBreak },
    { "sect", Action::PageBreak },
    { "tab", Action::Emit, u'\t' },
    { "cell", Action::Emit, u'\t' },
    { "nestcell", Action::Emit, u'\t' },
    { "emdash", Action::Emit, 0x2014 },
    { "endash", Action::Emit, 0x2013 },
    { "emspace", Action::Emit, 0x2003 },
    { "enspace", Action::Emit, 0x2002 },
    { "qmspace", Action::Emit, 0x2005 },
    { "lquote", Action::Emit, 0x2018 },
    { "rquote", Action::Emit, 0x2019 },
    { "ldblquote", Action::Emit, 0x201C },
    { "rdblquote", Action::Emit, 0x201D },
    { "bullet", Action::Emit, 0x2022 },
    { "zwj", Action::Emit, 0x200D },
    { "zwnj", Action::Emit, 0x200C },
    { "zwbo", Action::Emit, 0x200B },
    { "ltrmark", Action::Emit, 0x200E },
    { "rtlmark", Action::Emit, 0x200F },
    { "fonttbl", Action::FontTable },
    { "u", Action::Unicode },
    { "uc", Action::FallbackLength },
    { "bin", Action::Binary },
    { "f", Action::Font },
    { "fcharset", Action::FontCharset },
    { "cpg", Action::FontCodePage },
    { "ansicpg", Action::DocumentCodePage },
    { "ansi", Action::CharacterSet, 1252 },
    { "mac", Action::CharacterSet, 10000 },
    { "pc", Action::CharacterSet, 437 },
    { "pca", Action::CharacterSet, 850 },
    { "deff", Action::DefaultFont },
    { "plain", Action::Plain },
    // Groups without text of the document, or with text that is not part of the running text.
    { "annotation", Action::Destination },
    { "atnauthor", Action::Destination },
    { "atnid", Action::Destination },
    { "author", Action::Destination },
    { "colortbl", Action::Destination },
    { "comment", Action::Destination },
    { "datafield", Action::Destination },
    { "fldinst", Action::Destination },
    { "footer", Action::Destination },
    { "footerf", Action::Destination },
    { "footerl", Action::Destination },
    { "footerr", Action::Destination },
    { "footnote", Action::Destination },
    { "ftncn", Action::Destination },
    { "ftnsep", Action::Destination },
    { "ftnsepc", Action::Destination },
    { "aftncn", Action::Destination },
    { "aftnsep", Action::Destination },
    { "aftnsepc", Action::Destination },
    { "header", Action::Destination },
    { "headerf", Action::Destination },
    { "headerl", Action::Destination },
    { "headerr", Action::Destination },
    { "info", Action::Destination },
    { "keywords", Action::Destination },
    { "listtable", Action::Destination },
    { "listoverridetable", Action::Destination },
    { "listtext", Action::Destination },
    { "nonesttables", Action::Destination },
    { "nonshppict", Action::Destination },
    { "operator", Action::Destination },
    { "pict", Action::Destination },
    { "pn", Action::Destination },
    { "pntext", Action::Destination },
    { "pntxta", Action::Destination },
    { "pntxtb", Action::Destination },
    { "revtbl", Action::Destination },
    { "rsidtbl", Action::Destination },
    { "stylesheet", Action::Destination },
    { "subject", Action::Destination },
    { "template", Action::Destination },
    { "title", Action::Destination },
    { "txe", Action::Destination },
    { "xe", Action::Destination },
    { "tc", Action::Destination },
};

const Word *findWord(std::string_view name)
{
    // Built at the first call and kept; the pointers stay good because the table itself is
    // constant and static.
    static const std::vector<const Word *> sorted = [] {
        std::vector<const Word *> v;
        for (const Word &w : words)
            v.push_back(&w);
        std::sort(v.begin(), v.end(), [](const Word *a, const Word *b) { return a->name < b->name; });
        return v;
    }();
    const auto it = std::lower_bound(
        sorted.begin(), sorted.end(), name, [](const Word *w, std::string_view n) { return w->name < n; });
    // The search gives the first name not less than the one sought, so "pag" would land on "page";
    // the comparison turns that into nullptr.
    return it != sorted.end() && (*it)->name == name ? *it : nullptr;
}

// Text reaches the result, Skip drops it, and FontTable drops it too but lets \f, \fcharset and
// \cpg describe fonts.
enum class Destination : uchar { Text, Skip, FontTable };

// The settings that end with their group: an inner group starts with a copy of the outer one's,
// and closing it brings the outer ones back.
struct GroupState {
    Destination destination = Destination::Text;
    int fallbackLength = 1; // \ucN: characters after \uN that stand in for it elsewhere
    int font = -1; // \fN; -1 until one is chosen: the default font
};

inline bool isLetter(uchar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(uchar c) { return c >= '0' && c <= '9'; }

int hexValue(uchar c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The result is stored when \fcharset is read, so for the default charset it is the document code
// page known at that moment; a later \ansicpg does not alter it.
int codePageOfCharset(int charset, int documentCodePage)
{
    if (charset == CyrillicCharset)
        return 1251;
    if (charset == DefaultCharset)
        return documentCodePage;
    return 1252; // ANSI, symbol, and the character sets we have no table for
}

// Serves one run() over one input. It keeps pointers into the caller's bytes, not a copy, so those
// must outlive the parser.
class RtfParser {
public:
    explicit RtfParser(QByteArrayView rtf)
        : m_p(reinterpret_cast<const uchar *>(rtf.data()))
        , m_end(m_p + rtf.size())
    {
        // Only a first guess at the size, to save reallocations; the string grows if the text is
        // longer.
        m_text.reserve(rtf.size() / 2);
    }

    QString run()
    {
        while (m_p < m_end) {
            const uchar c = *m_p++;
            switch (c) {
            case '{': openGroup(); break;
            case '}':
                // Whatever follows the outermost group's closing brace is not read.
                if (!closeGroup())
                    return finish();
                break;
            case '\\': readControl(); break;
            // Line breaks in the file merely wrap its lines; paragraphs come from control words.
            // They use up no fallback either.
            case '\r':
            case '\n': break;
            default: textByte(c); break;
            }
        }
        return finish();
    }

private:
    // The pointer goes stale as soon as a group opens or closes, so it is fetched anew for each
    // control word.
    GroupState *state() { return m_groups.empty() ? nullptr : &m_groups.back(); }
    bool inText() { return !m_groups.empty() && m_groups.back().destination == Destination::Text; }

    void openGroup()
    {
        m_pendingFallback = 0;
        if (m_groups.empty())
            m_groups.emplace_back();
        else if (m_groups.size() < MaxDepth)
            m_groups.push_back(m_groups.back());
        else
            ++m_overflow;
    }

    // False when the outermost group closes: the document ends there.
    bool closeGroup()
    {
        m_pendingFallback = 0;
        // Groups past the limit were only counted, so their braces are paid off first. With 258
        // groups open, two closings lower the count and the third pops a state.
        if (m_overflow > 0) {
            --m_overflow;
            return true;
        }
        // A stray closing brace before the first group does not end the document.
        if (m_groups.empty())
            return true;
        m_groups.pop_back();
        return !m_groups.empty();
    }

    QString finish()
    {
        // The last paragraph's own mark would leave an empty line at the end. Just one is dropped,
        // and only if nothing was added after it: "a\par b\par" gives two lines without a final
        // break, while a final \line stays.
        if (m_afterParagraphMark > 0 && m_afterParagraphMark == m_text.size())
            m_text.chop(1);
        return m_text;
    }

    // One character of the document; it stands in for the last \uN while fallbacks are pending.
    bool takesFallback()
    {
        if (m_pendingFallback <= 0)
            return false;
        --m_pendingFallback;
        return true;
    }

    // Tests the destination itself, so callers may emit characters without knowing whether the
    // group is being skipped.
    void put(char16_t unit)
    {
        if (inText())
            m_text.append(QChar(unit));
    }

    // Needs an open group; its callers test inText() first. The group's font counts, or the
    // default font if none is chosen, and a font with no entry in the table falls back on the
    // document code page.
    int currentCodePage()
    {
        const int font = m_groups.back().font >= 0 ? m_groups.back().font : m_defaultFont;
        return m_fontCodePages.value(font, m_documentCodePage);
    }

    void textByte(uchar c)
    {
        if (c < 0x20 && c != '\t')
            return; // control bytes are not text, nor fallback characters
        // The destination is tested first, so plain bytes of a skipped group leave the fallback
        // count alone.
        if (!inText() || takesFallback())
            return;
        put(c == '\t' ? u'\t' : decodeByte(c, currentCodePage()));
    }

    void readControl()
    {
        // A backslash as the very last byte has nothing to introduce.
        if (m_p == m_end)
            return;
        if (isLetter(*m_p)) {
            readWord();
            return;
        }
        const uchar symbol = *m_p++;
        if (symbol == '*') {
            // An optional destination: a reader that does not know it skips the group.
            if (GroupState *s = state())
                s->destination = Destination::Skip;
            return;
        }
        // A whole escape counts as one fallback character. The digits of \'3f must be read along
        // with it, or "3f" would turn up in the text.
        if (takesFallback()) {
            if (symbol == '\'')
                readHexByte();
            return;
        }
        switch (symbol) {
        case '\\':
        case '{':
        case '}': put(symbol); break;
        case '\'':
            // The digits are read before the destination is tested, so they are consumed in
            // skipped groups as well.
            if (const int byte = readHexByte(); byte >= 0 && inText())
                put(decodeByte(uchar(byte), currentCodePage()));
            break;
        case '~': put(0x00A0); break;
        case '_': put(0x2011); break;
        case '\t': put(u'\t'); break;
        // A backslash before a line break means the same as \par. For a CR LF pair the CR makes
        // the mark and the main loop passes over the LF, so only one results.
        case '\r':
        case '\n': paragraphMark(); break;
        default: // \- optional hyphen, \: index subentry, \| formula, and unknown symbols
            break;
        }
    }

    // The byte of \'hh, or -1 when the two digits are not there; digits of a broken escape are
    // read and dropped, so that a file cut inside an escape does not end in a stray digit.
    int readHexByte()
    {
        int value = 0;
        for (int digits = 0; digits < 2; ++digits) {
            // A byte that is no hex digit is left unread: in "\'c}" the brace still closes its
            // group.
            const int digit = m_p < m_end ? hexValue(*m_p) : -1;
            if (digit < 0)
                return -1;
            // For \'cf this gives 12 and then 12 * 16 + 15 = 207.
            value = value * 16 + digit;
            ++m_p;
        }
        return value;
    }

    void readWord()
    {
        const uchar *start = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        const qsizetype length = m_p - start;

        bool hasParameter = false;
        qint64 parameter = 0;
        bool negative = false;
        // A minus belongs to the word only if a digit follows; in "\emdash-" it stays in the input
        // as text. The length test keeps the look ahead inside the data.
        if (m_end - m_p >= 2 && *m_p == '-' && isDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        while (m_p < m_end && isDigit(*m_p)) {
            hasParameter = true;
            // Further digits are still consumed, though no longer added, so that they do not
            // appear as text.
            if (parameter < 100000000000LL) // past any meaningful value; keeps it from overflowing
                parameter = parameter * 10 + (*m_p - '0');
            ++m_p;
        }
        // One space ends the word and is part of it; a second one is text.
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        // Brings the number into the range of int before the cast in the call below.
        parameter = std::clamp<qint64>(negative ? -parameter : parameter, INT_MIN, INT_MAX);

        // Tested only here, so that an overlong word's number and space have been read past too.
        if (length > MaxWordLength)
            return;
        const Word *word = findWord(std::string_view(reinterpret_cast<const char *>(start), length));
        handleWord(word, hasParameter, int(parameter));
    }

    // Receives nullptr for a word that is not in the table; the parameter is 0 when none was
    // written.
    void handleWord(const Word *word, bool hasParameter, int parameter)
    {
        GroupState *s = state();
        if (!s)
            return; // before the document's group
        // Comes before the fallback test because the data must be jumped over in either case; its
        // bytes could look like braces or control words. The jump stops at the end of the input.
        if (word && word->action == Action::Binary) {
            // Raw data of the given length follows, whatever the destination.
            if (hasParameter && parameter > 0)
                m_p += std::min<qint64>(parameter, m_end - m_p);
            // The word and its data together count as one fallback character.
            takesFallback();
            return;
        }
        // The order counts: an unknown word also uses up one fallback character before it is
        // ignored.
        if (takesFallback() || !word)
            return;

        switch (word->action) {
        case Action::Emit: put(word->value); break;
        case Action::ParagraphMark: paragraphMark(); break;
        case Action::PageBreak:
            // A break after \par or at the very start adds nothing, so no empty lines arise:
            // "a\page b" and "a\par\page b" both give two lines.
            if (inText() && !m_text.isEmpty() && !m_text.endsWith(u'\n'))
                paragraphMark();
            break;
        case Action::Destination: s->destination = Destination::Skip; break;
        case Action::FontTable:
            // A font table inside a skipped group stays skipped. Groups within the table inherit
            // its destination, so each font's own group is read as part of it.
            if (s->destination == Destination::Text)
                s->destination = Destination::FontTable;
            break;
        case Action::Unicode:
            if (hasParameter)
                unicode(parameter);
            break;
        case Action::FallbackLength:
            // A negative length counts as 0, no fallback at all.
            if (hasParameter)
                s->fallbackLength = std::max(0, parameter);
            break;
        case Action::Font:
            if (!hasParameter)
                break;
            // Inside the font table \fN names the font being described; elsewhere it chooses the
            // font of the text that follows in the group.
            if (s->destination == Destination::FontTable)
                m_fontTableFont = parameter;
            else
                s->font = parameter;
            break;
        case Action::FontCharset:
            if (hasParameter && s->destination == Destination::FontTable && m_fontTableFont >= 0)
                m_fontCodePages.insert(m_fontTableFont, codePageOfCharset(parameter, m_documentCodePage));
            break;
        case Action::FontCodePage:
            // Replaces what \fcharset stored for the same font, if that came earlier; the later of
            // the two holds.
            if (hasParameter && s->destination == Destination::FontTable && m_fontTableFont >= 0)
                m_fontCodePages.insert(m_fontTableFont, parameter);
            break;
        case Action::DocumentCodePage:
            if (hasParameter && parameter > 0)
                m_documentCodePage = parameter;
            break;
        // Also sets the document code page, so \ansicpg takes effect by coming after it, as in
        // "\ansi\ansicpg1251".
        case Action::CharacterSet: m_documentCodePage = word->value; break;
        case Action::DefaultFont:
            if (hasParameter)
                m_defaultFont = parameter;
            break;
        // Back to the default font, which is looked up for each byte and so follows \deff.
        case Action::Plain: s->font = -1; break;
        case Action::Binary: break;
        }
    }

    void paragraphMark()
    {
        if (!inText())
            return;
        m_text.append(u'\n');
        // Lets finish() tell a closing \par from one with text after it, and from a \line.
        m_afterParagraphMark = m_text.size();
    }

    void unicode(int value)
    {
        // Writers give values above 32767 as negative 16-bit numbers.
        const qint64 code = value < 0 ? qint64(value) + 65536 : value;
        if (code >= 0 && code <= 0xFFFF) {
            put(char16_t(code));
        } else if (code <= 0x10FFFF && code > 0) {
            // A code above 0xFFFF does not fit one UTF-16 unit and is stored as a pair.
            put(QChar::highSurrogate(char32_t(code)));
            put(QChar::lowSurrogate(char32_t(code)));
        } else {
            put(0xFFFD);
        }
        m_pendingFallback = m_groups.back().fallbackLength;
    }

    // Moves forward only and does not pass m_end; each read is preceded by a test against it.
    const uchar *m_p;
    const uchar *m_end;
    std::vector<GroupState> m_groups; // the open groups; back() is the innermost
    int m_overflow = 0; // groups opened past MaxDepth, still to be closed
    int m_pendingFallback = 0;
    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    // Stays set from one \fN to the next, as a font's charset comes in a separate word; while it
    // is -1, charsets are ignored.
    int m_fontTableFont = -1; // the font being described in the font table
    // Code page by font number; a font described twice keeps the last one.
    QHash<int, int> m_fontCodePages;
    QString m_text;
    qsizetype m_afterParagraphMark = -1; // text length just after the last \par
};

} // namespace

// Input with no opening brace gives an empty string, and input that breaks off gives the text read
// so far; neither is reported as an error.
QString rtfToPlainText(QByteArrayView rtf) { return RtfParser(rtf).run(); }
