#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running program per program folder. Two programs on one folder would each keep their own
// cursor on the catalogue, and the second one's addition would overwrite the first one's row.
// The first start claims the folder by a write lock on its catalogue file: the lock belongs to
// the folder itself, so no environment (another temporary or runtime folder) can split it; only
// someone who may write the catalogue can hold it; and the system drops it when its program ends,
// however it ends. The running program answers on
// a local channel in the user's own runtime folder; a later start of the same user asks it there
// to bring its reader to the front, and ends. A program that is ending (a restart through the
// relauncher) gives the folder up before the next one starts, and a later start waits briefly
// for that.
// It shows nothing and touches no window: the running program decides what coming to the front
// means (frontRequested), and the starting one what to say when no one answers or a file in the
// runtime folder is not the user's own.
class SingleProgram final : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Claimed, // this is the folder's running program now
        Forwarded, // another program runs on the folder and was asked to come to the front
        Unanswered, // another program holds the folder but did not answer
        Refused, // the channel's place holds something not the user's own: see refusal()
    };

    struct Waits {
        int answerMs = 2000; // for the running program to answer
        int endingMs = 5000; // for a program that no longer answers to give the folder up
    };

    SingleProgram(const QString &programFolder, const QString &runtimeFolder, QObject *parent = nullptr);
    ~SingleProgram() override;

    Claim claim(Waits waits);
    Claim claim() { return claim(Waits {}); }
    // Why the claim was refused, in Bulgarian.
    QString refusal() const { return m_refusal; }
    // Gives the folder up, so that a later start can claim it, and removes the channel. Call it as
    // the program ends, however it ends.
    void release();

    // The file whose lock stands for the running program, and the channel's path.
    static QString lockPath(const QString &programFolder);
    static QString channelPath(const QString &programFolder, const QString &runtimeFolder);

signals:
    void frontRequested();

private:
    bool tryLock();
    bool askRunningToComeForward(int answerMs);
    Claim take();
    void answer();

    QString m_lockPath;
    QString m_channel;
    QString m_refusal;
    int m_lock = -1; // the catalogue file, open for writing, that holds the lock
    QLocalServer m_server;
};
