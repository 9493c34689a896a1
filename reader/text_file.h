#pragma once

#include "reader/text_decoding.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct LoadedBook;

// The text of a book, held compact. A plain-text file stays as its own bytes, with an index
// of checkpoints (every 4 KB: byte offset and decoded position), and any window of it is
// decoded on request at a cost that does not depend on where the window lies. An RTF
// document, small by nature, is decoded whole and kept as UTF-16.
// Positions and lengths count UTF-16 units of the decoded text, as QString does; every line
// end is one "\n". It never changes once made, and copies share the data.
// It does not read files (loadBookText() does) nor cut pages.
class BookText {
public:
    BookText(); // the empty text

    // The encoding is told from the bytes, as detectEncoding() does.
    static BookText fromBytes(const QByteArray &bytes);

    // How the bytes were read; nothing for a text given as a string.
    std::optional<TextEncoding> encoding() const;
    qsizetype length() const;
    bool isEmpty() const { return length() == 0; }

    // The decoded units [from, from + n), clipped to the text; n < 0 means up to the end.
    // A window may cut a surrogate pair (and then holds one half of it), so that windows
    // laid end to end always give back the whole text.
    QString mid(qsizetype from, qsizetype n = -1) const;
    // The same into a buffer the caller keeps, replacing its content.
    void midInto(QString &out, qsizetype from, qsizetype n) const;
    QString toString() const { return mid(0); }

    // Fills `into` with up to `max` bytes of the text and gives how many: 0 at its end, less
    // than 0 when reading fails.
    using ReadBlock = std::function<qint64(char *into, qint64 max)>;
    static constexpr qsizetype DefaultBlockBytes = qsizetype(1) << 20;
    // Reads a text of at most `size` bytes through `read`, in blocks of `blockBytes`, into memory
    // of the book's own, telling its encoding and indexing it block by block while the bytes are
    // fresh in the cache: one pass, and the source is never read twice. The encoding is what
    // detectEncoding() gives for the whole text. Nothing when a read fails.
    static std::optional<BookText> read(
        qsizetype size, const ReadBlock &read, qsizetype blockBytes = DefaultBlockBytes);

private:
    struct Data;
    class Assembly;
    explicit BookText(std::shared_ptr<const Data> data);
    std::shared_ptr<const Data> d;
};

// Why a text file could not be read or written; message() says it in the program's language.
struct TextFileError {
    enum class Reason { Missing, NotAFile, NoPermission, TooLarge, ReadFailed, WriteFailed };
    Reason reason;
    QString path;
    QString detail; // the system's reason in Bulgarian, where it gave any

    QString message() const;
};

struct LoadedText {
    QString text;
    TextEncoding encoding = TextEncoding::Windows1251;
    std::optional<TextFileError> error;
};

// A text file decoded whole: RTF, UTF-8 or Windows-1251 as its bytes tell.
// An empty file is an empty text, not an error.
LoadedText loadTextFile(const QString &path);

struct LoadedBook {
    BookText text;
    std::optional<TextFileError> error;
};

// A text file as a BookText: the bytes are read once into memory of the book's own and kept,
// not decoded. The book never depends on the file again: another program may shorten, rewrite
// or remove it while the book is open (a memory map would die or change with the file).
LoadedBook loadBookText(const QString &path);

// Writes the text as Rich Text Format, replacing the file at once (a new file is renamed over
// the old one), so that a failed save leaves the old file as it was.
std::optional<TextFileError> saveRtfFile(const QString &path, QStringView text);
