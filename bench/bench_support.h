#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QJsonObject>
#include <QStringList>

// The value after a flag such as "--rows", or the fallback.
QString flagValue(const QStringList &args, const QString &flag, const QString &fallback = {});

// The family of the face that fontconfig gives for `font`, with its foundry where two files
// share the family ("Nimbus Mono PS [urw]").
QString resolvedFamily(const QFont &font);

// Prints the figures as one JSON object on the last line.
void printFigures(const QJsonObject &figures);

inline double elapsedMs(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }
