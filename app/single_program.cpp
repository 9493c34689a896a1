#include "app/single_program.h"

#include "app/program_folder_key.h"
#include "app/runtime_folder.h"
#include "catalogue/catalogue_store.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray ComeForward = "front\n";
const QByteArray Done = "ok\n";
// Far past the bytes SQLite locks (from 1 GiB) and past any catalogue's end.
constexpr off_t LockByte = off_t(1) << 62;

} // namespace

SingleProgram::SingleProgram(const QString &programFolder, const QString &runtimeFolder, QObject *parent)
    : QObject(parent)
    , m_lockPath(lockPath(programFolder))
    , m_channel(channelPath(programFolder, runtimeFolder))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleProgram::answer);
}

SingleProgram::~SingleProgram() { release(); }

QString SingleProgram::lockPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(CatalogueFileName);
}

QString SingleProgram::channelPath(const QString &programFolder, const QString &runtimeFolder)
{
    return QDir(runtimeFolder)
        .filePath(QStringLiteral("velarion-%1.socket").arg(programFolderKey(programFolder)));
}

bool SingleProgram::tryLock()
{
    if (m_lock < 0) {
        // Opened for writing: only a write lock keeps everyone else out, and only someone who may
        // write the catalogue can take one. A user who may merely read it cannot hold it.
        m_lock = ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CLOEXEC);
        // No catalogue, or one this user cannot write: there is nothing two programs could both
        // write, and the start that goes on says what is wrong.
        if (m_lock < 0)
            return true;
    }
    // A lock of the open file itself, on one byte far past anything the catalogue's database
    // locks: the database's own locks of the same file, and its closing of it, leave it alone.
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = LockByte;
    lock.l_len = 1;
    return ::fcntl(m_lock, F_OFD_SETLK, &lock) == 0;
}

SingleProgram::Claim SingleProgram::claim(Waits waits)
{
    if (const QString refused = runtimefolder::refusal(m_channel, runtimefolder::Kind::Socket);
        !refused.isEmpty()) {
        m_refusal = refused;
        return Claim::Refused;
    }
    if (tryLock())
        return take();
    if (askRunningToComeForward(waits.answerMs))
        return Claim::Forwarded;
    // The holder did not answer: it may be ending, and then it gives the folder up in a moment.
    const QDeadlineTimer ending(waits.endingMs);
    while (!ending.hasExpired()) {
        QThread::msleep(20);
        if (tryLock())
            return take();
    }
    return Claim::Unanswered;
}

SingleProgram::Claim SingleProgram::take()
{
    // A channel left by a program of this user that crashed is ours to replace: we hold the lock.
    ::unlink(QFile::encodeName(m_channel).constData());
    if (!m_server.listen(m_channel))
        qWarning(
            "Velarion: a second start cannot reach this program: %s", qUtf8Printable(m_server.errorString()));
    return Claim::Claimed;
}

void SingleProgram::release()
{
    if (m_server.isListening()) {
        m_server.close();
        ::unlink(QFile::encodeName(m_channel).constData());
    }
    if (m_lock >= 0) {
        ::close(m_lock); // the last descriptor of the open file: the lock goes with it
        m_lock = -1;
    }
}

bool SingleProgram::askRunningToComeForward(int answerMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_channel);
    if (!socket.waitForConnected(answerMs))
        return false;
    socket.write(ComeForward);
    if (!socket.waitForBytesWritten(answerMs))
        return false;
    // A program that has stopped handling events (it is ending) accepts the connection but never
    // answers; only an answer counts.
    while (socket.bytesAvailable() < Done.size()) {
        if (!socket.waitForReadyRead(answerMs))
            return false;
    }
    return socket.readAll() == Done;
}

void SingleProgram::answer()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < ComeForward.size())
                return;
            if (socket->read(ComeForward.size()) == ComeForward) {
                emit frontRequested();
                socket->write(Done);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}
