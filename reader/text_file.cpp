#include "reader/text_file.h"

#include "app/system_reason.h"
#include "reader/file_check.h"
#include "reader/rtf_reader.h"
#include "reader/rtf_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

// Spacing of the index, in bytes: a window decodes at most this much before its first unit.
constexpr qsizetype CheckpointSpacing = 4096;
// How far past a checkpoint's place the index looks: three continuation bytes and a line feed.
constexpr qsizetype CheckpointLookahead = 8;

struct Checkpoint {
    qsizetype byte; // offset into the text's bytes, between whole characters
    qsizetype position; // the decoded position of that byte
};

// Memory of the book's own for a text's bytes. A large buffer is asked for in huge pages where
// the system has them: on the virtual machines measured, the first touch of fresh 4 KB pages
// cost ten times more than reading the file, and later passes over them several times more
// again (docs/BENCHMARKS.md, "First spread of a big work").
class ByteBuffer {
public:
    explicit ByteBuffer(qsizetype size)
    {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
        if (size >= HugePage) {
            // Mapped one huge page larger, so that the buffer can start on a huge page's boundary.
            m_mappedBytes = (size + 2 * HugePage - 1) & ~(HugePage - 1);
            void *mapped
                = ::mmap(nullptr, m_mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped != MAP_FAILED) {
                m_mapped = static_cast<char *>(mapped);
                m_data
                    = reinterpret_cast<char *>((quintptr(m_mapped) + HugePage - 1) & ~quintptr(HugePage - 1));
                ::madvise(m_data, m_mappedBytes - (m_data - m_mapped), MADV_HUGEPAGE);
                return;
            }
        }
#endif
        m_owned.reset(new char[std::max<qsizetype>(size, 1)]);
        m_data = m_owned.get();
    }
    ~ByteBuffer()
    {
#ifdef Q_OS_LINUX
        if (m_mapped)
            ::munmap(m_mapped, m_mappedBytes);
#endif
    }
    ByteBuffer(const ByteBuffer &) = delete;
    ByteBuffer &operator=(const ByteBuffer &) = delete;

    char *data() const { return m_data; }

private:
    static constexpr qsizetype HugePage = qsizetype(2) << 20;
    std::unique_ptr<char[]> m_owned;
    char *m_mapped = nullptr;
    qsizetype m_mappedBytes = 0;
    char *m_data = nullptr;
};

} // namespace

struct BookText::Data {
    std::optional<TextEncoding> encoding;
    QString decoded; // the whole text, when it is not kept as bytes
    std::unique_ptr<ByteBuffer> buffer; // the bytes as read, or
    QByteArray repaired; // UTF-8 read with invalid bytes, each replaced
    QByteArrayView bytes; // the bytes of whichever holds them
    qsizetype begin = 0; // past a byte-order mark
    std::vector<Checkpoint> checkpoints;
    qsizetype length = 0;
    qsizetype indexed = 0; // the index covers text()[0, indexed)

    // While the rest is read on another thread, `lock` guards every field above and `grown`
    // wakes those that wait for more. `complete` turns true last, once they are final: from then
    // on they are read without the lock.
    mutable std::mutex lock;
    mutable std::condition_variable grown;
    std::atomic<bool> complete { true };

    bool keptAsBytes() const { return encoding && *encoding != TextEncoding::Rtf; }
    QByteArrayView text() const { return bytes.sliced(begin); }

    void restartIndex()
    {
        checkpoints.clear();
        length = 0;
        indexed = 0;
    }

