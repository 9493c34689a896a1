#pragma once

#include "reader/text_decoding.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct LoadedBook;

// The text of a book, held compact. A plain-text file stays as its own bytes, with an index
// of checkpoints (every 4 KB: byte offset and decoded position), and any window of it is
// decoded on request at a cost that does not depend on where the window lies. An RTF
// document, small by nature, is decoded whole and kept as UTF-16.
// Positions and lengths count UTF-16 units of the decoded text, as QString does; every line
// end is one "\n". Copies share the data. A text whose rest is still being read grows at its
// end; whatever has been handed out of it never changes, save where the rest shows the first
// part to be in another encoding (see readInBackground()).
// It does not read files (loadBookText() does) nor cut pages.
class BookText {
public:
    BookText(); // the empty text

    // The encoding is told from the bytes, as detectEncoding() does.
    static BookText fromBytes(const QByteArray &bytes);

    // How the bytes were read; nothing for a text given as a string. Waits for the whole text.
    std::optional<TextEncoding> encoding() const;
    // Waits for the whole text.
    qsizetype length() const;
    bool isEmpty() const { return length() == 0; }
    // `upTo`, or the length where the text ends sooner; waits only until that can be told.
    qsizetype extent(qsizetype upTo) const;
    // Whether the text up to `upTo`, or its end, is there already: then nothing up to it waits.
    bool hasArrived(qsizetype upTo) const;
    bool isComplete() const;

    // The decoded units [from, from + n), clipped to the text; n < 0 means up to the end. Waits
    // for the units that have not arrived yet.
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
    // As read(), but returns once the first `foregroundBytes` are in: the rest is read on a thread
    // of the program's pool while the text is in use, and stops when nobody holds the text any
    // more. Nothing when the first part cannot be read; a later failure ends the text where the
    // reading stopped. Where the rest shows that the part handed out as UTF-8 is Windows-1251
    // after all (a byte that is no UTF-8 far in), the text is indexed again in that encoding and
    // `redecided` is called, on the reading thread.
    static std::optional<BookText> readInBackground(qsizetype size, ReadBlock read, qsizetype foregroundBytes,
        std::function<void()> redecided = {}, qsizetype blockBytes = DefaultBlockBytes);

private:
    struct Data;
    class Assembly;
    class Reading;
    explicit BookText(std::shared_ptr<const Data> data);
    std::unique_lock<std::mutex> settled(qsizetype upTo) const;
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
// It returns once the first megabyte is in; the rest follows in the background, as
// BookText::readInBackground() says, and `redecided` is called as it says.
LoadedBook loadBookText(const QString &path, std::function<void()> redecided = {});

// Writes the text as Rich Text Format, replacing the file at once (a new file is renamed over
// the old one), so that a failed save leaves the old file as it was.
std::optional<TextFileError> saveRtfFile(const QString &path, QStringView text);
