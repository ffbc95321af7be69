#ifndef KALOVAN_UPDATECHECK_H
#define KALOVAN_UPDATECHECK_H

#include <QString>

#include "version_file.h"

// The body of the answer to an HTTP GET of url, decoded as UTF-8; empty when
// no body arrives. Blocks its caller (processing the application's events)
// until the request ends or the update check's time-out passes.
QString getUrlText(const QString &url);

namespace kalovan {

// Base address of the update server: the build's default unless set.
QString updateServer();
// Points the update check at another server; an empty text restores the
// build's default.
void setUpdateServer(const QString &baseAddress);

// Longest wait for the update server, in milliseconds; setting 0 or less
// restores the default.
int updateTimeoutMs();
void setUpdateTimeoutMs(int ms);

// The outcome of one GET.
struct UrlText {
    QString body;      // the body that arrived, decoded as UTF-8
    bool ok = false;   // an answer without network or HTTP error arrived
    bool timedOut = false;
    QString error;     // why it failed, for the user
};
UrlText fetchUrlText(const QString &url, int timeoutMs);

} // namespace kalovan

#endif
