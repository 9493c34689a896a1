#include "reader/document_converter.h"

#include "app/system_reason.h"
#include "reader/conversion_folder.h"
#include "reader/file_check.h"
#include "reader/text_decoding.h"
#include "reader/text_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <climits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
// glibc 2.34 brought fork without the atfork handlers (safe between fork and exec) and close_range.
#if defined(__GLIBC__) && defined(__GLIBC_PREREQ)
#if __GLIBC_PREREQ(2, 34)
#define VELARION_GLIBC_2_34
#endif
#endif
#endif

ConverterPrograms ConverterPrograms::installed()
{
    QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        soffice = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return { QStandardPaths::findExecutable(QStringLiteral("antiword")), soffice };
}

QString DocumentError::message() const
{
    const QString cannot = filecheck::cannotReadLead(QStringLiteral("Документът"), path);
    switch (reason) {
    case Reason::Missing:
    case Reason::NotAFile:
    case Reason::NoPermission:
    case Reason::TooLarge:
    case Reason::ReadFailed: return cannot + filecheck::reasonText(reason, detail);
    case Reason::Empty: return cannot + QStringLiteral("файлът е празен.");
    case Reason::TextTooLarge:
        return cannot
            + QStringLiteral("текстът му е над %1 MB, а Веларион отваря документи с текст до %1 MB.")
                  .arg(filecheck::megabytes(documentconverter::MaxTextBytes));
    case Reason::NoConverter:
        return cannot
            + QStringLiteral("няма инсталирана програма, която да го превърне в текст (%1).").arg(detail);
    case Reason::Unreadable:
        return cannot + QStringLiteral("той е повреден, не съдържа текст или не е документ на Word.");
    case Reason::Encrypted:
        return cannot
            + QStringLiteral("той е защитен с парола. Отворете го в текстообработваща програма, запишете го "
                             "без парола и отворете копието.");
    case Reason::TimeLimit:
        return cannot + QStringLiteral("превръщането му в текст не завърши в срок от %1 с.").arg(detail);
    case Reason::Stopped: return cannot + QStringLiteral("отварянето му беше прекъснато.");
    }
    return {};
}

namespace {

enum class DocumentKind {
    Rtf,
    Ole2, // Word 97-2003 and Word 6/95, among other OLE2 compound files
    Zip, // .docx, .odt
    Other,
};

DocumentKind kindOf(QByteArrayView head)
{
    if (startsWithRtf(head))
        return DocumentKind::Rtf;
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return DocumentKind::Ole2;
    if (head.startsWith("PK\x03\x04"))
        return DocumentKind::Zip;
    return DocumentKind::Other;
}

enum class Converter { Antiword, LibreOffice };

struct Route {
    QList<Converter> converters; // in the order they are tried
    QString wanted; // the programs to name when none is installed
};

Route routeFor(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Ole2:
        return { { Converter::Antiword, Converter::LibreOffice },
            QStringLiteral("antiword или LibreOffice") };
    case DocumentKind::Zip: return { { Converter::LibreOffice }, QStringLiteral("LibreOffice") };
    case DocumentKind::Rtf:
    case DocumentKind::Other: break;
    }
    return { { Converter::Antiword }, QStringLiteral("antiword") };
}

enum class ProcessEnd { Succeeded, Failed, Encrypted, NotStarted, TimedOut, Stopped, TooMuchText };

// How often a running converter looks whether it has been asked to stop.
constexpr int StopCheckMs = 50;

bool stopRequested(const ConversionStop *stop) { return stop && stop->isRequested(); }

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(std::min<qint64>(deadline.remainingTime(), INT_MAX));
}

// One byte past the most text a converter may write: a file that reaches it was cut by the limit.
constexpr qint64 OutputLimit = documentconverter::MaxTextBytes + 1;

#ifdef Q_OS_LINUX
// A pipe of which only the program holds the writing end, for as long as a converter runs: its
// reading end sees the end of the file once the program has gone, however it ended (a kill, a
// crash), or once the conversion is over and the pipe is closed.
class LifeLine {
public:
    LifeLine()
    {
        if (::pipe2(m_ends, O_CLOEXEC) != 0)
            m_ends[0] = m_ends[1] = -1;
    }
    ~LifeLine()
    {
        for (const int end : m_ends) {
            if (end >= 0)
                ::close(end);
        }
    }
    LifeLine(const LifeLine &) = delete;
    LifeLine &operator=(const LifeLine &) = delete;

    int readingEnd() const { return m_ends[0]; }

private:
    int m_ends[2];
};

// What follows runs in a child between fork and exec, where only async-signal-safe calls may be
// made: fork itself without the handlers that libraries put around it.
pid_t forkOnly()
{
#ifdef VELARION_GLIBC_2_34
    return ::_Fork();
#else
    return ::fork();
#endif
}

void closeAllBut(int kept)
{
#ifdef VELARION_GLIBC_2_34
    if ((kept == 0 || ::close_range(0, unsigned(kept) - 1, 0) == 0)
        && ::close_range(unsigned(kept) + 1, ~0U, 0) == 0)
        return;
#endif
    rlimit files {};
    const int last = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
        ? int(std::min<rlim_t>(files.rlim_cur, 1 << 20))
        : 1 << 16;
    for (int fd = 0; fd < last; ++fd) {
        if (fd != kept)
            ::close(fd);
    }
}

// The guard: holds nothing of the program but the life line's reading end, waits until the
// program has gone or the conversion is over, and kills the converter's group.
[[noreturn]] void guardGroup(pid_t group, int lifeLine)
{
    closeAllBut(lifeLine);
    char byte;
    // Nothing is ever written: the read returns once no writing end is left.
    while (::read(lifeLine, &byte, 1) < 0 && errno == EINTR) { }
    ::kill(-group, SIGKILL);
    ::_exit(0);
}

// Starts the guard of the converter's group, called in the converter's process before its exec.
// PR_SET_PDEATHSIG reaches only the converter itself, and what it starts would run on: the guard
// kills the whole group. It is a member of the group, so the group's number cannot be given to
// another before the kill; and no child of the converter's, which might wait for all of its
// children: a middle process that leaves at once is its parent.
void startGroupGuard(int lifeLine)
{
    if (lifeLine < 0)
        return;
    const pid_t group = ::getpid();
    const pid_t middle = forkOnly();
    if (middle == 0) {
        if (forkOnly() == 0)
            guardGroup(group, lifeLine);
        ::_exit(0);
    }
    while (middle > 0 && ::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) { }
}
#else
// Elsewhere the converter's group is killed by the program alone.
struct LifeLine {
    int readingEnd() const { return -1; }
};
#endif

// The converter leads a process group of its own, so that whatever it starts (LibreOffice's
// launcher starts the real office program) can be killed with it, by the program at the end of a
// conversion and by the guard when the program has gone in the middle of one. No file it writes
// may grow past OutputLimit: the system stops a runaway converter before it fills the disk.
void startInOwnProcessGroup(QProcess &process, const LifeLine &lifeLine)
{
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([program = ::getpid(), watched = lifeLine.readingEnd()] {
        ::setsid();
        const rlimit fileSize { rlim_t(OutputLimit), rlim_t(OutputLimit) };
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
#ifdef Q_OS_LINUX
        // When the thread that started it dies with the program, the converter goes at once.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program died before the signal was asked for: no one would send it.
        if (::getppid() != program)
            ::_exit(127);
        startGroupGuard(watched);
#else
        Q_UNUSED(program);
        Q_UNUSED(watched);
#endif
    });
#else
    Q_UNUSED(lifeLine);
#endif
    process.start();
}

void killProcessGroup(qint64 leader)
{
#ifdef Q_OS_UNIX
    if (leader > 0)
        ::kill(-pid_t(leader), SIGKILL);
#else
    Q_UNUSED(leader);
#endif
}

// Waits for the converter's end in short slices, so that a stop request is seen at once.
// False when the deadline came first or a stop was requested.
bool waitForEnd(QProcess &process, const QDeadlineTimer &deadline, const ConversionStop *stop)
{
    for (;;) {
        const int slice = deadline.isForever() ? StopCheckMs : std::min(StopCheckMs, remainingMs(deadline));
        if (process.waitForFinished(slice) || process.state() == QProcess::NotRunning)
            return true;
        if (stopRequested(stop) || deadline.hasExpired())
            return false;
    }
}

// Runs the converter to its end, to the deadline or to a stop request, then kills whatever of its
// process group is left. The converter itself is waited for; what it started is reaped by the
// system.
ProcessEnd runToEnd(QProcess &process, const QDeadlineTimer &deadline, const ConversionStop *stop)
{
    // Closed on return, it ends the guard (and whatever of the group is left) in every case.
    const LifeLine lifeLine;
    startInOwnProcessGroup(process, lifeLine);
    if (!process.waitForStarted(remainingMs(deadline))) {
        if (process.state() == QProcess::NotRunning)
            return ProcessEnd::NotStarted;
        process.kill();
        process.waitForFinished(-1);
        return ProcessEnd::TimedOut;
    }
    const qint64 leader = process.processId();
    const bool finished = waitForEnd(process, deadline, stop);
    // Also after a normal end: a converter may leave children behind.
    killProcessGroup(leader);
    if (!finished) {
        process.kill();
        process.waitForFinished(-1);
        return stopRequested(stop) ? ProcessEnd::Stopped : ProcessEnd::TimedOut;
    }
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ok ? ProcessEnd::Succeeded : ProcessEnd::Failed;
}

