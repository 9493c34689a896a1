#pragma once

#include <QString>
#include <atomic>
#include <optional>

// Where the outside converters are; an empty path means the program is not installed.
// Tests point these at missing files or at stand-ins that misbehave.
struct ConverterPrograms {
    QString antiword; // Word 97-2003 (and older Word) documents, exact on Cyrillic
    QString soffice; // LibreOffice: .doc that antiword refuses, .docx and .odt

    // Both programs as found on PATH now.
    static ConverterPrograms installed();
};

// Why a document could not be turned into text; message() says it in the program's language.
struct DocumentError {
    enum class Reason {
        Missing,
        NotAFile,
        NoPermission,
        TooLarge,
        ReadFailed,
        TextTooLarge, // the converter's text is longer than MaxTextBytes
        Empty, // a file of no bytes is no document at all
        NoConverter, // no installed program reads this kind of document
        Unreadable, // the converters ran and gave no text: damaged, or not a document
        Encrypted, // protected by a password, which no converter is given
        TimeLimit,
        Stopped, // the caller asked for the end of it (ConversionStop)
    };
    Reason reason;
    QString path;
    // the system's words (ReadFailed), the size (TooLarge), the programs wanted (NoConverter), seconds
    QString detail;

    QString message() const;
};

struct ConvertedDocument {
    QString text; // empty when there is an error
    std::optional<DocumentError> error;
};

// Lets another thread end a conversion early: convertDocument() then kills its converter with
// everything that converter started, and returns at once.
class ConversionStop {
public:
    void request() { m_requested.store(true); }
    bool isRequested() const { return m_requested.load(); }

private:
    std::atomic_bool m_requested { false };
};

namespace documentconverter {
// Long enough for LibreOffice to start cold and convert a whole book on a busy machine.
constexpr int DefaultTimeoutMs = 60000;
// The most text a converter may write. A document's text is decoded whole and copied a few
// times on its way to the book, so this bound is far below the one for text files; it is still
// many times the longest novel. A converter that writes more is stopped by the system there.
constexpr qint64 MaxTextBytes = qint64(32) << 20;
} // namespace documentconverter

// The whole text of a word-processor document as one plain string, with every line end one
// "\n" and every paragraph on one line, as loadTextFile() gives a text file.
//
// The bytes decide, not the file name: "{\rtf" is read by our own RTF reader; a Word file
// goes to antiword, and an OLE2 file that antiword cannot read goes on to LibreOffice; a ZIP
// container (.docx, .odt) goes to LibreOffice only. Anything else is given to antiword alone,
// because LibreOffice would take it for plain text and turn junk into "text". A document that
// antiword refuses as encrypted is reported so, and goes no further: without its password no
// converter reads it.
// Each converter runs as a child process in a private temporary folder that is also its home
// and profile, with an argument list, never a shell; its output is judged by itself: a failure
// exit, a crash, or output without a single visible character is a failure, whatever the
// converter says; output over MaxTextBytes is refused as too long (neither the disk nor the
// memory fill up with a runaway converter's output). One time limit covers all the converters of a call; a
// converter that outlives it is killed with everything it started, and no converter process is left running
// when the call returns, nor when the program dies in the middle of one (the folder is then
// removed at the next start: ConversionFolder). antiword prints table rows as "|cell|cell|"; they come out as
// cells joined by tabs, as the RTF reader gives them. A paragraph that itself begins and ends with "|" is
// read as such a row.
//
// It blocks for as long as the converter takes (seconds for LibreOffice) and keeps no state,
// so it may run on any thread: a window that must keep painting runs it with QThread::create()
// or QtConcurrent::run() and shows the result when that thread has finished. A window that
// closes, or that no longer wants the text, ends the call early through `stop`.
ConvertedDocument convertDocument(const QString &path,
    const ConverterPrograms &programs = ConverterPrograms::installed(),
    int timeoutMs = documentconverter::DefaultTimeoutMs, const ConversionStop *stop = nullptr);
