#ifndef KALOVAN_LOGHANDLER_H
#define KALOVAN_LOGHANDLER_H

#include <cstdio>

#include <QtGlobal>

// Stream the formatting handler writes to; the program leaves it unset and
// installs the silent handler, so diagnostics never reach the user.
extern FILE *zembrix_log_output;

void zembrix_log(QtMsgType type, const QMessageLogContext &context, const QString &message);
void zembrix_disable_log(QtMsgType, const QMessageLogContext &, const QString &);

#endif
