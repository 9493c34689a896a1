/*
 * Puts a shell script ahead of the real PATH entries and checks on the processes it reports.
 */
#include "stand_in_antiword.h"

#include <QDir>
#include <QFile>

StandInAntiword::StandInAntiword(const QString &body)
    : m_oldPath(qgetenv("PATH"))
{
    QFile script(m_dir.filePath(QStringLiteral("antiword")));
    QFile document(this->document());
    // The script must exist before its permissions are set, and without the execute bit it could
    // not be run from PATH.
    m_valid = m_dir.isValid() && script.open(QIODevice::WriteOnly)
        && script.write("#!/bin/sh\n" + body.toUtf8() + '\n') > 0
        && script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        && document.open(QIODevice::WriteOnly) && document.write("not really a document\n") > 0;
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
}

// This runs before m_dir is destroyed, so PATH stops naming the folder before it is removed.
StandInAntiword::~StandInAntiword() { qputenv("PATH", m_oldPath); }

QList<qint64> StandInAntiword::pids() const
{
    QList<qint64> ids;
    QFile file(pidFile());
    if (!file.open(QIODevice::ReadOnly))
        return ids;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            ids << line.trimmed().toLongLong();
    }
    return ids;
}

bool processHasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The bracketed command name may itself contain ")", so the last one counts: in "42 (a) b) S
    // 1" close is 8 and the state is at 10.
    const qsizetype close = line.lastIndexOf(')');
    const char state = close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
    return state == 'Z' || state == 'X';
}
