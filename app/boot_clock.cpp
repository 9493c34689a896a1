#include "app/boot_clock.h"

#include <QFile>
#include <cctype>
#include <ctime>

namespace {

QByteArray readBootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray id = file.read(64).trimmed();
    // A UUID: anything else (a missing or odd file) counts as no id at all.
    for (const char c : id) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '-')
            return {};
    }
    return id;
}

} // namespace

BootMoment bootClockNow()
{
    // The id never changes while the machine runs.
    static const QByteArray bootId = readBootId();
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return { bootId, qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000 };
}
