#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QStringList>

// The value after a flag such as "--rows", or the fallback.
QString flagValue(const QStringList &args, const QString &flag, const QString &fallback = {});

// Prints the figures as one JSON object on the last line.
void printFigures(const QJsonObject &figures);

inline double elapsedMs(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }
