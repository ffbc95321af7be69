#ifndef KALOVAN_FAKEBOARD_H
#define KALOVAN_FAKEBOARD_H

// A stand-in for a servo-control board on a pseudo-terminal. The program
// opens the slave side with QSerialPort; the fake board records every byte
// it receives on the master side and answers from a small set of rules.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QSocketNotifier;
class QTimer;

class FakeBoard : public QObject
{
    Q_OBJECT

public:
    // How the board answers the connect handshake "~ZMBX".
    enum class Handshake {
        Answer,     // "ZM", model byte, firmware byte
        Silent,     // no answer at all
        Late,       // the answer after handshakeDelayMs
        Split,      // "Z" now, the rest after handshakeDelayMs
        Bootloader, // "UP": the board waits in its bootloader
    };

    explicit FakeBoard(QObject *parent = nullptr);
    ~FakeBoard() override;

    bool isOpen() const { return m_master >= 0; }
    // Closes the board's end of the line for good, as a pulled cable does:
    // the program's open port then reports the device gone.
    void unplug();
    // Path of the slave device, to be put into the port selector.
    QString portName() const { return m_slavePath; }

    // Everything the program has written so far.
    QByteArray received() const { return m_received; }
    void clearReceived();

    // Writes bytes to the program now, or after delayMs. What the
    // pseudo-terminal cannot take yet (the program has not read it) follows
    // from the event loop, in order, so the test's own thread can drain it.
    void send(const QByteArray &bytes);
    void sendLater(const QByteArray &bytes, int delayMs);
    // Sends pieces of one answer apart: the first now, each further one once
    // `reader` has read everything before it, or gapMs after the one before
    // while no reader is given.
    void sendInTurns(const QList<QByteArray> &pieces, int gapMs);

    // The program's end of the line (its serial port), when a test gives it.
    // Answers in pieces (a split handshake, addSplitReply, the fakes' split
    // answers) then go in turns as the program reads them, so each piece
    // lands in a read of its own however slowly the machine runs.
    QPointer<QIODevice> reader;

    // A serial wire of this many baud between the board and the program (0:
    // none, the pseudo-terminal's own speed). What the program writes then
    // reaches the board, and what the board sends reaches the program, only
    // as it would cross such a line: ten bits a byte, one byte after the
    // other in each direction, in slices of about a millisecond's bytes.
    // The board's stream (startStream) keeps its own rate.
    void setWireBaud(int baud);
    int wireBaud() const { return m_wireBaud; }

    // Handshake identity and behaviour.
    int model = 32;
    int firmware = 26;
    Handshake handshake = Handshake::Answer;
    int handshakeDelayMs = 300;
    // Split: how many bytes of the answer go out at once (the rest follows
    // after handshakeDelayMs).
    int splitAt = 1;
    // Bytes the board sends before its answer (noise on the line).
    QByteArray handshakePrefix;
    // Bootloader: board id and bootloader version after "UP".
    int bootloaderId = 50;
    int bootloaderVersion = 40;

    // The answer the handshake settings above give, prefix included.
    QByteArray handshakeAnswer() const;

    // A rule: when the bytes received since the last match contain `trigger`,
    // answer `reply` (after delayMs when positive). Rules are tried in order;
    // a matched trigger is consumed. A rule with a reply function builds the
    // answer from the trigger's surroundings.
    void addReply(const QByteArray &trigger, const QByteArray &reply, int delayMs = 0);
    void addReplyFn(const QByteArray &trigger, std::function<QByteArray()> reply);
    void clearRules();
    // A reply sent in parts, gapMs apart, the first at once.
    void addSplitReply(const QByteArray &trigger, const QList<QByteArray> &parts, int gapMs);

