#include "app/single_program.h"

#include "app/program_folder_key.h"

#include <QDir>
#include <QLocalSocket>

namespace {

const QByteArray ComeForward = "front\n";
const QByteArray Done = "ok\n";

} // namespace

SingleProgram::SingleProgram(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_channel(QStringLiteral("velarion-%1").arg(programFolderKey(programFolder)))
    , m_lock(QDir(QDir::tempPath()).filePath(m_channel + QStringLiteral(".lock")))
{
    // Taken over only when its program no longer runs: a running program holds it however long.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleProgram::answer);
}

SingleProgram::~SingleProgram() { release(); }

SingleProgram::Claim SingleProgram::claim(Waits waits)
{
    if (m_lock.tryLock(0))
        return take();
    if (askRunningToComeForward(waits.answerMs))
        return Claim::Forwarded;
    // The holder did not answer: it may be ending, and then it gives the folder up in a moment.
    if (m_lock.tryLock(waits.endingMs))
        return take();
    return Claim::Unanswered;
}

SingleProgram::Claim SingleProgram::take()
{
    // A channel left by a program that crashed is ours to replace: we hold the lock.
    QLocalServer::removeServer(m_channel);
    m_server.listen(m_channel);
    return Claim::Claimed;
}

void SingleProgram::release()
{
    m_server.close();
    if (m_lock.isLocked())
        m_lock.unlock();
}

bool SingleProgram::askRunningToComeForward(int answerMs) const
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
