#pragma once

#include <QByteArray>
#include <QtGlobal>

// A moment on the clock that counts from the machine's boot (CLOCK_BOOTTIME). Unlike the wall
// clock it never steps when the time is set back or forward, and it goes on through a suspend.
// It starts again at every boot, so a moment carries the id of the boot it belongs to: moments of
// two boots cannot be compared.
struct BootMoment {
    QByteArray bootId; // the kernel's id of this boot; empty where it cannot be read
    qint64 sinceBootMs = 0;
};

// The boot clock now.
BootMoment bootClockNow();
