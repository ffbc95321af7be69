#ifndef KALOVAN_EXCHANGE_H
#define KALOVAN_EXCHANGE_H

// The framings every exchange with a board follows: how a request is split
// into writes, how its reply is awaited and what counts as the reply. Dialogs
// call these instead of writing their own poll loops. All of them run on the
// GUI thread and wait with Widget::msleep, so other events (stop buttons,
// readyRead handlers, timers) run meanwhile.
//
// Every wait between two polls goes through kalovan::pollPause, which tests
// shorten with kalovan::setWaitScale; the numbers of polls never change.

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Widget;

namespace kalovan {

// ---- the poll loop ---------------------------------------------------------

// Where the replies of a wait are read from.
enum class ReplySource {
    Serial, // the serial port, through Widget::readMyCom_For_QByteArray
    Tcp,    // everything the TCP socket holds
};

// Success test applied to what a wait has read.
using ReplyTest = std::function<bool(const QByteArray &)>;

// One reply wait: up to `passes` passes of {read, pause `waitMs`, test}.
struct ReplyWait {
    int passes = 1;           // 0 or less: no limit (a stop test must end it)
    int waitMs = 0;           // pause per pass
    int readLength = 1;       // bytes per serial read; below 1: all received
    bool extending = true;    // keep earlier reads (else each read replaces them)
    bool eventsFirst = false; // handle pending events before each read
    bool testFirst = false;   // test right after the read, pause only after a miss
    ReplySource source = ReplySource::Serial;
    ReplyTest done;
};

enum class WaitResult {
    Ok,         // the test succeeded
    TimedOut,   // every pass was made without success
    LinkClosed, // the serial port or the socket is not open (one read logged it)
    Stopped,    // the stop test asked to end
};

// Asked before each pass with the pass number (1-based); true ends the wait.
using StopTest = std::function<bool(int pass)>;

// Runs the wait. `collected`, when given, receives what was read (all of it
// for extending reads, the last read otherwise).
WaitResult waitForReply(Widget &w, const ReplyWait &wait, QByteArray *collected = nullptr,
                        const StopTest &stop = {});

// Success tests.
ReplyTest replyIs(const QByteArray &expected);       // the read is exactly this
ReplyTest replyContains(const QByteArray &expected); // found anywhere in what was read
// "OK" after a record of `length` bytes: searched from `length` on, so record
// bytes that happen to read "OK" do not end it early. Length 0: anywhere.
ReplyTest recordThenOk(int length);
// The trigger record of the attitude sensor: its 7th byte is CR or its 8th
// byte LF, looking only at bytes that have arrived.
ReplyTest lineEndAfterSixBytes();

// ---- settings of the sync boards -------------------------------------------

// Written right after the command of a settings write.
QString modeCharacter(int firmwareVersion);

// The reply waits of the settings exchanges, by command ("~HB", "~RS", ...).
// "OK" replies are collected and searched, so "O" and "K" arriving in two
// reads still count.
ReplyWait settingsWriteWait(const QString &command);
ReplyWait settingsReadWait(const QString &command, int recordLength = 0);

// Settings write: the command, the mode character (not for "~IT" and "~MD"),
// each field as one byte write, the end mark "d", then the wait for "OK".
// On failure (no "OK", or the port closed) shows "warning" / "Setting
// failed." and returns false; the caller then stops its remaining writes.
// A `stop` test that ends the wait (the dialog went away) returns false
// without a message.
bool settingsWrite(Widget &w, const QString &command, const QList<QByteArray> &fields,
                   const StopTest &stop = {});

// Settings read: a discarding read (not before "~PS", which follows "~RS"),
// the command, the wait. `record` receives the bytes before the closing "OK"
// ("~MB": the bytes received, CR LF included). With `recordLength` > 0 the
// record is taken by its length. On failure shows "warning" / "Failed to
// read configuration." (nothing for "~MB") and returns false; ended by
// `stop`, returns false without a message.
bool settingsRead(Widget &w, const QString &command, QByteArray *record, int recordLength = 0,
                  const StopTest &stop = {});

// ---- the async board -------------------------------------------------------

// Writes the request (its "\r\n" included) as Latin-1 bytes, sets
// asyncReplyPending and waits up to 20 x 5 ms for the reply reader to clear
// it, which only the request's own answer does (asyncAwaitedAnswer: the
// same name and channel, see kalovan::awaitedAnswerKey). Unanswered, or
// refused by a closed port: "warning" / "Failed to read configuration." for
// "~GET+" requests, "Failed to write configuration." for the others (when
// `report`). A `stop` test that ends the wait returns false without a word.
bool asyncRequest(Widget &w, const QString &request, bool report = true, const StopTest &stop = {});

// ---- action-group transfers ------------------------------------------------

enum class ChunkForm {
    GroupList,  // after "~GD"
    ActionData, // after "~PU", "r" and the group byte; ends when the link drops
};

struct ChunkOptions {
    ChunkForm form = ChunkForm::GroupList;
    bool logDownloading = true; // "%1: Downloading ..." when a piece waits long
    int ackPasses = 61;         // passes of 1000 ms each piece's "f" is given
    std::function<void(int acknowledged, int total)> progress;
    const bool *stop = nullptr; // when set, ends the transfer without a word
};

// The pieces a payload goes out in: 256 characters each; the last, shorter
// one carries the end mark "d". A payload that fills its last piece exactly
// (or is empty) gets the end mark as a piece of its own, so the board always
// learns where the data ends.
QStringList chunkPieces(const QString &payload);

// Writes each piece and waits up to ackPasses x 1000 ms for its "f", taken as
// soon as it arrives. No "f":
// "%1: Terminal device not response" and false. A failed write, or *stop set
// during a wait, ends it silently with false.
bool chunkedTransfer(Widget &w, const QString &payload, const ChunkOptions &options = {});

// ---- end-mark reads ("~GR", "~FX") -----------------------------------------

enum class EndMarkResult {
    Ok,      // the end mark arrived (it ends `answer`)
    TooLong, // 65534 bytes without end mark: "Error" / "Can't read the data!" shown
    Silent,  // no byte for 10000 pauses of 1 ms: "Error" / "Can't read the data!" shown
    Stopped, // the port closed (a write or a read found it closed) or *stop was set
};

// A discarding read (unless `discardFirst` is false), the request's writes in
// order, then one byte per read until the end mark "d". Raw bytes: decode
// them as Latin-1 so the markers above 127 survive. `received`, when given,
// is told the number of bytes collected after each one.
EndMarkResult endMarkRead(Widget &w, const QStringList &request, QByteArray *answer,
                          const bool *stop = nullptr, bool discardFirst = true,
                          const std::function<void(int received)> &received = {});

// ---- line exchanges (runs, group lists, the line under the cursor) --------

enum class LineResult {
    Ok,      // "OK" came back
    NoReply, // the passes ran out
    Stopped, // the stop flag was set or the link closed
};

// Instruction line of a run: sent with Widget::sendCommand, then runReply.
// No reply: reportNoReply.
LineResult runLine(Widget &w, const QString &line, int polls);

// The wait for a run line already sent: up to polls + 1 passes (at least
// one) of 5 ms for "OK" from the socket (TCP) or the serial port, test first.
// "OK" may come in pieces and with its line end. Ends silently when runStop
// is set or the link closes.
LineResult runReply(Widget &w, int polls);

// "%1: Terminal device not response" for a run line: the port name, or the
// server address over TCP.
void reportNoReply(Widget &w);

// Lets what has been written to the link leave the computer before more is
// queued, handling events meanwhile (at least once, so a Stop gets in); ends
// early when *stop is set or the link closes.
void letOutputDrain(Widget &w, const bool *stop);

// Group line of an Action Groups run: "~ZS" to the serial port first (no TCP
// link, port open), the line, then a wait for "OK" every 10 ms (100 ms for
// the list's last line), for at most `timeoutMs` (0: no limit); it ends when
// groupStop or *stop is set or the link closes.
LineResult groupLine(Widget &w, const QString &line, bool lastLine, int timeoutMs = 0,
                     const bool *stop = nullptr);

// The editor line under the cursor: sent, pending events handled once, then
// up to 2501 passes of 100 ms for "OK".
LineResult cursorLine(Widget &w, const QString &line);

// ---- small fixed sequences -------------------------------------------------

// Reads and drops everything received.
void discardReceived(Widget &w);

// A discarding read, then "~OL": the end of a download, read-back or erase.
void sayOnline(Widget &w);

// When a Hardware, MPU6500 or Wireless controller window closes: "~OL" only
// when the board was identified over the serial line, no TCP link is active
// and the port is open. The MPU6500 window first stops the attitude stream
// with "~MT" whenever the port is open, so the board never streams on.
void settingsDialogClosed(Widget &w, bool attitudeSensor = false);

// When the Action Groups window closes: "~ST" when a TCP link or an
// identified board is there, then "~OL" as for the settings windows.
void actionGroupsDialogClosed(Widget &w);

} // namespace kalovan

#endif