// A private home and an output folder for one converter run, inside the call's temporary folder.
struct Workspace {
    QString home;
    QString out;
};

std::optional<Workspace> makeWorkspace(const ConversionFolder &root, const QString &name)
{
    const Workspace space { root.filePath(name + QStringLiteral("/home")),
        root.filePath(name + QStringLiteral("/out")) };
    if (!QDir().mkpath(space.home) || !QDir().mkpath(space.out))
        return std::nullopt;
    return space;
}

void prepareProcess(
    QProcess &process, const QString &program, const QStringList &arguments, const Workspace &space)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(space.home);
    // Nothing of the user's own settings, caches or running instances is used or changed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
        { "HOME", "TMPDIR", "TMP", "TEMP", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" })
        environment.insert(QString::fromLatin1(name), space.home);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}

// antiword names a document it refuses for its encryption on its error output, and nothing in
// its exit status tells that from a damaged one.
bool saysEncrypted(const QString &errorsPath)
{
    QFile errors(errorsPath);
    return errors.open(QIODevice::ReadOnly)
        && errors.read(4096).contains("Encrypted documents are not supported");
}

// A file in the output folder that the size limit cut: the converter had more to write.
bool outputHitLimit(const QString &folder)
{
    const QFileInfoList written = QDir(folder).entryInfoList(QDir::Files);
    return std::any_of(
        written.cbegin(), written.cend(), [](const QFileInfo &file) { return file.size() >= OutputLimit; });
}

std::optional<QByteArray> readOutput(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() >= OutputLimit)
        return std::nullopt;
    return file.read(documentconverter::MaxTextBytes);
}

// antiword prints a table row as "|cell   |cell   |", padded to the column widths.
QString tableRowsAsTabs(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.size() < 2 || !line.startsWith(QLatin1Char('|')) || !line.endsWith(QLatin1Char('|')))
            continue;
        QStringList cells = line.mid(1, line.size() - 2).split(QLatin1Char('|'));
        for (QString &cell : cells)
            cell = cell.trimmed();
        // The further lines of a cell with several paragraphs have the other cells empty.
        while (cells.size() > 1 && cells.last().isEmpty())
            cells.removeLast();
        line = cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

bool hasVisibleText(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

// Drops the blank lines that converters put before and after the text.
QString trimBlankLines(QString text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), first - text.cbegin()) + 1;
    qsizetype end = text.size();
    while (end > lineStart && text.at(end - 1).isSpace())
        --end;
    return text.mid(lineStart, end - lineStart);
}

// The converter's output, read as UTF-8 and judged by itself.
std::optional<QString> judgeOutput(const std::optional<QByteArray> &bytes, Converter converter)
{
    if (!bytes)
        return std::nullopt;
    QString text = decodeText(*bytes, TextEncoding::Utf8);
    text.replace(QLatin1Char('\f'), QLatin1Char('\n')); // page breaks
    if (converter == Converter::Antiword)
        text = tableRowsAsTabs(text);
    if (!hasVisibleText(text))
        return std::nullopt;
    return trimBlankLines(std::move(text));
}

struct Attempt {
    ProcessEnd end;
    QString text;
};

Attempt runConverter(Converter converter, const QString &program, const QString &document,
    const Workspace &space, const QDeadlineTimer &deadline, const ConversionStop *stop)
{
    QProcess process;
    QString outputPath;
    const QString errorsPath = QDir(space.home).filePath(QStringLiteral("errors.txt"));
    if (converter == Converter::Antiword) {
        // UTF-8 mapping; width 0 puts each paragraph on one line instead of wrapping it.
        prepareProcess(process, program,
            { QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), QStringLiteral("-w"), QStringLiteral("0"),
                document },
            space);
        outputPath = QDir(space.out).filePath(QStringLiteral("text.txt"));
        process.setStandardOutputFile(outputPath);
        process.setStandardErrorFile(errorsPath);
    } else {
        // A profile of its own keeps it from handing the work to a LibreOffice the user runs.
        const QString profile
            = QUrl::fromLocalFile(QDir(space.home).filePath(QStringLiteral("profile"))).toString();
        prepareProcess(process, program,
            { QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--convert-to"),
                QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), space.out, document },
            space);
        process.setStandardOutputFile(QProcess::nullDevice());
    }
    const ProcessEnd end = runToEnd(process, deadline, stop);
    // Cut by the limit, a converter dies or fails, or may even claim success.
    if ((end == ProcessEnd::Succeeded || end == ProcessEnd::Failed) && outputHitLimit(space.out))
        return { ProcessEnd::TooMuchText, {} };
    if (end == ProcessEnd::Failed && converter == Converter::Antiword && saysEncrypted(errorsPath))
        return { ProcessEnd::Encrypted, {} };
    if (end != ProcessEnd::Succeeded)
        return { end, {} };
    if (converter == Converter::LibreOffice) {
        // It names the output after the document; the folder holds nothing else.
        const QStringList written = QDir(space.out).entryList(QDir::Files);
        if (written.size() != 1)
            return { ProcessEnd::Failed, {} };
        outputPath = QDir(space.out).filePath(written.first());
    }
    const std::optional<QString> text = judgeOutput(readOutput(outputPath), converter);
    return text ? Attempt { ProcessEnd::Succeeded, *text } : Attempt { ProcessEnd::Failed, {} };
}

