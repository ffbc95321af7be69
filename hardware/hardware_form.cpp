/*
 * Finds the Hardware form's widgets by their numbered object names, fills them from a decoded
 * board record, and reads them back for Apply. An input's mode lives in two places: the checked
 * radio button and the caption label. setInputMode writes the caption and rebuilds the number
 * list. readHardwareForm takes the mode from the caption alone, so the caption must be set
 * whenever a mode button changes. fillHardwareForm works through each input in a fixed order,
 * because each step resets what the next one sets.
 */
#include "hardware_form.h"

#include <algorithm>

#include <QComboBox>
#include <QDial>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "settings_dialog.h"
#include "ui_Hardwareconfig.h"

namespace kalovan {

namespace {

// The captions Apply tells the input modes apart by; never translated.
const QString kGroupCaption = QStringLiteral("Group");
const QString kServoCaption = QStringLiteral("Servo");
// Servo mode lists "1" to "16"; Group mode lists 255 items, "0" to "254".
constexpr int kInputServos = 16;
constexpr int kGroups = 255;

// Clears the box and adds `count` consecutive numbers starting at `first`; for example, first 0
// and count 255 give "0" to "254". Clearing discards the earlier choice.
void fillNumbers(QComboBox *box, int first, int count)
{
    box->clear();
    for (int i = 0; i < count; ++i)
        box->addItem(QString::number(first + i));
}

// An index of -1 means the combo has no current item; selectorsChosen applies this test to every
// selector it gathers.
bool chosen(const QComboBox *box)
{
    return box->currentIndex() >= 0;
}

} // namespace

// Every widget is looked up under IO_groupbox; the mode buttons are found by name, so input 3
// finds "rbINT3G" and "rbINT3S".
InputRow inputRow(const Ui_Hardwareconfig &form, int input)
{
    const QWidget *box = form.IO_groupbox;
    InputRow row;
    row.level = numberedChild<QComboBox>(box, "INputcomboBox_", input);
    row.group = box->findChild<QRadioButton *>(QStringLiteral("rbINT%1G").arg(input));
    row.stop = box->findChild<QRadioButton *>(QStringLiteral("rbINT%1S").arg(input));
    row.caption = numberedChild<QLabel>(box, "lab_group", input);
    row.number = numberedChild<QComboBox>(box, "GroupcomboBox_", input);
    return row;
}

QComboBox *potentiometerCombo(const Ui_Hardwareconfig &form, int k)
{
    return numberedChild<QComboBox>(form.tab_servo_potentiometer, "potentiometer_comboBox_", k);
}

QDial *potentiometerDial(const Ui_Hardwareconfig &form, int k)
{
    return numberedChild<QDial>(form.tab_servo_potentiometer, "potentiometer_dial_", k);
}

// The level selector and the caption stay enabled, so choosing a level other than "Disable" can
// bring the row back.
void enableInputControls(const InputRow &row, bool enabled)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{row.group, row.stop, row.number})
        widget->setEnabled(enabled);
}

// The number list is rebuilt, so any number must be chosen after this call, as fillHardwareForm
// does. The caption set here is what readHardwareForm reports as the mode.
void setInputMode(const InputRow &row, bool servo)
{
    row.caption->setText(servo ? kServoCaption : kGroupCaption);
    if (servo)
        fillNumbers(row.number, 1, kInputServos);
    else
        fillNumbers(row.number, 0, kGroups);
}

