#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A stand-in "antiword" that the reader finds first on PATH while this lives: a shell script
// with the given body, to make a conversion slow or to leave processes behind. The script may
// write to pidFile(). Any file that is no Word or RTF document goes to antiword alone.
class StandInAntiword {
public:
    explicit StandInAntiword(const QString &body);
    ~StandInAntiword();
    StandInAntiword(const StandInAntiword &) = delete;
    StandInAntiword &operator=(const StandInAntiword &) = delete;

    bool isValid() const { return m_valid; }
    QString pidFile() const { return m_dir.filePath(QStringLiteral("pids")); }
    // The ids the script wrote to pidFile(), one a line.
    QList<qint64> pids() const;
    // A document for it: a few bytes that only antiword is given.
    QString document() const { return m_dir.filePath(QStringLiteral("бавен.doc")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
    bool m_valid = false;
};

// No process with this id runs any more (a killed child not yet reaped counts as ended).
bool processHasEnded(qint64 pid);
