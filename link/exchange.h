#ifndef KALOVAN_EXCHANGE_H
#define KALOVAN_EXCHANGE_H

// The framings every exchange with a board follows: how a request is split
// into writes, how its reply is awaited and what counts as the reply. Dialogs
// call these instead of writing their own waits. All of them run on the GUI
// thread and handle events while they wait, so other events (stop buttons,
// readyRead handlers, timers) run meanwhile.
//
// Every wait is one engine, waitForReply: one monotonic deadline, one stop
// test, and a kalovan::ReplyRule (link/logic/reply_scan.h) that says what the
// answer is. Waiting blocks in the event loop until something happens (a
// byte, a click, the next moment the rule or the deadline cares about), so a
// wait costs no core however long it runs. Tests shorten the passes' pauses
// with kalovan::setWaitScale (app/timing.h); the numbers of passes never
// change.

#include <functional>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include "reply_scan.h"

class Widget;

namespace kalovan {

// ---- the wait engine -------------------------------------------------------

// kReplyQuietMs and kReplyStrayBytes, the quiet spell that settles an
// answer and the stray bytes passed over around it, are in reply_scan.h.
// Bytes a settings record may carry past the bytes used (a newer firmware's
// longer record) before the read fails at once.
constexpr int kRecordSlackBytes = 1024;

// Where the replies of a wait are read from, and whose closing ends it.
enum class ReplySource {
    Serial, // the serial port, through Widget::readMyCom_For_QByteArray
    Tcp,    // everything the TCP socket holds
};

// One reply wait: up to `passes` passes of `waitMs` each, never longer than
// passes x waitMs in all (a board that keeps sending cannot stretch it), or
// `boundMs` when given; an answer complete by then gets the rule's quiet
// spell on top to settle. Bytes are read as they arrive and judged by `rule`
// at once, so a wait ends as soon as its answer is complete, or can no
// longer come (garbled).
struct ReplyWait {
    int passes = 1;  // 0 or less: no limit (a stop test or the link must end it)
    int waitMs = 0;  // length of a pass
    // The whole wait's bound in milliseconds (not scaled), instead of
    // passes x waitMs; -1: none of its own.
    qint64 boundMs = -1;
    ReplySource source = ReplySource::Serial;
    // False: the wait reads nothing itself (a readyRead handler does, or
    // nothing is read at all) and ends on `done`.
    bool reads = true;
    ReplyRule rule;
    // Asked after every round of events: true ends the wait as Ok. For a
    // condition that others fulfil (the async reply reader, output leaving).
    std::function<bool()> done;
    // Told after each read that brought bytes: progress as they come.
    std::function<void(const ReplyScan &)> onRead;
    // Called as each pass begins (1-based, every pass once, in order, on
    // time): progress and log lines that belong to a pass.
    std::function<void(int pass)> onPass;
};

enum class WaitResult {
    Ok,         // the answer came
    TimedOut,   // the time ran out without it
    Garbled,    // other bytes came where the answer belongs
    Silent,     // an end-mark answer stopped coming before its end mark
    LinkClosed, // the serial port or the socket is not open (one read logged it)
    Stopped,    // the stop test asked to end
};

// Asked after every round of events; true ends the wait as Stopped.
using StopTest = std::function<bool()>;

// Runs the wait. `scan` judges what arrives and keeps the record; the
// caller may look at it afterwards (the record, an attempt's first byte).
WaitResult waitForReply(Widget &w, const ReplyWait &wait, ReplyScan &scan, const StopTest &stop = {});
// The same, with the record (if the rule keeps one) in `record`.
WaitResult waitForReply(Widget &w, const ReplyWait &wait, QByteArray *record = nullptr,
                        const StopTest &stop = {});

// While one lives, what arrives on the serial port is kept for the exchange
// under way. Otherwise the port drops whatever arrives as it arrives (see
// Widget::startUart): bytes nobody waits for must not pile up, nor be taken
// later for an answer. A wait holds the input itself; code that writes and
// then waits holds it around both, and never while a message box is shown.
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

// While one lives, an exchange with the board is under way and no other may
// start: the main window's controls that would start one are disabled
// (Widget::showBoardBusy), and the slots that start one refuse. Every wait
// holds it; an operation of several waits (a run, a transfer, a dialog's
// read or Apply, the firmware update) holds it from its first write to its
// end, so nothing can start in between.
class BoardBusy
{
public:
    explicit BoardBusy(Widget &w);
    ~BoardBusy();
    BoardBusy(const BoardBusy &) = delete;
    BoardBusy &operator=(const BoardBusy &) = delete;

private:
    Widget &m_w;
};

// Whether an exchange is under way (a BoardBusy lives).
bool boardBusy(const Widget &w);

// Bytes on the serial line that answer no request (dropped as they arrive or
// before a request, or left over after an answer): when they hold more than
// line ends, the line is not quiet for a while (Widget::serialStraySeen).
void noteUnaskedBytes(Widget &w, QByteArrayView bytes);
// Drops what came before a request as dropPendingInput does on the serial
// port, after a look at what is ready now (a round of events, the input
// held), so that bytes the system still held are seen, not cleared unseen;
// then tells whether the line has been quiet, line ends aside, for at least
// the quiet spell that settles an answer (kReplyQuietMs). A request sent on
// a quiet line takes its acknowledgement at once when that is the first
// thing the board sends (ReplyRule::quietBefore).
bool dropAndTellQuiet(Widget &w);

// Drops what the link in use (the TCP socket when a TCP link is active, else
// the open serial port) holds now, without a word: what came before a
// request cannot be its answer. On the serial port this also empties what
// the driver and the system still hold, and lets the port read again if a
// full buffer had stopped it.
void dropPendingInput(Widget &w);

// ---- settings of the sync boards -------------------------------------------

// Written right after the command of a settings write.
QString modeCharacter(int firmwareVersion);

// The reply waits of the settings exchanges, by command ("~HB", "~RS", ...).
// An "OK" counts once the line has gone quiet after it (kReplyQuietMs, or
// `quietMs` when given), in pieces or with line ends alike, with at most
// kReplyStrayBytes stray bytes around it; a stream that never falls quiet
// never gives it. A read's record is taken by its length and may run up to
// kRecordSlackBytes longer ("~MS": its one state byte, which may be
// missing, line ends before it passed over; "~MB": its trigger record, at
// once).
ReplyWait settingsWriteWait(const QString &command, int quietMs = kReplyQuietMs);
ReplyWait settingsReadWait(const QString &command, int recordLength = 0);

// Settings write: drops what arrived before it, then the command, the mode
// character (not for "~IT" and "~MD"), each field as one byte write, the end
// mark "d", then the wait for "OK" (settled after `quietMs` of quiet).
// On failure (no "OK", or the port closed) shows "warning" / "Setting
// failed." once the wait is over and returns false; the caller then stops
// its remaining writes. A `stop` test that ends the wait (the dialog went
// away) returns false without a message.
bool settingsWrite(Widget &w, const QString &command, const QList<QByteArray> &fields,
                   const StopTest &stop = {}, int quietMs = kReplyQuietMs);

// Settings read: a discarding read (not before "~PS", which follows "~RS"),
// the command, the wait. `record` receives the first `recordLength` bytes of
// the record before the closing "OK" (bytes past them are passed over; a
// shorter record fails); "~MB": its 7 bytes when the CR ends it, else 8. On
// failure shows "warning" / "Failed to read configuration." (nothing for
// "~MB") once the wait is over and returns false; ended by `stop`, returns
// false without a message.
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
    StopTest stop; // when it says so, ends the transfer without a word
};

