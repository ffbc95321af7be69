#ifndef KALOVAN_FAKE_HARDWARE_H
#define KALOVAN_FAKE_HARDWARE_H

// The sync board's side of the Hardware dialog's exchanges, on a FakeBoard.
// It keeps the hardware settings as the board does, in the layout of the
// record it reports: "~RS" is answered with that record and "OK", "~PS"
// (firmware 23 and later) with the eight potentiometer channels and "OK".
// A settings write ("~PR", "~HB", "~BU", "~AT", "~OG", "~BN", "~PW", "~PD",
// "~IT") is taken by its length once it has fully arrived; when its mode
// character and marks are right it is stored and acknowledged with "OK",
// otherwise dropped unanswered. The model and firmware are the FakeBoard's
// `model` and `firmware` at the time each command arrives.

#include <functional>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>

class FakeBoard;

class FakeHardware : public QObject
{
    Q_OBJECT

public:
    // Positions in the settings record.
    enum Field {
        BaudCode = 0,
        RunCount = 1,
        Buzzer = 2,
        AutorunMode = 3,
        RunGroup = 4,
        StartPositions = 5, // channel n: high byte at 5 + 2(n - 1), low byte after it
        Offsets = 69,       // channel n at 69 + (n - 1)
        InputLevels = 101,  // input i at 101 + (i - 1)
        InputActions = 107,
        InputNumbers = 113,
        RecordEnd = 119,
    };

    explicit FakeHardware(FakeBoard &board);

    // The settings as stored (every field, whatever the model and firmware).
    int byteAt(int position) const;
    void setByte(int position, int value);
    int startPosition(int channel) const; // high * 100 + low, signed bytes
    void setStartPosition(int channel, int value);
    QList<int> potentiometers() const { return m_potentiometers; }
    void setPotentiometers(const QList<int> &channels) { m_potentiometers = channels; }

    // The record "~RS" is answered with: 69 bytes up to firmware 2, 101 from
    // firmware 3, 119 from firmware 3 on the 16-channel board.
    QByteArray record() const;

    // The commands taken so far, in order ("~RS", "~HB", ...), answered or not.
    QList<QByteArray> commands() const { return m_commands; }

    // Commands the board takes but neither stores nor answers.
    QSet<QByteArray> silent;
    // When set, replaces each answer (the record with its "OK", or "OK").
    std::function<QByteArray(const QByteArray &command, const QByteArray &answer)> garble;

private:
    void feed(const QByteArray &bytes);
    // Handles the command at the start of the buffer; false when more bytes
    // must arrive first.
    bool takeCommand();
    void answer(const QByteArray &command, const QByteArray &bytes);
    void store(const QByteArray &command, const QByteArray &payload);
    int channels() const;

    FakeBoard &m_board;
    QByteArray m_buffer;
    QByteArray m_settings;
    QList<int> m_potentiometers;
    QList<QByteArray> m_commands;
};

#endif
