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

#include "reply_scan.h"

class Widget;

namespace kalovan {

// ---- the poll loop ---------------------------------------------------------

// Where the replies of a wait are read from.
enum class ReplySource {
    Serial, // the serial port, through Widget::readMyCom_For_QByteArray
    Tcp,    // everything the TCP socket holds
};

// One reply wait: up to `passes` passes of `waitMs` each, and never longer
// than passes x waitMs in all (a board that keeps sending cannot stretch
// it). Bytes are read as they arrive and judged by `rule` at once, so an
// answer ends the wait as soon as it is complete, and an answer that can no
// longer come (garbled) ends it too.
struct ReplyWait {
    int passes = 1;           // 0 or less: no limit (a stop test must end it)
    int waitMs = 0;           // length of a pass
    bool eventsFirst = false; // handle pending events at the start of each pass
    ReplySource source = ReplySource::Serial;
    ReplyRule rule;
};

enum class WaitResult {
    Ok,         // the answer came
    TimedOut,   // every pass was made, or the time ran out, without it
    Garbled,    // other bytes came where the answer belongs
    LinkClosed, // the serial port or the socket is not open (one read logged it)
    Stopped,    // the stop test asked to end
};

// Asked before each pass with the pass number (1-based); true ends the wait.
using StopTest = std::function<bool(int pass)>;

// Runs the wait. `scan` judges what arrives and keeps the record; the
// caller may look at it afterwards (the record, an attempt's first byte).
WaitResult waitForReply(Widget &w, const ReplyWait &wait, ReplyScan &scan, const StopTest &stop = {});
// The same, with the record (if the rule keeps one) in `record`.
WaitResult waitForReply(Widget &w, const ReplyWait &wait, QByteArray *record = nullptr,
                        const StopTest &stop = {});

// While one lives, what arrives on the serial port is kept for the exchange
// under way. Otherwise the port drops whatever arrives as it arrives (see
// Widget::startUart): bytes nobody waits for must not pile up, nor be taken
// later for an answer. Every exchange below holds the input from its first
// write to its end; a caller that writes and then waits with its own code
// holds it around both.
class HeldInput
{
public:
    explicit HeldInput(Widget &w);
    ~HeldInput();
    HeldInput(const HeldInput &) = delete;
    HeldInput &operator=(const HeldInput &) = delete;

private:
    Widget &m_w;
};

// Drops what the link in use (the TCP socket when a TCP link is active, else
// the open serial port) holds now, without a word: what came before a
// request cannot be its answer.
void dropPendingInput(Widget &w);

// ---- settings of the sync boards -------------------------------------------

// Written right after the command of a settings write.
QString modeCharacter(int firmwareVersion);

// The reply waits of the settings exchanges, by command ("~HB", "~RS", ...).
// An "OK" counts in pieces and with line ends ("O" and "K" in two reads
// still count), never found inside other bytes. A read's record is taken by
// its length ("~MS": its one state byte, which may be missing).
ReplyWait settingsWriteWait(const QString &command);
ReplyWait settingsReadWait(const QString &command, int recordLength = 0);

// Settings write: drops what arrived before it, then the command, the mode
// character (not for "~IT" and "~MD"), each field as one byte write, the end
// mark "d", then the wait for "OK".
// On failure (no "OK", or the port closed) shows "warning" / "Setting
// failed." and returns false; the caller then stops its remaining writes.
// A `stop` test that ends the wait (the dialog went away) returns false
// without a message.
bool settingsWrite(Widget &w, const QString &command, const QList<QByteArray> &fields,
                   const StopTest &stop = {});

// Settings read: a discarding read (not before "~PS", which follows "~RS"),
// the command, the wait. `record` receives the record before the closing
// "OK", taken by `recordLength` ("~MB": its 8 bytes, CR LF included). A
// record followed by anything but "OK" fails at once. On failure shows
// "warning" / "Failed to read configuration." (nothing for "~MB") and
// returns false; ended by `stop`, returns false without a message.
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

// Writes each piece (dropping first what arrived before it) and waits up to
// ackPasses attempts of 1000 ms for its "f", taken as soon as it arrives
// alone in its attempt. No "f": "%1: Terminal device not response" and
// false. A failed write, or *stop set during a wait, ends it silently with
// false.
bool chunkedTransfer(Widget &w, const QString &payload, const ChunkOptions &options = {});

// ---- end-mark reads ("~GR", "~FX") -----------------------------------------

enum class EndMarkResult {
    Ok,      // the end mark arrived (it ends `answer`)
    TooLong, // 65534 bytes without end mark: "Error" / "Can't read the data!" shown
    // No byte for 10000 pauses of 1 ms, or the answer not complete within
    // that plus the time 65534 bytes take at the port's baud rate (a board
    // that trickles): "Error" / "Can't read the data!" shown.
    Silent,
    Stopped, // the port closed (a write or a read found it closed) or *stop was set
};

// A discarding read (unless `discardFirst` is false), the request's writes in
// order, then the bytes as they arrive until the end mark "d" (what follows
// it is dropped). Raw bytes: decode them as Latin-1 so the markers above 127
// survive. `received`, when given, is told the number of bytes collected
// after each one.
EndMarkResult endMarkRead(Widget &w, const QStringList &request, QByteArray *answer,
                          const bool *stop = nullptr, bool discardFirst = true,
                          const std::function<void(int received)> &received = {});

// ---- line exchanges (runs, group lists, the line under the cursor) --------

enum class LineResult {
    Ok,      // "OK" came back
    NoReply, // the passes ran out, or other bytes came where "OK" belongs
    Stopped, // the stop flag was set or the link closed
};

// Instruction line of a run: sendRunLine, then runReply. No reply:
// reportNoReply.
LineResult runLine(Widget &w, const QString &line, int polls);

// A run line to the board: what the link holds goes first (it came before
// the line and cannot be its answer), then Widget::sendCommand.
void sendRunLine(Widget &w, const QString &line);

// The wait for a run line already sent: up to polls + 1 passes (at least
// one, and never a number that wraps) of 5 ms for "OK" from the socket (TCP)
// or the serial port. "OK" may come in pieces and with its line end. Ends
// silently when runStop is set or the link closes. The caller holds the
// serial input (HeldInput) from before the line was sent.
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

// Stops the attitude stream before an exchange with the sensor: "~MT", then
// what the board still sends is dropped until the line has been quiet for
// 100 ms (at most 1000 ms; a board that streams on then garbles the answer
// of what follows). False when the port is closed.
bool stopAttitudeStream(Widget &w);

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
