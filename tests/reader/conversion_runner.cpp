// A child process for the converter's fault tests: it converts one document with the given
// program as antiword, as the reader does, on a thread of its own, and is killed in the middle.
//
//   conversion_runner DOCUMENT CONVERTER
#include "reader/document_converter.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: conversion_runner DOCUMENT CONVERTER\n", stderr);
        return 2;
    }
    ConvertedDocument converted;
    QThread *thread = QThread::create([&] {
        converted = convertDocument(arguments[1], { arguments[2], QString() }, 60000);
    });
    thread->start();
    thread->wait();
    delete thread;
    std::fputs(converted.error ? qPrintable(converted.error->message()) : "converted", stdout);
    return converted.error ? 1 : 0;
}