// The pieces a payload goes out in: 256 characters each; the last, shorter
// one carries the end mark "d". A payload that fills its last piece exactly
// (or is empty) gets the end mark as a piece of its own, so the board always
// learns where the data ends.
QStringList chunkPieces(const QString &payload);

// Writes each piece (dropping first what arrived before it) and waits up to
// ackPasses attempts of 1000 ms for its "f": at once when it is the first
// byte after the piece on a quiet line (dropAndTellQuiet), else once the line
// has gone quiet after it (with at most kReplyStrayBytes stray bytes around
// it). No
// "f": "%1: Terminal device not response" and false. A failed write, or the stop test during a wait,
// ends it silently with false.
bool chunkedTransfer(Widget &w, const QString &payload, const ChunkOptions &options = {});

// ---- end-mark reads ("~GR", "~FX") -----------------------------------------

enum class EndMarkResult {
    Ok,      // the end mark arrived (it ends `answer`)
    TooLong, // 65534 bytes without end mark
    // No byte for 10000 pauses of 1 ms, or the answer not complete within
    // that plus the time 65534 bytes take at the port's baud rate (a board
    // that trickles).
    Silent,
    Stopped, // the port closed (a write or a read found it closed) or the stop test said so
};

// A discarding read (unless `discardFirst` is false), the request's writes in
// order, then the bytes as they arrive until the end mark "d" (what follows
// it is dropped). Raw bytes: decode them as Latin-1 so the markers above 127
// survive. `received`, when given, is told the number of bytes collected
// after each one. TooLong and Silent show "Error" / "Can't read the data!"
// once the read is over.
EndMarkResult endMarkRead(Widget &w, const QStringList &request, QByteArray *answer, const StopTest &stop = {},
                          bool discardFirst = true, const std::function<void(int received)> &received = {});