DocumentError::Reason fromTextFileReason(TextFileError::Reason reason)
{
    switch (reason) {
    case TextFileError::Reason::Missing: return DocumentError::Reason::Missing;
    case TextFileError::Reason::NotAFile: return DocumentError::Reason::NotAFile;
    case TextFileError::Reason::NoPermission: return DocumentError::Reason::NoPermission;
    case TextFileError::Reason::TooLarge: return DocumentError::Reason::TooLarge;
    case TextFileError::Reason::ReadFailed:
    case TextFileError::Reason::WriteFailed: break;
    }
    return DocumentError::Reason::ReadFailed;
}

QString secondsText(int ms) { return QLocale(QLocale::Bulgarian).toString(ms / 1000.0, 'g', 3); }

} // namespace

ConvertedDocument convertDocument(
    const QString &path, const ConverterPrograms &programs, int timeoutMs, const ConversionStop *stop)
{
    const QDeadlineTimer deadline(timeoutMs);
    const auto failure = [&path](DocumentError::Reason reason, QString detail = {}) {
        return ConvertedDocument { {}, DocumentError { reason, path, std::move(detail) } };
    };
    const QFileInfo info(path);
    if (const auto problem = filecheck::precheck<DocumentError::Reason>(info))
        return failure(problem->reason, problem->detail);
    if (info.size() == 0)
        return failure(DocumentError::Reason::Empty);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(DocumentError::Reason::ReadFailed, systemReasonFromText(file.errorString()));
    const DocumentKind kind = kindOf(file.read(8));
    file.close();

    if (kind == DocumentKind::Rtf) {
        LoadedText loaded = loadTextFile(path);
        if (loaded.error)
            return failure(fromTextFileReason(loaded.error->reason), loaded.error->detail);
        return { std::move(loaded.text), std::nullopt };
    }

    // Left behind by a program that dies in the middle, it is removed at the next start.
    const ConversionFolder root(QDir::tempPath());
    if (!root.isValid())
        return failure(DocumentError::Reason::ReadFailed, systemReasonFromText(root.errorString()));
    // An absolute path cannot be taken for an option, whatever the file is called.
    const QString document = info.absoluteFilePath();
    const Route route = routeFor(kind);
    bool anyRan = false;
    for (const Converter converter : route.converters) {
        const QString &program = converter == Converter::Antiword ? programs.antiword : programs.soffice;
        if (program.isEmpty())
            continue;
        if (stopRequested(stop))
            return failure(DocumentError::Reason::Stopped);
        const auto space = makeWorkspace(
            root, converter == Converter::Antiword ? QStringLiteral("antiword") : QStringLiteral("soffice"));
        if (!space)
            return failure(
                DocumentError::Reason::ReadFailed, QStringLiteral("няма място за временни файлове"));
        const Attempt attempt = runConverter(converter, program, document, *space, deadline, stop);
        switch (attempt.end) {
        case ProcessEnd::Succeeded: return { attempt.text, std::nullopt };
        case ProcessEnd::TimedOut: return failure(DocumentError::Reason::TimeLimit, secondsText(timeoutMs));
        case ProcessEnd::Stopped: return failure(DocumentError::Reason::Stopped);
        case ProcessEnd::TooMuchText: return failure(DocumentError::Reason::TextTooLarge);
        // Without the password no converter reads it: LibreOffice would only fail more slowly.
        case ProcessEnd::Encrypted: return failure(DocumentError::Reason::Encrypted);
        case ProcessEnd::Failed: anyRan = true; break;
        case ProcessEnd::NotStarted: break;
        }
    }
    return anyRan ? failure(DocumentError::Reason::Unreadable)
                  : failure(DocumentError::Reason::NoConverter, route.wanted);
}
