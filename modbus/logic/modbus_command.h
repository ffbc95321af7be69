#ifndef MODBUS_COMMAND_H
#define MODBUS_COMMAND_H

// Recognisers of the three command lines the Modbus conversion tool accepts:
// position commands ("#1P1500T100#2P1600T200"), position queries
// ("~GET+POS=3") and stop commands ("~STOP=7", "~STOP=ALL"). They keep no
// state and touch no window.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace modbus {

// One device part of a position command.
struct DeviceCommand
{
    qint32 id = 0;       // channel, 1 to 32
    qint32 position = 0; // pulse, 500 to 2500
    qint32 time = 0;     // move time in ms, 1 to 9999
};

// Result of parseCommand. `devices` is meaningful only when `isValid` is set;
// entries read before a failure may remain.
struct ParsedCommand
{
    QList<DeviceCommand> devices;
    bool isValid = true;
    QString errorMessage;
};

// Reads a position command: one or more "#<id>P<position>T<time>" parts.
// Whatever stands before the first "#" is ignored; each part may carry
// blanks around it but nothing else.
ParsedCommand parseCommand(const QString &text);

// "~GET+POS=<channel>" at the end of the text. On true the channel (1 to 32)
// is stored through `channel`; on false it is left alone.
bool isGetValidString(const QString &text, int *channel);

// "~STOP=<channel>" or "~STOP=ALL" at the end of the text. On true the
// channel (1 to 32), or 255 for "ALL", is stored through `value`; on false it
// is left alone.
bool isStopValidString(const QString &text, int *value);

} // namespace modbus

#endif // MODBUS_COMMAND_H
