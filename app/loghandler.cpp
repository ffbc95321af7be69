/*
 * Two Qt message handlers. One writes each message with its kind, source file, line and function
 * to zembrix_log_output, or to standard error while that is unset, and aborts the process on fatal
 * messages. The other discards every message.
 */
#include "loghandler.h"

#include <cstdlib>

#include <QByteArray>
#include <QString>

FILE *zembrix_log_output = nullptr;

void zembrix_log(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const char *prefix = nullptr;
    switch (type) {
    case QtDebugMsg:
        prefix = "Debug";
        break;
    case QtInfoMsg:
        prefix = "Info";
        break;
    case QtWarningMsg:
        prefix = "Warning";
        break;
    case QtCriticalMsg:
        prefix = "Critical";
        break;
    case QtFatalMsg:
        prefix = "Fatal";
        break;
    }
    // A message type outside the five handled has no prefix and is dropped.
    if (!prefix)
        return;
    FILE *out = zembrix_log_output ? zembrix_log_output : stderr;
    const QByteArray text = message.toLocal8Bit();
    // Prints for example "Warning: text (widget.cpp:42, func)". A missing file or function name
    // prints as empty.
    std::fprintf(out, "%s: %s (%s:%u, %s)\n", prefix, text.constData(),
                 context.file ? context.file : "", static_cast<unsigned>(context.line),
                 context.function ? context.function : "");
    if (type == QtFatalMsg)
        std::abort();
}

void zembrix_disable_log(QtMsgType, const QMessageLogContext &, const QString &) {}