    // Indexes text()[0, available) in `encoding`. While more bytes are to come, it stops where
    // a checkpoint could depend on bytes not yet there, so the index comes out the same
    // whatever the blocks were.
    void extendIndex(qsizetype available, TextEncoding encoding, bool complete)
    {
        const QByteArrayView all = text().first(available);
        const auto *p = reinterpret_cast<const uchar *>(all.data());
        const bool utf8 = encoding == TextEncoding::Utf8;
        if (checkpoints.empty())
            checkpoints.push_back({ 0, 0 });
        while (indexed < available) {
            if (!complete && indexed + CheckpointSpacing + CheckpointLookahead > available)
                return;
            const qsizetype start = indexed;
            qsizetype next = std::min(start + CheckpointSpacing, available);
            if (utf8) {
                while (next < available && (p[next] & 0xC0) == 0x80)
                    ++next;
            }
            if (next < available && p[next - 1] == '\r' && p[next] == '\n')
                ++next;
            length += decodedLength(all.sliced(start, next - start), encoding);
            if (next < available)
                checkpoints.push_back({ next, length });
            indexed = next;
        }
    }
};

// Puts a BookText together from bytes that arrive in order: tells the encoding from the first
// bytes where they decide it (RTF, a byte-order mark) and otherwise from a UTF-8 scan that goes
// along with the bytes, and indexes them meanwhile in the encoding that the scan still allows.
// While every byte so far is valid UTF-8 the text is indexed as UTF-8; the first byte that is
// not decides Windows-1251, and the part indexed so far is indexed again from its bytes in
// memory. A text that stays valid UTF-8 without a multi-byte sequence is ASCII, whose index is
// the same in both encodings.
class BookText::Assembly {
public:
    explicit Assembly(std::unique_ptr<ByteBuffer> buffer)
        : m_data(std::make_shared<Data>())
    {
        m_data->buffer = std::move(buffer);
    }

    const std::shared_ptr<Data> &data() const { return m_data; }
    // From now on the text is in use: what has been indexed may have been read.
    void handOut() { m_handedOut = true; }

    // The bytes [0, available) are in the buffer; `complete` once no more will come. True when
    // the text handed out so far was indexed again in another encoding.
    bool arrived(qsizetype available, bool complete)
    {
        Data &d = *m_data;
        d.bytes = QByteArrayView(d.buffer->data(), available);
        if (!d.encoding && !decideFromStart(complete))
            return false;
        if (*d.encoding == TextEncoding::Rtf)
            return false; // decoded whole once complete
        const QByteArrayView text = d.text();
        bool redecided = false;
        if (m_scanning) {
            const QByteArrayView rest = text.sliced(m_scanned);
            const qsizetype whole = complete ? rest.size() : utf8WholeSequencesPrefix(rest);
            const Utf8Scan scan = scanUtf8(rest.first(whole));
            // Text without multi-byte sequences indexes the same in both encodings.
            const bool handedOutAsUtf8 = m_handedOut && m_multiByte;
            m_multiByte = m_multiByte || scan.multiByte;
            m_scanned += whole;
            if (!scan.valid) {
                m_scanning = false;
                m_valid = false;
                if (!m_byteOrderMark) {
                    d.encoding = TextEncoding::Windows1251;
                    d.restartIndex();
                    redecided = handedOutAsUtf8;
                }
            }
        }
        // UTF-8 with a mark and invalid bytes is repaired, and indexed, once complete.
        if (m_valid || !m_byteOrderMark)
            d.extendIndex(text.size(), *d.encoding, complete);
        return redecided;
    }