    // Chunked transfers: once `start` has been received, every piece of
    // `pieceSize` bytes, and the piece that ends with `endMark`, is answered
    // with `ack`; from piece `silentFromPiece` on (0-based, -1 never) nothing
    // is answered. The transfer ends with its end mark.
    void acknowledgePieces(const QByteArray &start, const QByteArray &ack = "f", int pieceSize = 256,
                           char endMark = 'd', int silentFromPiece = -1);
    // Pieces seen by acknowledgePieces so far.
    QList<QByteArray> pieces() const { return m_pieces; }

    // A board that keeps talking: `pattern` sent over and over by a thread
    // of its own, at most `bytesPerSecond` (0: as fast as the line takes
    // them), `pieceSize` bytes per write. A confused board, a stream nobody
    // stopped, a wrong baud rate or a noisy cable all look like this.
    struct Stream {
        QByteArray pattern = "junk";
        int bytesPerSecond = 11520; // 115200 baud, 10 bits a byte
        int pieceSize = 64;
    };
    void startStream(const Stream &stream);
    // Starts the stream when `trigger` has been received (a reply rule).
    void streamAfter(const QByteArray &trigger, const Stream &stream);
    void stopStream();
    bool streaming() const;
    // Bytes the stream has written so far.
    qint64 streamedBytes() const;

    // Processes events until the program has taken from the line every
    // byte the board sent (the stream's included), or timeoutMs passed.
    bool waitUntilTaken(int timeoutMs = 10000);

    // Processes events until `count` bytes have arrived in total, or
    // `timeoutMs` passed. Returns whether they arrived.
    bool waitForBytes(int count, int timeoutMs = 10000);
    // Processes events until `needle` appears in what was received.
    bool waitForData(const QByteArray &needle, int timeoutMs = 10000);
    // Runs `action` once, from the event loop, as soon as what is received
    // from now on contains `needle`: a test acts when a request reaches the
    // board, while the program waits for its answer, instead of after a
    // fixed delay.
    void whenReceived(const QByteArray &needle, std::function<void()> action);

signals:
    void bytesReceived(const QByteArray &bytes);

private:
    void onReadable();
    // What the board has received: recorded, matched and answered.
    void take(const QByteArray &bytes);
    // Writes to the program now (the pseudo-terminal permitting).
    void sendNow(const QByteArray &bytes);

    // One direction of the paced wire: slices and when each has crossed it.
    struct WireQueue {
        QList<QPair<qint64, QByteArray>> slices; // ns on m_wireClock
        qint64 freeAt = 0;
    };
    void putOnWire(WireQueue &queue, const QByteArray &bytes);
    void runWire();
    void scheduleWire();
    int m_wireBaud = 0;
    QElapsedTimer m_wireClock;
    QTimer *m_wireTimer = nullptr;
    WireQueue m_toBoard;
    WireQueue m_toProgram;
    void applyRules();
    void writeUnsent();

    struct Rule {
        QByteArray trigger;
        QByteArray reply;
        int delayMs = 0;
        std::function<QByteArray()> replyFn;
    };

    void feedPieces(const QByteArray &bytes);

    struct PieceAck {
        bool armed = false;
        bool started = false;
        QByteArray start;
        QByteArray ack;
        int pieceSize = 256;
        char endMark = 'd';
        int silentFromPiece = -1;
        QByteArray seen;    // bytes after `start` not yet matched
        QByteArray current; // the piece being received
    };
    PieceAck m_pieceAck;
    QList<QByteArray> m_pieces;

    std::unique_ptr<std::thread> m_streamer;
    std::atomic<bool> m_streamStop{false};
    std::atomic<qint64> m_streamed{0};

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_received;
    QByteArray m_pending; // received bytes not yet matched by a rule
    QByteArray m_unsent;  // bytes to the program the pseudo-terminal had no room for
    QList<Rule> m_rules;

    struct Watch {
        QByteArray needle;
        QByteArray seen;
        std::function<void()> action;
    };
    void checkWatches(const QByteArray &bytes);
    QList<Watch> m_watches;
};

#endif
