// velarion-make-text: writes a Bulgarian test text of a given size for the benchmarks, made of
// words from the Debian word list, in Windows-1251 with CR LF or in UTF-8. The same seed and
// size give the same bytes on every machine: it uses its own random generator, not <random>'s
// distributions, whose results differ between standard libraries.
//   velarion-make-text OUT --mb N [--encoding cp1251|utf8] [--eol crlf|lf] [--seed S]
//                      [--words /usr/share/dict/bulgarian]
// The text has paragraphs from one short line of dialogue to several pages long, chapter
// headings, empty lines, a few tabs and, rarely, a word longer than a line, so that page cutting
// meets every case a real book brings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// SplitMix64: tiny, fast, and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n).
    std::uint64_t below(std::uint64_t n) { return n ? next() % n : 0; }
    // Uniform in [low, high].
    int between(int low, int high) { return low + int(below(std::uint64_t(high - low + 1))); }
    bool chance(int percent) { return below(1000) < std::uint64_t(percent * 10); }
    bool permille(int perThousand) { return below(1000) < std::uint64_t(perThousand); }

private:
    std::uint64_t m_state;
};

// The text is built in Windows-1251, where a Bulgarian letter is one byte, and turned into
// UTF-8 only when written. These are the few non-letter characters it uses.
namespace cp1251 {
    constexpr char Ellipsis = char(0x85);
    constexpr char LowQuote = char(0x84); // „
    constexpr char HighQuote = char(0x93); // “
    constexpr char EmDash = char(0x97);
    constexpr char Numero = char(0xB9); // №
} // namespace cp1251

std::string utf8Of(unsigned char c)
{
    auto encode = [](unsigned code) {
        std::string out;
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
        return out;
    };
    if (c < 0x80)
        return std::string(1, char(c));
    if (c >= 0xC0)
        return encode(0x0410 + (c - 0xC0));
    switch (c) {
    case 0x84: return encode(0x201E);
    case 0x85: return encode(0x2026);
    case 0x93: return encode(0x201C);
    case 0x97: return encode(0x2014);
    case 0xB9: return encode(0x2116);
    }
    std::fprintf(stderr, "no UTF-8 form for byte 0x%02X\n", c);
    std::exit(1);
}

// A word of the list in Windows-1251, or empty when it holds a letter outside А..я.
std::string toCp1251(const std::string &utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        if ((b & 0xE0) != 0xC0 || i + 1 >= utf8.size())
            return {};
        const unsigned code = ((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
        if (code < 0x0410 || code > 0x044F)
            return {};
        out += char(0xC0 + (code - 0x0410));
        i += 2;
    }
    return out;
}

char upper(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0xE0 ? char(b - 0x20) : c;
}

// Short words make up much of real prose; the list alone would give words twice as long.
const char *const CommonWords[] = { "и", "на", "в", "да", "се", "че", "не", "от", "за", "с", "по", "като",
    "а", "но", "ще", "го", "му", "си", "е", "са", "той", "тя", "те", "ние", "какво", "когато", "тук", "там",
    "още", "вече", "само", "до", "при", "след", "без", "много", "малко", "беше", "бяха", "един", "една",
    "всичко", "нищо", "защото", "ако", "или", "ми", "ни", "им", "я", "ги", "къде" };

class TextMaker {
public:
    TextMaker(std::vector<std::string> words, std::uint64_t seed)
        : m_words(std::move(words))
        , m_random(seed)
    {
        for (const char *word : CommonWords)
            m_common.push_back(toCp1251(word));
    }

    // Appends one paragraph and its line end (or ends) to `out`; stops early, at the end of a
    // sentence, once `out` holds `limit` bytes.
    void paragraph(std::string &out, std::size_t limit)
    {
        const int kind = int(m_random.below(1000));
        if (kind < 15) {
            heading(out);
        } else {
            int sentences;
            if (kind < 200) {
                out += cp1251::EmDash; // a line of dialogue
                out += ' ';
                sentences = m_random.between(1, 2);
            } else if (kind < 960) {
                sentences = m_random.between(1, 8);
            } else if (kind < 995) {
                sentences = m_random.between(10, 60);
            } else {
                sentences = m_random.between(150, 900); // several pages without a break
            }
            if (m_random.chance(5))
                out += '\t';
            for (int i = 0; i < sentences && out.size() < limit; ++i) {
                if (i > 0)
                    out += ' ';
                sentence(out);
            }
        }
        lineEnd(out);
        const int blank = int(m_random.below(100));
        for (int i = blank < 85 ? 0 : blank < 97 ? 1 : 3; i > 0; --i)
            lineEnd(out);
    }

    void setEol(std::string eol) { m_eol = std::move(eol); }

private:
    void lineEnd(std::string &out) { out += m_eol; }

    void heading(std::string &out)
    {
        lineEnd(out);
        for (const char c : toCp1251("ГЛАВА"))
            out += c;
        out += m_random.chance(50) ? ' ' : '\t';
        out += std::to_string(++m_chapter);
        lineEnd(out);
    }

    void word(std::string &out)
    {
        if (m_random.chance(45)) {
            out += m_common[m_random.below(m_common.size())];
        } else if (m_random.permille(3)) {
            out += std::to_string(m_random.between(1, 1999));
        } else {
            out += m_words[m_random.below(m_words.size())];
        }
    }

    void sentence(std::string &out)
    {
        const bool quoted = m_random.chance(4);
        if (quoted)
            out += cp1251::LowQuote;
        const std::size_t first = out.size();
        if (m_random.permille(1)) {
            // A "word" wider than any pane: the pane must break it anywhere.
            for (int i = m_random.between(150, 400); i > 0; --i)
                out += char(0xE0 + m_random.below(32));
        } else {
            const int count = m_random.chance(10) ? m_random.between(18, 40) : m_random.between(3, 16);
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    out += ' ';
                word(out);
                if (i + 1 < count && m_random.chance(9))
                    out += ',';
                if (i + 1 < count && m_random.permille(3)) {
                    out += ' ';
                    out += cp1251::Numero;
                }
            }
        }
        out[first] = upper(out[first]);
        const int end = int(m_random.below(100));
        out += end < 80 ? '.' : end < 88 ? '?' : end < 94 ? '!' : cp1251::Ellipsis;
        if (quoted)
            out += cp1251::HighQuote;
    }

    std::vector<std::string> m_words;
    std::vector<std::string> m_common;
    Random m_random;
    std::string m_eol = "\r\n";
    int m_chapter = 0;
};

