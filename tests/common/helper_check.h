#pragma once

#include <QTest>

// QVERIFY2 for a helper that must hand back a value and so cannot return early: a false condition
// fails the running case only (the later cases still run), and the case's own checks stop it soon
// after. Unlike qFatal, it never aborts the whole test binary.
#define HELPER_VERIFY2(condition, message)                                                                   \
    QTest::qVerify(static_cast<bool>(condition), #condition, message, __FILE__, __LINE__)
