#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// One running program per program folder. Two programs on one folder would each keep their own
// cursor on the catalogue, and the second one's addition would overwrite the first one's row.
// The first start claims the folder: it holds a lock file and answers on a local channel, both
// named after the folder and kept in the temporary folder. A later start asks the running program
// to bring its reader to the front, and ends. A program that is ending (a restart through the
// relauncher) gives the folder up before the next one starts, and a later start waits briefly
// for that. A lock left by a program that crashed is taken over.
// It shows nothing and touches no window: the running program decides what coming to the front
// means (frontRequested), and the starting one what to say when no one answers.
class SingleProgram final : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Claimed, // this is the folder's running program now
        Forwarded, // another program runs on the folder and was asked to come to the front
        Unanswered, // another program holds the folder but did not answer
    };

    struct Waits {
        int answerMs = 2000; // for the running program to answer
        int endingMs = 5000; // for a program that no longer answers to give the folder up
    };

    explicit SingleProgram(const QString &programFolder, QObject *parent = nullptr);
    ~SingleProgram() override;

    Claim claim(Waits waits);
    Claim claim() { return claim(Waits {}); }
    // Gives the folder up, so that a later start can claim it. Call it as the program ends.
    void release();

signals:
    void frontRequested();

private:
    bool askRunningToComeForward(int answerMs) const;
    Claim take();
    void answer();

    QString m_channel;
    QLockFile m_lock;
    QLocalServer m_server;
};