// A baud index of -1 leaves the UART selector as it was. This function only greys the group and
// count selectors; it never re-enables them.
void fillHardwareForm(const Ui_Hardwareconfig &form, const HardwareSettings &s)
{
    if (s.baudIndex >= 0)
        form.UARTcomboBox->setCurrentIndex(s.baudIndex);
    form.AutotimecomboBox->setCurrentIndex(s.runCountIndex);
    form.BuzzercomboBox->setCurrentIndex(s.buzzerIndex);
    form.AutoruncomboBox->setCurrentIndex(s.autorunIndex);
    if (s.autorunIndex == 2) {
        // A set of action groups runs: neither a single group nor a count applies.
        form.GroupcomboBox->setEnabled(false);
        form.AutotimecomboBox->setEnabled(false);
    }
    form.GroupcomboBox->setCurrentIndex(s.runGroupIndex);

    if (s.hasInputs) {
        // Per input: the level first (it enables the other controls), then
        // the mode (it refills the number list), then the number.
        for (int i = 0; i < kHardwareInputs; ++i) {
            const InputRow row = inputRow(form, i + 1);
            const HardwareInput &input = s.inputs[i];
            // Where the dialog has connected the level slot, a non-zero level enables the row's
            // buttons and number selector, and "Disable" leaves them greyed.
            row.level->setCurrentIndex(input.levelIndex);
            (input.servo ? row.stop : row.group)->setChecked(true);
            setInputMode(row, input.servo);
            row.number->setCurrentIndex(input.numberIndex);
        }
    }

    for (int n = 1; n <= kHardwareChannels; ++n)
        channelRow(form.tabWidget, n).start->setValue(s.startPositions[n - 1]);
    if (s.hasOffsets)
        for (int n = 1; n <= kHardwareChannels; ++n)
            channelRow(form.tabWidget, n).offset->setText(QString::number(s.offsets[n - 1]));
}

// The "~PS" channels count from 1, so channel 1 selects item 0. The loop stops at the shorter of
// the potentiometer count and the list.
void fillPotentiometers(const Ui_Hardwareconfig &form, const QList<int> &channels)
{
    for (int k = 1; k <= kPotentiometers && k <= channels.size(); ++k)
        potentiometerCombo(form, k)->setCurrentIndex(channels.at(k - 1) - 1);
}

// The group selector is skipped under autorun item 2, because the "~OG" step then sends 0. The
// input selectors are checked on board model 16, the same condition under which the write plan
// adds "~IT".
bool selectorsChosen(const Ui_Hardwareconfig &form, int firmwareVersion, int boardModel)
{
    QList<const QComboBox *> read{form.UARTcomboBox, form.BuzzercomboBox, form.AutoruncomboBox,
                                  form.AutotimecomboBox};
    if (form.AutoruncomboBox->currentIndex() != 2)
        read.append(form.GroupcomboBox);
    if (firmwareVersion >= 23)
        for (int k = 1; k <= kPotentiometers; ++k)
            read.append(potentiometerCombo(form, k));
    if (boardModel == 16) {
        for (int i = 1; i <= kHardwareInputs; ++i) {
            const InputRow row = inputRow(form, i);
            read.append(row.level);
            read.append(row.number);
        }
    }
    return std::all_of(read.cbegin(), read.cend(), chosen);
}

// An empty selector gives -1. Apply runs selectorsChosen before the duplicate test, so no -1
// reaches that test.
QList<int> potentiometerIndexes(const Ui_Hardwareconfig &form)
{
    QList<int> indexes;
    for (int k = 1; k <= kPotentiometers; ++k)
        indexes.append(potentiometerCombo(form, k)->currentIndex());
    return indexes;
}

// Every input and potentiometer is read whatever the board has; hardwareWritePlan decides what is
// sent. Numbers come from the shown texts through wholeNumber, so the baud is the shown rate, such
// as 115200, which baudCode later turns into a code.
HardwareFormValues readHardwareForm(const Ui_Hardwareconfig &form)
{
    HardwareFormValues v;
    for (int k = 1; k <= kPotentiometers; ++k)
        v.potentiometerChannels[k - 1] = wholeNumber(potentiometerCombo(form, k)->currentText());
    v.baudRate = wholeNumber(form.UARTcomboBox->currentText());
    v.buzzerIndex = form.BuzzercomboBox->currentIndex();
    v.autorunIndex = form.AutoruncomboBox->currentIndex();
    v.runGroupIndex = form.GroupcomboBox->currentIndex();
    v.runCount = wholeNumber(form.AutotimecomboBox->currentText());
    for (int n = 1; n <= kHardwareChannels; ++n) {
        const ChannelRow row = channelRow(form.tabWidget, n);
        v.startPositions[n - 1] = row.start->value();
        v.offsets[n - 1] = wholeNumber(row.offset->text());
    }
    for (int i = 1; i <= kHardwareInputs; ++i) {
        const InputRow row = inputRow(form, i);
        v.inputLevelIndexes[i - 1] = row.level->currentIndex();
        // The mode is taken from the caption, not from the radio buttons.
        v.inputServo[i - 1] = row.caption->text() == kServoCaption;
        v.inputNumbers[i - 1] = wholeNumber(row.number->currentText());
    }
    return v;
}

} // namespace kalovan