    BookText finish()
    {
        Data &d = *m_data;
        if (!d.encoding) // an empty text
            d.encoding = TextEncoding::Windows1251;
        switch (*d.encoding) {
        case TextEncoding::Rtf:
            d.decoded = rtfToPlainText(d.bytes);
            d.length = d.decoded.size();
            d.buffer.reset();
            d.bytes = {};
            break;
        case TextEncoding::Utf8:
            if (!m_valid) {
                d.repaired = toValidUtf8(d.text());
                d.buffer.reset();
                d.bytes = d.repaired;
                d.begin = 0;
                d.restartIndex();
                d.extendIndex(d.bytes.size(), TextEncoding::Utf8, true);
            } else if (!m_byteOrderMark && !m_multiByte) {
                d.encoding = TextEncoding::Windows1251;
            }
            break;
        case TextEncoding::Windows1251: break;
        }
        return BookText(m_data);
    }

private:
    // False while too few bytes have come to tell RTF or a byte-order mark.
    bool decideFromStart(bool complete)
    {
        Data &d = *m_data;
        if (!complete && d.bytes.size() < 5)
            return false;
        if (startsWithRtf(d.bytes)) {
            d.encoding = TextEncoding::Rtf;
        } else {
            m_byteOrderMark = startsWithUtf8Bom(d.bytes);
            d.begin = m_byteOrderMark ? 3 : 0;
            d.encoding = TextEncoding::Utf8;
        }
        return true;
    }

    std::shared_ptr<Data> m_data;
    bool m_handedOut = false;
    bool m_byteOrderMark = false;
    bool m_scanning = true; // no byte so far breaks UTF-8
    bool m_valid = true;
    bool m_multiByte = false;
    qsizetype m_scanned = 0; // of text()
};

BookText::BookText()
    : d(std::make_shared<Data>())
{
}

BookText::BookText(std::shared_ptr<const Data> data)
    : d(std::move(data))
{
}

// Reads a text's bytes block by block into its buffer and hands them to the assembly.
class BookText::Reading {
public:
    Reading(qsizetype size, ReadBlock read, qsizetype blockBytes)
        : m_size(size)
        , m_blockBytes(blockBytes)
        , m_read(std::move(read))
        , m_assembly(std::make_unique<ByteBuffer>(size))
    {
        Q_ASSERT(size >= 0 && blockBytes > 0);
    }

    enum class Step { More, Done, Failed };
    // One block. The bytes go into the buffer without the lock: nobody reads past what has been
    // handed to the assembly. `redecided` tells that the assembly indexed the text again.
    Step next(bool &redecided)
    {
        Data &d = *m_assembly.data();
        const qint64 got = m_done < m_size
            ? m_read(d.buffer->data() + m_done, std::min(m_blockBytes, m_size - m_done))
            : 0;
        if (got < 0)
            return Step::Failed;
        m_done += got;
        // A source that gives nothing more has shrunk while it was read.
        const bool complete = got == 0 || m_done == m_size;
        const std::lock_guard guard(d.lock);
        redecided = m_assembly.arrived(m_done, complete);
        m_arrivedWhole = complete;
        return complete ? Step::Done : Step::More;
    }

    qsizetype done() const { return m_done; }
    Assembly &assembly() { return m_assembly; }

    // Ends the text with the bytes read so far.
    BookText finish(bool *redecided = nullptr)
    {
        Data &d = *m_assembly.data();
        std::unique_lock guard(d.lock);
        const bool again = !m_arrivedWhole && m_assembly.arrived(m_done, true);
        if (redecided)
            *redecided = again;
        BookText text = m_assembly.finish();
        d.complete.store(true, std::memory_order_release);
        guard.unlock();
        d.grown.notify_all();
        return text;
    }

private:
    qsizetype m_size;
    qsizetype m_blockBytes;
    qsizetype m_done = 0;
    bool m_arrivedWhole = false; // the assembly has been told that no more bytes come
    ReadBlock m_read;
    Assembly m_assembly;
};

std::optional<BookText> BookText::read(qsizetype size, const ReadBlock &read, qsizetype blockBytes)
{
    Reading reading(size, read, blockBytes);
    bool redecided = false;
    for (;;) {
        switch (reading.next(redecided)) {
        case Reading::Step::More: continue;
        case Reading::Step::Failed: return std::nullopt;
        case Reading::Step::Done: return reading.finish();
        }
    }
}

