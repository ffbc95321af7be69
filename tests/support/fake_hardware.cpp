/*
 * Plays the board's side of the hardware-settings exchanges. The settings live in one
 * RecordEnd-byte array laid out like the reported record, and the constructor seeds it with
 * factory values. feed appends bytes and takeCommand handles commands one at a time. Reads are
 * answered at once. A write is held until its whole frame has arrived, then checked for its mode
 * character, marks and end mark, stored by store and acknowledged through answer, which can swap
 * in garble's bytes. Model and firmware are read from the FakeBoard on each command, so a test can
 * change them between commands.
 */
#include "fake_hardware.h"

#include "fakeboard.h"

namespace {

constexpr int kChannels = 32;
constexpr int kInputs = 6;

} // namespace

// The board is the parent, so this object goes away with it; the settings start as RecordEnd zero
// bytes.
FakeHardware::FakeHardware(FakeBoard &board) : QObject(&board), m_board(board), m_settings(RecordEnd, '\0')
{
    // As a board leaves the factory: 115200 baud, one run, buzzer on, no
    // automatic run, start positions in the middle, no offsets, inputs off.
    setByte(BaudCode, 6);
    setByte(RunCount, 1);
    setByte(Buzzer, 1);
    setByte(AutorunMode, 2);
    for (int n = 1; n <= kChannels; ++n)
        setStartPosition(n, 1500);
    for (int i = 0; i < kInputs; ++i) {
        setByte(InputLevels + i, 3);
        setByte(InputActions + i, 1);
    }
    m_potentiometers = {1, 2, 3, 4, 5, 6, 7, 8};
    connect(&board, &FakeBoard::bytesReceived, this, &FakeHardware::feed);
}

int FakeHardware::byteAt(int position) const
{
    // Read as unsigned, so bytes 128 to 255 come back positive.
    return static_cast<unsigned char>(m_settings.at(position));
}

void FakeHardware::setByte(int position, int value)
{
    m_settings[position] = static_cast<char>(value);
}

int FakeHardware::startPosition(int channel) const
{
    const int at = StartPositions + 2 * (channel - 1);
    // Both bytes are signed, and C++ division truncates toward zero: -150 is stored as -1 and -50
    // and read back as -100 - 50 = -150.
    return static_cast<signed char>(m_settings.at(at)) * 100 + static_cast<signed char>(m_settings.at(at + 1));
}

void FakeHardware::setStartPosition(int channel, int value)
{
    const int at = StartPositions + 2 * (channel - 1);
    setByte(at, value / 100);
    setByte(at + 1, value % 100);
}

QByteArray FakeHardware::record() const
{
    // Before firmware 3 the record stops at the offsets (69 bytes). After that it is the whole
    // array on model 16, or everything before the input fields on other models.
    if (m_board.firmware < 3)
        return m_settings.left(Offsets);
    return m_settings.left(m_board.model == 16 ? RecordEnd : InputLevels);
}

int FakeHardware::channels() const
{
    // Any model other than 32 or 24 counts as 16 channels.
    return m_board.model == 32 || m_board.model == 24 ? m_board.model : 16;
}

void FakeHardware::feed(const QByteArray &bytes)
{
    m_buffer += bytes;
    while (takeCommand()) {
    }
}

bool FakeHardware::takeCommand()
{
    const int tilde = m_buffer.indexOf('~');
    if (tilde < 0) {
        // Without a tilde nothing buffered can start a command, so it is all dropped.
        m_buffer.clear();
        return false;
    }
    m_buffer.remove(0, tilde);
    // The first three bytes are needed to know which command this is.
    if (m_buffer.size() < 3)
        return false;
    const QByteArray command = m_buffer.left(3);
    const int firmware = m_board.firmware;
    const bool potentiometers = firmware >= 23;

    // Reads carry no payload. Below firmware 23, "~PS" falls through to the unknown-command path.
    if (command == "~RS" || (command == "~PS" && potentiometers)) {
        m_buffer.remove(0, 3);
        m_commands.append(command);
        QByteArray reply;
        if (command == "~RS") {
            reply = record();
        } else {
            for (int channel : qAsConst(m_potentiometers))
                reply.append(static_cast<char>(channel));
        }
        // A silent read is still recorded in m_commands but gets no answer.
        if (!silent.contains(command))
            answer(command, reply + "OK");
        return true;
    }

    // Payload lengths of the writes this board knows.
    int payload = -1;
    if (command == "~HB" || command == "~BU" || command == "~AT" || command == "~OG" || command == "~BN")
        payload = 1;
    else if (command == "~PW")
        payload = 2 * channels();
    else if (command == "~PD" && firmware >= 3)
        payload = channels();
    else if (command == "~PR" && potentiometers)
        payload = 8;
    else if (command == "~IT" && m_board.model == 16)
        payload = 3 * (2 + kInputs); // "#A", "#B", "#C", each with six bytes
    if (payload < 0) {
        // Not a command of these settings (the handshake, "~OL", ...).
        m_buffer.remove(0, 1);
        return true;
    }

    const bool marks = command == "~IT";
    // Frame length is the command (3), the mode character (absent for "~IT"), the payload and "d".
    // For "~PW" on 24 channels that is 3+1+48+1 = 53; for "~IT" it is 3+24+1 = 28.
    const int length = 3 + (marks ? 0 : 1) + payload + 1;
    if (m_buffer.size() < length)
        return false;
    const QByteArray frame = m_buffer.left(length);
    bool valid = frame.endsWith('d');
    QByteArray data;
    if (marks) {
        // Each input block is two mark bytes plus six values, so the marks sit at offsets 3, 11
        // and 19.
        valid = valid && frame.mid(3, 2) == "#A" && frame.mid(11, 2) == "#B" && frame.mid(19, 2) == "#C";
        data = frame.mid(5, kInputs) + frame.mid(13, kInputs) + frame.mid(21, kInputs);
    } else {
        // The mode character is 'e' from firmware 26 and 'R' before it.
        valid = valid && frame.at(3) == (firmware >= 26 ? 'e' : 'R');
        data = frame.mid(4, payload);
    }
    if (!valid) {
        // A frame the board cannot read: it looks for the next command.
        m_buffer.remove(0, 1);
        return true;
    }
    m_buffer.remove(0, length);
    m_commands.append(command);
    // A silent write is taken off the buffer and recorded but neither stored nor answered.
    if (silent.contains(command))
        return true;
    store(command, data);
    answer(command, "OK");
    return true;
}

void FakeHardware::store(const QByteArray &command, const QByteArray &payload)
{
    static const QList<QPair<QByteArray, int>> singleBytes = {
        {"~HB", BaudCode}, {"~BU", Buzzer}, {"~AT", AutorunMode}, {"~OG", RunGroup}, {"~BN", RunCount}};
    // Each single-byte command sets the one field it maps to.
    for (const auto &single : singleBytes)
        if (command == single.first)
            setByte(single.second, static_cast<unsigned char>(payload.at(0)));
    if (command == "~PW")
        m_settings.replace(StartPositions, payload.size(), payload);
    else if (command == "~PD")
        m_settings.replace(Offsets, payload.size(), payload);
    else if (command == "~IT")
        m_settings.replace(InputLevels, payload.size(), payload);
    else if (command == "~PR") {
        m_potentiometers.clear();
        for (char channel : payload)
            m_potentiometers.append(static_cast<unsigned char>(channel));
    }
}

void FakeHardware::answer(const QByteArray &command, const QByteArray &bytes)
{
    // garble gets the command and the bytes it would have sent, and whatever it returns is sent in
    // their place.
    m_board.send(garble ? garble(command, bytes) : bytes);
}
