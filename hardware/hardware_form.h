#ifndef KALOVAN_HARDWARE_FORM_H
#define KALOVAN_HARDWARE_FORM_H

// The sync boards' Hardware form and the board's settings: where each
// setting sits in the form, filling the form from a decoded record, and
// reading back what Apply sends.

#include <QList>

#include "hardware_record.h"

class QComboBox;
class QDial;
class QLabel;
class QRadioButton;
class Ui_Hardwareconfig;

namespace kalovan {

// One of the six inputs of the 16-channel board (1 to 6).
struct InputRow {
    QComboBox *level = nullptr;     // "Disable", "High", "Low"
    QRadioButton *group = nullptr;  // "Group": the input runs an action group
    QRadioButton *stop = nullptr;   // "Stop": the input stops a servo
    QLabel *caption = nullptr;      // "Group" or "Servo", untranslated: the mode Apply sends
    QComboBox *number = nullptr;    // group numbers or servo numbers
};
InputRow inputRow(const Ui_Hardwareconfig &form, int input);

// Potentiometer k's channel selector and dial (1 to 8).
QComboBox *potentiometerCombo(const Ui_Hardwareconfig &form, int k);
QDial *potentiometerDial(const Ui_Hardwareconfig &form, int k);

// Enables or greys an input's mode buttons and number selector.
void enableInputControls(const InputRow &row, bool enabled);

// Puts an input into Group mode (caption "Group", groups "0" to "254") or
// Servo mode (caption "Servo", servos "1" to "16"); the first item is chosen.
void setInputMode(const InputRow &row, bool servo);

// Fills the form from a decoded "~RS" record: the settings boxes and the
// start positions always, the offsets and inputs when the record has them.
void fillHardwareForm(const Ui_Hardwareconfig &form, const HardwareSettings &settings);
// Selects each potentiometer's channel from a decoded "~PS" record.
void fillPotentiometers(const Ui_Hardwareconfig &form, const QList<int> &channels);

// Whether every selector that Apply reads for this board has an item chosen
// (a record value outside a list leaves its selector empty).
bool selectorsChosen(const Ui_Hardwareconfig &form, int firmwareVersion, int boardModel);
// The potentiometers' selector indexes, 1 to 8.
QList<int> potentiometerIndexes(const Ui_Hardwareconfig &form);
// What Apply sends, read from the form.
HardwareFormValues readHardwareForm(const Ui_Hardwareconfig &form);

} // namespace kalovan

#endif