std::optional<BookText> BookText::readInBackground(qsizetype size, ReadBlock read, qsizetype foregroundBytes,
    std::function<void()> redecided, qsizetype blockBytes)
{
    auto reading = std::make_shared<Reading>(size, std::move(read), blockBytes);
    bool unused = false;
    for (;;) {
        switch (reading->next(unused)) {
        case Reading::Step::More:
            if (reading->done() < foregroundBytes)
                continue;
            break;
        case Reading::Step::Failed: return std::nullopt;
        case Reading::Step::Done: return reading->finish();
        }
        break;
    }
    const std::shared_ptr<Data> data = reading->assembly().data();
    data->complete.store(false, std::memory_order_release);
    reading->assembly().handOut();
    BookText text(data);
    QThreadPool::globalInstance()->start([reading, redecided = std::move(redecided)] {
        const std::shared_ptr<Data> &data = reading->assembly().data();
        bool again = false;
        for (;;) {
            // The reading and this thread are all that hold the text: nobody will read it.
            if (data.use_count() == 1)
                return;
            const Reading::Step step = reading->next(again);
            if (step == Reading::Step::More)
                data->grown.notify_all();
            if (again && redecided)
                redecided();
            if (step != Reading::Step::More)
                break;
        }
        // A failure ends the text where the reading stopped.
        reading->finish(&again);
        if (again && redecided)
            redecided();
    });
    return text;
}

BookText BookText::fromBytes(const QByteArray &bytes)
{
    return *read(bytes.size(), [&bytes, at = qsizetype(0)](char *into, qint64 max) mutable {
        const qint64 n = std::min<qint64>(max, bytes.size() - at);
        std::memcpy(into, bytes.constData() + at, n);
        at += n;
        return n;
    });
}

namespace {

qsizetype saturatedSum(qsizetype a, qsizetype b)
{
    return b > std::numeric_limits<qsizetype>::max() - a ? std::numeric_limits<qsizetype>::max() : a + b;
}

} // namespace

// Waits until the text holds `upTo` units or is complete. While it is not complete, the lock is
// held for the caller.
std::unique_lock<std::mutex> BookText::settled(qsizetype upTo) const
{
    if (d->complete.load(std::memory_order_acquire))
        return {};
    std::unique_lock guard(d->lock);
    d->grown.wait(guard, [&] { return d->complete.load(std::memory_order_acquire) || d->length >= upTo; });
    return guard;
}

std::optional<TextEncoding> BookText::encoding() const
{
    const auto guard = settled(std::numeric_limits<qsizetype>::max());
    return d->encoding;
}

qsizetype BookText::length() const
{
    const auto guard = settled(std::numeric_limits<qsizetype>::max());
    return d->length;
}

qsizetype BookText::extent(qsizetype upTo) const
{
    const auto guard = settled(upTo);
    return std::min(upTo, d->length);
}

bool BookText::hasArrived(qsizetype upTo) const
{
    if (d->complete.load(std::memory_order_acquire))
        return true;
    const std::lock_guard guard(d->lock);
    return d->complete.load(std::memory_order_acquire) || d->length >= upTo;
}

bool BookText::isComplete() const { return d->complete.load(std::memory_order_acquire); }

QString BookText::mid(qsizetype from, qsizetype n) const
{
    QString out;
    midInto(out, from, n);
    return out;
}

void BookText::midInto(QString &out, qsizetype from, qsizetype n) const
{
    const auto guard
        = settled(n < 0 || from < 0 ? std::numeric_limits<qsizetype>::max() : saturatedSum(from, n));
    from = std::clamp<qsizetype>(from, 0, d->length);
    if (n < 0 || n > d->length - from)
        n = d->length - from;
    if (!d->keptAsBytes()) {
        out.resize(n);
        std::copy_n(d->decoded.constData() + from, n, out.data());
        return;
    }
    const auto after = std::upper_bound(d->checkpoints.begin(), d->checkpoints.end(), from,
        [](qsizetype pos, const Checkpoint &c) { return pos < c.position; });
    const Checkpoint &start = *std::prev(after);
    decodeTextWindow(d->text().sliced(start.byte), *d->encoding, from - start.position, n, out);
}