std::string flag(int argc, char *argv[], const char *name, const char *fallback)
{
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    }
    return fallback;
}

int usage()
{
    std::fprintf(stderr,
        "usage: velarion-make-text OUT --mb N [--encoding cp1251|utf8] [--eol crlf|lf] [--seed S] "
        "[--words PATH]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || argv[1][0] == '-')
        return usage();
    const std::string outPath = argv[1];
    const double megabytes = std::atof(flag(argc, argv, "--mb", "0").c_str());
    const std::string encoding = flag(argc, argv, "--encoding", "cp1251");
    const bool utf8 = encoding == "utf8";
    const std::string eol = flag(argc, argv, "--eol", utf8 ? "lf" : "crlf");
    const std::uint64_t seed = std::strtoull(flag(argc, argv, "--seed", "1").c_str(), nullptr, 10);
    const std::string wordsPath = flag(argc, argv, "--words", "/usr/share/dict/bulgarian");
    if (megabytes <= 0 || (!utf8 && encoding != "cp1251") || (eol != "crlf" && eol != "lf"))
        return usage();

    std::ifstream list(wordsPath);
    std::vector<std::string> words;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string word = toCp1251(line);
        if (!word.empty())
            words.push_back(std::move(word));
    }
    if (words.empty()) {
        std::fprintf(stderr, "no words in %s (Debian package wbulgarian)\n", wordsPath.c_str());
        return 1;
    }

    std::FILE *out = std::fopen(outPath.c_str(), "wb");
    if (!out) {
        std::perror(outPath.c_str());
        return 1;
    }
    TextMaker maker(std::move(words), seed);
    maker.setEol(eol == "crlf" ? "\r\n" : "\n");
    // The size is counted in the output encoding; the last paragraph stops at the first sentence
    // end past it.
    const std::uint64_t target = std::uint64_t(megabytes * 1024 * 1024);
    std::uint64_t written = 0;
    std::string chunk;
    std::string converted;
    while (written < target) {
        chunk.clear();
        // Roughly: UTF-8 takes about 1.8 bytes per Windows-1251 byte of this text.
        const std::size_t left = std::size_t(target - written);
        maker.paragraph(chunk, utf8 ? left / 2 + 1 : left);
        const std::string *bytes = &chunk;
        if (utf8) {
            converted.clear();
            for (const char c : chunk)
                converted += utf8Of(static_cast<unsigned char>(c));
            bytes = &converted;
        }
        if (std::fwrite(bytes->data(), 1, bytes->size(), out) != bytes->size()) {
            std::perror(outPath.c_str());
            return 1;
        }
        written += bytes->size();
    }
    if (std::fclose(out) != 0) {
        std::perror(outPath.c_str());
        return 1;
    }
    std::printf("%s: %llu bytes, %s, seed %llu\n", outPath.c_str(), static_cast<unsigned long long>(written),
        encoding.c_str(), static_cast<unsigned long long>(seed));
    return 0;
}