// ---- line exchanges (runs, group lists, the line under the cursor) --------

// A line's "OK" counts as soon as it arrives while nothing but line ends
// came before it since the line; after a stray byte or noise it counts once
// the line has been quiet for kReplyQuietMs after it, with at most
// kReplyStrayBytes other bytes around it since the line was last quiet.
// Over TCP a server's reply comes whole: the "OK" counts once its read is
// over and held nothing but "OK" and line ends, and after any other byte
// only an "OK" with none around it, settled by the quiet, answers.
// Other bytes never fail a line exchange.
enum class LineResult {
    Ok,      // "OK" came back
    NoReply, // the passes ran out without it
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
// or the serial port (see LineResult for when it counts). "OK" may come in
// pieces and with its line end. Ends silently when runStop is set or the link
// closes. The caller holds the serial input (HeldInput) from before the
// line was sent.
LineResult runReply(Widget &w, int polls);

// "%1: Terminal device not response" for a run line: the port name, or the
// server address over TCP.
void reportNoReply(Widget &w);

// Lets what has been written to the link leave the computer before more is
// queued, handling events meanwhile (at least once, so a Stop gets in); ends
// early when the stop test says so or the link closes, and in any case once
// the queued bytes would have crossed the wire twice over.
void letOutputDrain(Widget &w, const StopTest &stop);

// Group line of an Action Groups run: "~ZS" to the serial port first (no TCP
// link, port open), the line, then a wait for "OK" without a time limit (a
// stored group may run for hours; stray bytes the board sends meanwhile end
// nothing). It ends with its "OK" (Ok), or when groupStop is set, the stop
// test says so or the link closes (Stopped); never with NoReply.
LineResult groupLine(Widget &w, const QString &line, const StopTest &stop = {});

// The editor line under the cursor: sent, pending events handled once, then
// up to 2501 passes of 100 ms for "OK".
LineResult cursorLine(Widget &w, const QString &line);

// ---- small fixed sequences -------------------------------------------------

// Reads and drops everything received (the discarding read before a
// request; a closed port logs "NOT opened yet").
void discardReceived(Widget &w);

// A discarding read, then "~OL": the end of a download, read-back or erase.
void sayOnline(Widget &w);

// How stopping the attitude stream went.
struct StreamStop {
    bool stopped = false; // the line fell quiet for quietMs before the bound
    int quietMs = 0;      // the quiet the stop looked for: settle the answer with it
};

// Stops the attitude stream before an exchange with the sensor: "~MT", then
// what the board still sends is dropped until the line has been quiet for
// longer than the stream's own gaps (`sampleGapMs`, the longest gap seen
// between samples; at least 100 ms), bounded by three such spells and at
// least a second, or until `stop` says so (the dialog closed). A board that
// streams on is given up on: the answer that follows must then settle over
// the same quiet, which a stream never has.
StreamStop stopAttitudeStream(Widget &w, int sampleGapMs, const StopTest &stop = {});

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