QString TextFileError::message() const
{
    if (reason == Reason::WriteFailed)
        return QStringLiteral("Файлът „%1“ не може да бъде записан: %2.")
            .arg(QDir::toNativeSeparators(path), detail);
    return filecheck::cannotReadLead(QStringLiteral("Файлът"), path) + filecheck::reasonText(reason, detail);
}

namespace {

TextFileError readFailure(const QFile &file)
{
    return { TextFileError::Reason::ReadFailed, file.fileName(), systemReasonFromText(file.errorString()) };
}

// Opens the file for one read to its end, and gives the size that bounds that read: the file may
// have grown since the look, and the buffer is never larger than the limit.
std::optional<TextFileError> openToRead(QFile &file, qint64 &size)
{
    const QString path = file.fileName();
    if (const auto problem = filecheck::precheck<TextFileError::Reason>(QFileInfo(path)))
        return TextFileError { problem->reason, path, problem->detail };
    // Unbuffered: the blocks go from the system straight into the text's own memory.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return readFailure(file);
    size = file.size();
    if (size > filecheck::MaxBytes)
        return TextFileError { TextFileError::Reason::TooLarge, path, filecheck::megabytes(size) };
    return std::nullopt;
}

struct FileBytes {
    QByteArray bytes;
    std::optional<TextFileError> error;
};

FileBytes readWholeFile(const QString &path)
{
    QFile file(path);
    qint64 size = 0;
    if (auto error = openToRead(file, size))
        return { {}, std::move(error) };
    // Read straight into one buffer of the file's size: no growing, no second copy.
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 got = file.read(bytes.data() + done, bytes.size() - done);
        if (got < 0)
            return { {}, readFailure(file) };
        if (got == 0)
            break; // the file shrank while we read it
        done += got;
    }
    bytes.truncate(done);
    return { std::move(bytes), std::nullopt };
}

} // namespace

LoadedText loadTextFile(const QString &path)
{
    const FileBytes read = readWholeFile(path);
    if (read.error)
        return { {}, TextEncoding::Windows1251, read.error };
    const TextEncoding encoding = detectEncoding(read.bytes);
    return { decodeText(read.bytes, encoding), encoding, std::nullopt };
}

LoadedBook loadBookText(const QString &path, std::function<void()> redecided)
{
    // Enough for the first pages at any type: the rest is read while they are shown.
    constexpr qsizetype ForegroundBytes = qsizetype(1) << 20;
    auto file = std::make_shared<QFile>(path);
    qint64 size = 0;
    if (auto error = openToRead(*file, size))
        return { BookText(), std::move(error) };
    std::optional<BookText> text = BookText::readInBackground(
        size, [file](char *into, qint64 max) { return file->read(into, max); }, ForegroundBytes,
        std::move(redecided));
    if (!text)
        return { BookText(), readFailure(*file) };
    return { std::move(*text), std::nullopt };
}

std::optional<TextFileError> saveRtfFile(const QString &path, QStringView text)
{
    QSaveFile file(path);
    auto failure = [&] {
        return TextFileError { TextFileError::Reason::WriteFailed, path,
            systemReasonFromText(file.errorString()) };
    };
    // Unbuffered, so that a failing write is seen at once with the system's reason; a buffered
    // one fails only at commit, which forgets the reason, and a short write (a disk that fills
    // up midway) would even commit a cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure();
    const QByteArray rtf = plainTextToRtf(text);
    for (qint64 written = 0; written < rtf.size();) {
        // After a short write the next one fails and says why.
        const qint64 n = file.write(rtf.constData() + written, rtf.size() - written);
        if (n <= 0)
            return failure(); // the unfinished new file is discarded, the old one stays
        written += n;
    }
    if (!file.commit())
        return failure();
    return std::nullopt;
}
