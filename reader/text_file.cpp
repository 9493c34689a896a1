#include "reader/text_file.h"

#include "app/system_reason.h"
#include "reader/file_check.h"
#include "reader/rtf_reader.h"
#include "reader/rtf_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <vector>

namespace {

// Spacing of the index, in bytes: a window decodes at most this much before its first unit.
constexpr qsizetype CheckpointSpacing = 4096;

struct Checkpoint {
    qsizetype byte; // offset into the text's bytes, between whole characters
    qsizetype position; // the decoded position of that byte
};

} // namespace

struct BookText::Data {
    std::optional<TextEncoding> encoding;
    QString decoded; // the whole text, when it is not kept as bytes
    QByteArray bytes; // plain text, as read
    qsizetype begin = 0; // past a byte-order mark
    std::vector<Checkpoint> checkpoints;
    qsizetype length = 0;

    bool keptAsBytes() const { return encoding && *encoding != TextEncoding::Rtf; }
    QByteArrayView text() const { return QByteArrayView(bytes).sliced(begin); }

    void buildIndex()
    {
        const QByteArrayView all = text();
        const auto *p = reinterpret_cast<const uchar *>(all.data());
        const qsizetype size = all.size();
        const bool utf8 = *encoding == TextEncoding::Utf8;
        checkpoints.reserve(size / CheckpointSpacing + 1);
        checkpoints.push_back({ 0, 0 });
        qsizetype start = 0;
        while (start < size) {
            qsizetype next = std::min(start + CheckpointSpacing, size);
            if (utf8) {
                while (next < size && (p[next] & 0xC0) == 0x80)
                    ++next;
            }
            if (next < size && p[next - 1] == '\r' && p[next] == '\n')
                ++next;
            length += decodedLength(all.sliced(start, next - start), *encoding);
            if (next < size)
                checkpoints.push_back({ next, length });
            start = next;
        }
    }
};

BookText::BookText()
    : d(std::make_shared<Data>())
{
}

BookText::BookText(std::shared_ptr<const Data> data)
    : d(std::move(data))
{
}

BookText BookText::fromBytes(QByteArray bytes) { return make(std::move(bytes), std::nullopt); }

BookText BookText::fromBytes(QByteArray bytes, TextEncoding encoding)
{
    return make(std::move(bytes), encoding);
}

BookText BookText::make(QByteArray bytes, std::optional<TextEncoding> encoding)
{
    auto data = std::make_shared<Data>();
    qsizetype begin = 0;
    bool validUtf8 = true;
    bool scanned = false;
    if (!encoding) {
        if (startsWithRtf(bytes) || startsWithUtf8Bom(bytes)) {
            encoding = detectEncoding(bytes);
        } else {
            // One scan both tells the encoding and proves the UTF-8 valid.
            const Utf8Scan scan = scanUtf8(bytes);
            encoding = scan.valid && scan.multiByte ? TextEncoding::Utf8 : TextEncoding::Windows1251;
            scanned = true;
        }
    }
    data->encoding = encoding;
    switch (*encoding) {
    case TextEncoding::Rtf:
        data->decoded = rtfToPlainText(bytes);
        data->length = data->decoded.size();
        return BookText(std::move(data));
    case TextEncoding::Utf8:
        begin = startsWithUtf8Bom(bytes) ? 3 : 0;
        validUtf8 = scanned || scanUtf8(QByteArrayView(bytes).sliced(begin)).valid;
        break;
    case TextEncoding::Windows1251: break;
    }
    if (validUtf8) {
        data->bytes = std::move(bytes);
        data->begin = begin;
    } else {
        data->bytes = toValidUtf8(QByteArrayView(bytes).sliced(begin));
    }
    data->buildIndex();
    return BookText(std::move(data));
}

std::optional<TextEncoding> BookText::encoding() const { return d->encoding; }

qsizetype BookText::length() const { return d->length; }

QString BookText::mid(qsizetype from, qsizetype n) const
{
    QString out;
    midInto(out, from, n);
    return out;
}

void BookText::midInto(QString &out, qsizetype from, qsizetype n) const
{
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

struct FileBytes {
    QByteArray bytes;
    std::optional<TextFileError> error;
};

FileBytes readWholeFile(const QString &path)
{
    const auto failure = [&path](TextFileError::Reason reason, QString detail = {}) {
        return FileBytes { {}, TextFileError { reason, path, std::move(detail) } };
    };
    if (const auto problem = filecheck::precheck<TextFileError::Reason>(QFileInfo(path)))
        return failure(problem->reason, problem->detail);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(TextFileError::Reason::ReadFailed, systemReasonFromText(file.errorString()));
    // The file may have grown since the look: the buffer is never larger than the limit.
    const qint64 size = file.size();
    if (size > filecheck::MaxBytes)
        return failure(TextFileError::Reason::TooLarge, filecheck::megabytes(size));
    // Read straight into one buffer of the file's size: no growing, no second copy.
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 got = file.read(bytes.data() + done, bytes.size() - done);
        if (got < 0)
            return failure(TextFileError::Reason::ReadFailed, systemReasonFromText(file.errorString()));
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

LoadedBook loadBookText(const QString &path)
{
    FileBytes read = readWholeFile(path);
    if (read.error)
        return { BookText(), read.error };
    return { BookText::make(std::move(read.bytes), std::nullopt), std::nullopt };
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
