// The sync boards' Hardware dialog against a fake board on a pseudo-terminal:
// opening adapted to model and firmware, reading the board's settings into the
// form, Apply's exact bytes, failures, closing, and the dialog's own controls.
#include <memory>

#include <QAction>
#include <QComboBox>
#include <QDial>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "boardport.h"
#include "fake_hardware.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "testkit.h"
#include "ui_Hardwareconfig.h"
#include "ui_Widget.h"
#include "widget.h"

using testkit::bytes;
using testkit::comboTexts;
using testkit::numberTexts;

namespace {

QString modeOf(int firmware)
{
    // Firmware 26 and above gets the letter "e", anything below gets "R". That letter follows
    // every write command's three-character head, so it must agree with the version useBoard sets.
    return firmware >= 26 ? "e" : "R";
}

// What a whole Apply writes for a board with the fake's factory settings, in
// which the user has set the buzzer to "Close", channel 2's start position
// to 1234 and channel 3's offset to -1.
QByteArray expectedApply(int model, int firmware)
{
    const QByteArray mode = modeOf(firmware).toLatin1();
    // Frames one write as command head, mode letter, payload and a closing "d". For example, at
    // firmware 26, write("~BU", bytes({2})) gives "~BUe", the byte 2 and "d".
    const auto write = [&](const char *command, const QByteArray &payload) {
        return QByteArray(command) + mode + payload + "d";
    };
    // Both branches give the model number, so the 16-, 24- and 32-channel boards write exactly one
    // entry per channel.
    const int channels = model == 16 ? 16 : model;
    QByteArray all;
    // ~PR is written only from firmware 23, and always first. It carries the eight potentiometer
    // channels as read from the fake, 1 to 8.
    if (firmware >= 23)
        all += write("~PR", bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    // The payloads are the fake's factory values except ~BU. Choosing "Close" (combo index 1)
    // writes 2 there. ~HB carries baud code 6, which is the UART combo's index 5.
    all += write("~HB", bytes({6})) + write("~BU", bytes({2})) + write("~AT", bytes({2}))
           + write("~OG", bytes({0})) + write("~BN", bytes({1}));
    QByteArray starts;
    for (int n = 1; n <= channels; ++n)
        starts += n == 2 ? bytes({12, 34}) : bytes({15, 0});
    all += write("~PW", starts);
    // Offsets are written only from firmware 3. Below that the form does not read them either.
    if (firmware >= 3) {
        QByteArray offsets;
        for (int n = 1; n <= channels; ++n)
            offsets += n == 3 ? bytes({0x80}) : bytes({0});
        all += write("~PD", offsets);
    }
    // Only the 16-channel board writes ~IT, at every firmware, with no mode letter. It has three
    // six-byte groups: #A levels (3 is Disable), #B actions (1 is group) and #C numbers (0).
    if (model == 16)
        all += QByteArray("~IT#A") + QByteArray(6, 3) + "#B" + QByteArray(6, 1) + "#C" + QByteArray(6, 0) + "d";
    return all;
}

} // namespace

// Drives the hardware dialog against a fake board on a pseudo-terminal, through the board-window
// fixture. Each test gets a fresh world from init, switched to a board model and firmware with
// useBoard. The test opens the dialog with open(), which reads the board. It then checks the form,
// the bytes written by Apply and close, and the message boxes caught by the dismisser.
class TestHardwareDialog : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingAdaptsToTheBoard_data();
    void openingAdaptsToTheBoard();
    void readingFillsTheForm_data();
    void readingFillsTheForm();
    void inputsFromTheRecord();
    void automaticRunSetFromTheRecord_data();
    void automaticRunSetFromTheRecord();
    void recordBytesReadingOkAreTakenByLength();
    void longerRecordsAreTakenByTheBytesUsed_data();
    void longerRecordsAreTakenByTheBytesUsed();
    void failedReadOffersNoApply_data();
    void failedReadOffersNoApply();
    void reopeningReadsAgain();

    void applyWritesExactBytes_data();
    void applyWritesExactBytes();
    void applyStopsAtTheFirstUnacknowledgedWrite_data();
    void applyStopsAtTheFirstUnacknowledgedWrite();
    void applyRefusesDuplicatePotentiometers();
    void applyRefusesAnEmptySelector_data();
    void applyRefusesAnEmptySelector();
    void applyOnAClosedPort();

    void closingDuringTheReadLeavesTheFormAlone();
    void closingDuringApplyEndsIt();
    void closingTellsTheBoard_data();
    void closingTellsTheBoard();
    void windowGoingWithTheDialogOpenFreesItsForm();

    void allStartPositions_data();
    void allStartPositions();
    void allOffsets();
    void automaticRunSelector();
    void inputLevelEnablesItsControls();
    void inputModeFollowsTheCheckedButton();
    void inputModeReachesTheBoard();

    void boardKeepsWhatWasAppliedAndShowsItAgain();

private:
    // The window as a serial handshake with this board leaves it.
    void useBoard(int model, int firmware);
    // Opens the dialog; it has read the board when this returns.
    void open();
    // Dereferences the dialog's form, so it is usable only between open() and the dialog's close
    // freeing the form.
    Ui_Hardwareconfig &form() { return *w->hardwareUi; }
    // The name must match a widget in the dialog, because the lookup's result is used without a
    // check.
    bool shown(const char *name) { return w->hardwareDialog->findChild<QWidget *>(name)->isVisible(); }

    // Built on the fixture's board in init. Tests set its record bytes, silence commands or garble
    // answers before open(), and later read back what Apply stored.
    FakeHardware *fake = nullptr;
    // Catches every message box the code shows, keeping its title, text and buttons for the tests
    // to compare.
    testkit::MessageBoxDismisser *boxes = nullptr;
    // Scales the code's waits down to 0.01 for most tests. Tests that need the real timeouts stack
    // a 1.0 scale on top.
    std::unique_ptr<testkit::ScopedWaitScale> fast;
};

// The port is open before the fake is attached, and the dismisser exists before any box can
// appear. Every test starts from a 32-channel board at firmware 26 unless it calls useBoard again.
void TestHardwareDialog::init()
{
    startWorld(0);
    QVERIFY(world->openPort());
    fake = new FakeHardware(*board);
    boxes = new testkit::MessageBoxDismisser;
    fast = std::make_unique<testkit::ScopedWaitScale>(0.01);
    useBoard(32, 26);
}

void TestHardwareDialog::cleanup()
{
    // The wait scale is dropped before the world ends, and the dismisser is deleted only after
    // endWorld. The fake pointer is just cleared here, not deleted.
    fast.reset();
    endWorld();
    fake = nullptr;
    delete boxes;
    boxes = nullptr;
}

// The fake and the window's handshake fields must agree. The dialog picks its pages, rows and
// record length from the window's fields, while the fake answers with a record shaped by its own.
void TestHardwareDialog::useBoard(int model, int firmware)
{
    board->model = model;
    board->firmware = firmware;
    w->boardModel = model;
    // Channel count is always set equal to the model number.
    w->channelCount = model;
    w->firmwareVersion = firmware;
    w->usbLine = true;
}

void TestHardwareDialog::open()
{
    // Triggering the menu action runs the same slot a user would. The two checks make sure both
    // the dialog and its form exist afterwards.
    w->ui->actionHardware->trigger();
    QVERIFY(w->hardwareDialog);
    QVERIFY(w->hardwareUi);
}

void TestHardwareDialog::openingAdaptsToTheBoard_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("inputs");
    QTest::addColumn<QStringList>("pages");
    // A zero here means the row expects no potentiometer page. Otherwise it is the highest channel
    // number each potentiometer combo should list.
    QTest::addColumn<int>("potentiometerChannels"); // 0: no potentiometer page
    QTest::addColumn<QByteArray>("written");
    const QStringList all{"tab_servo_initial", "tab_servo_deviation", "tab_servo_potentiometer"};
    const QStringList noPots = all.mid(0, 2);
    // Opening reads only ~RS below firmware 23, and ~RS then ~PS from 23 on. The inputs box
    // appears only on the 16-channel board from firmware 2. The potentiometer page appears only
    // from firmware 23.
    QTest::newRow("16, fw 1") << 16 << 1 << false << QStringList{"tab_servo_initial"} << 0 << QByteArray("~RS");
    QTest::newRow("16, fw 2") << 16 << 2 << true << noPots << 0 << QByteArray("~RS");
    QTest::newRow("16, fw 3") << 16 << 3 << true << noPots << 0 << QByteArray("~RS");
    QTest::newRow("24, fw 2") << 24 << 2 << false << noPots << 0 << QByteArray("~RS");
    QTest::newRow("24, fw 23") << 24 << 23 << false << all << 24 << QByteArray("~RS~PS");
    QTest::newRow("32, fw 3") << 32 << 3 << false << noPots << 0 << QByteArray("~RS");
    QTest::newRow("32, fw 26") << 32 << 26 << false << all << 32 << QByteArray("~RS~PS");
    QTest::newRow("16, fw 26") << 16 << 26 << true << all << 16 << QByteArray("~RS~PS");
}

void TestHardwareDialog::openingAdaptsToTheBoard()
{
    QFETCH(int, model);
    QFETCH(int, firmware);
    QFETCH(bool, inputs);
    QFETCH(QStringList, pages);
    QFETCH(int, potentiometerChannels);
    QFETCH(QByteArray, written);
    useBoard(model, firmware);
    open();
    // While the dialog is open the window is disabled, and the dialog stays enabled. A clean read
    // leaves Apply enabled and shows no box.
    QVERIFY(!w->isEnabled());
    QVERIFY(w->hardwareDialog->isVisible());
    QVERIFY(w->hardwareDialog->isEnabled());
    QVERIFY(form().Apply_pushButton->isEnabled());
    QVERIFY(boxes->seen().isEmpty());
    QCOMPARE(board->received(), written);

    QCOMPARE(shown("IO_groupbox"), inputs);
    // The automatic-run combo has two items before firmware 2 and three after. The third item is
    // the set of action groups.
    QCOMPARE(form().AutoruncomboBox->count(), firmware < 2 ? 2 : 3);
    QStringList gotPages;
    for (int i = 0; i < form().tabWidget->count(); ++i)
        gotPages.append(form().tabWidget->widget(i)->objectName());
    QCOMPARE(gotPages, pages);

    // Channel rows: those of the board's channels, on both pages.
    form().tabWidget->setCurrentIndex(0);
    // All 32 rows exist in the form. Rows above the model's channel count are hidden, not removed.
    for (int n = 1; n <= 32; ++n) {
        QCOMPARE(w->hardwareDialog->findChild<QSpinBox *>(QStringLiteral("Servo_spinBox_%1").arg(n))->isVisible(),
                 n <= model);
        QCOMPARE(w->hardwareDialog->findChild<QLabel *>(QStringLiteral("label_S%1").arg(n))->isVisibleTo(
                     form().tab_servo_initial),
                 n <= model);
        QCOMPARE(form().tab_servo_deviation->findChild<QLineEdit *>(QStringLiteral("lineEdit_S%1").arg(n))
                     ->isVisibleTo(form().tab_servo_deviation),
                 n <= model);
        QCOMPARE(form().tab_servo_deviation->findChild<QLabel *>(QStringLiteral("label_Servo%1").arg(n))
                     ->isVisibleTo(form().tab_servo_deviation),
                 n <= model);
        QVERIFY(form().lineEdit_S1->validator());
        // Every channel's offset edit shares the validator of the "all" edit, so the same range
        // applies to each one.
        QCOMPARE(w->hardwareDialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_S%1").arg(n))->validator(),
                 form().lineEdit_all->validator());
    }
    QVERIFY(shown("Servo_spinBox_All"));

    if (potentiometerChannels > 0) {
        // Each of the eight potentiometer combos lists channels 1 up to the model number, and its
        // dial stays disabled.
        for (int k = 1; k <= 8; ++k) {
            auto *combo = form().tab_servo_potentiometer->findChild<QComboBox *>(
                QStringLiteral("potentiometer_comboBox_%1").arg(k));
            QCOMPARE(comboTexts(combo), numberTexts(1, potentiometerChannels));
            QVERIFY(!form().tab_servo_potentiometer->findChild<QDial *>(
                QStringLiteral("potentiometer_dial_%1").arg(k))->isEnabled());
        }
    }
    // Resized to 800 (16 channels) or 500 wide and 100 high, where the
    // layout's minimum allows.
    QVERIFY(w->hardwareDialog->width() >= (model == 16 ? 800 : 500));
    QCOMPARE(w->hardwareDialog->width() >= 800, model == 16);
    QVERIFY(w->hardwareDialog->height() < 801);
}

void TestHardwareDialog::readingFillsTheForm_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("firmware");
    QTest::newRow("16, fw 2: no offsets") << 16 << 2;
    QTest::newRow("24, fw 3") << 24 << 3;
    QTest::newRow("32, fw 26") << 32 << 26;
}

void TestHardwareDialog::readingFillsTheForm()
{
    QFETCH(int, model);
    QFETCH(int, firmware);
    useBoard(model, firmware);
    fake->setByte(FakeHardware::BaudCode, 4);
    fake->setByte(FakeHardware::RunCount, 200);
    fake->setByte(FakeHardware::Buzzer, 2);
    fake->setByte(FakeHardware::AutorunMode, 1);
    fake->setByte(FakeHardware::RunGroup, 9);
    // Channel n gets start 500 + 60·(n−1), for example 560 for channel 2. Its offset byte is n −
    // 16, for example -15 for channel 1.
    for (int n = 1; n <= 32; ++n) {
        fake->setStartPosition(n, 500 + 60 * (n - 1));
        fake->setByte(FakeHardware::Offsets + n - 1, n - 16);
    }
    fake->setStartPosition(4, 0);
    // Channel 3's offset byte 0x80 must come back as "-1". This mirrors how Apply writes -1.
    fake->setByte(FakeHardware::Offsets + 2, 0x80);
    // Potentiometer 1 holds channel 8, so from firmware 23 its combo shows "8".
    fake->setPotentiometers({8, 7, 6, 5, 4, 3, 2, 1});
    open();

    QCOMPARE(form().UARTcomboBox->currentText(), QStringLiteral("38400"));
    QCOMPARE(form().AutotimecomboBox->currentText(), QStringLiteral("200"));
    QCOMPARE(form().BuzzercomboBox->currentIndex(), 1);
    QCOMPARE(form().AutoruncomboBox->currentIndex(), 1);
    QCOMPARE(form().GroupcomboBox->currentText(), QStringLiteral("9"));
    QVERIFY(form().GroupcomboBox->isEnabled());
    // All 32 boxes are checked, hidden rows included, because the read fills every row from the
    // record.
    for (int n = 1; n <= 32; ++n) {
        // Every box is filled, those of channels the board lacks too.
        const int start = n == 4 ? 1500 : 500 + 60 * (n - 1);
        QCOMPARE(w->hardwareDialog->findChild<QSpinBox *>(QStringLiteral("Servo_spinBox_%1").arg(n))->value(),
                 qMin(start, 2500));
        // At firmware 2 no offsets are read, so every edit keeps "0".
        const QString offset = firmware < 3 ? "0" : n == 3 ? "-1" : QString::number(n - 16);
        QCOMPARE(w->hardwareDialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_S%1").arg(n))->text(), offset);
    }
    // The "all" offset edit is not filled from the record and stays "0".
    QCOMPARE(form().lineEdit_all->text(), QStringLiteral("0"));
    if (firmware >= 23)
        QCOMPARE(form().potentiometer_comboBox_1->currentText(), QStringLiteral("8"));
    // Firmware 2 on the 16-channel board: inputs shown but not in the record.
    if (model == 16) {
        QCOMPARE(form().INputcomboBox_1->currentIndex(), 0);
        QVERIFY(form().rbINT1G->isChecked());
        QVERIFY(!form().rbINT1G->isEnabled());
        QVERIFY(!form().GroupcomboBox_1->isEnabled());
    }
}

void TestHardwareDialog::inputsFromTheRecord()
{
    useBoard(16, 3);
    // Input i takes levels[i], actions[i] and values[i]. For input 3, for example, level 3 reads
    // "Disable", action 1 reads "Group", and the value 254 must be in its 0-to-254 list.
    const QList<int> levels{2, 1, 3, 0, 1, 2}, actions{2, 1, 1, 2, 2, 1}, values{3, 0, 254, 16, 1, 7};
    for (int i = 0; i < 6; ++i) {
        fake->setByte(FakeHardware::InputLevels + i, levels.at(i));
        fake->setByte(FakeHardware::InputActions + i, actions.at(i));
        fake->setByte(FakeHardware::InputNumbers + i, values.at(i));
    }
    open();
    QVERIFY(shown("IO_groupbox"));
    // Level bytes map as 2 to Low and 1 to High; both 3 and 0 show as Disable.
    const QStringList level{"Low", "High", "Disable", "Disable", "High", "Low"};
    for (int i = 1; i <= 6; ++i) {
        auto *levelBox = w->hardwareDialog->findChild<QComboBox *>(QStringLiteral("INputcomboBox_%1").arg(i));
        auto *caption = w->hardwareDialog->findChild<QLabel *>(QStringLiteral("lab_group%1").arg(i));
        auto *number = w->hardwareDialog->findChild<QComboBox *>(QStringLiteral("GroupcomboBox_%1").arg(i));
        auto *groupButton = w->hardwareDialog->findChild<QRadioButton *>(QStringLiteral("rbINT%1G").arg(i));
        auto *stopButton = w->hardwareDialog->findChild<QRadioButton *>(QStringLiteral("rbINT%1S").arg(i));
        // Action byte 2 gives a servo input: caption "Servo", the stop button checked, and a
        // number list 1 to 16. Any other action here gives a group: caption "Group", the group
        // button checked, and a list 0 to 254.
        const bool servo = actions.at(i - 1) == 2;
        QCOMPARE(levelBox->currentText(), level.at(i - 1));
        QCOMPARE(caption->text(), servo ? QStringLiteral("Servo") : QStringLiteral("Group"));
        QCOMPARE(stopButton->isChecked(), servo);
        QCOMPARE(groupButton->isChecked(), !servo);
        QCOMPARE(comboTexts(number), servo ? numberTexts(1, 16) : numberTexts(0, 254));
        QCOMPARE(number->currentText(), QString::number(values.at(i - 1)));
        // Controls of an input that is off stay greyed.
        const bool on = level.at(i - 1) != "Disable";
        QCOMPARE(number->isEnabled(), on);
        QCOMPARE(groupButton->isEnabled(), on);
        QCOMPARE(stopButton->isEnabled(), on);
    }
}

void TestHardwareDialog::automaticRunSetFromTheRecord_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("selectorsEnabled");
    // Mode byte 16 picks the third item (a set of action groups), which disables both selectors.
    // Byte 1 picks "yes". Any other byte falls to index 0. At firmware 1 the combo has no third
    // item, so 16 leaves the index at -1 but still disables the selectors.
    QTest::newRow("fw 5, a set") << 5 << 16 << 2 << false;
    QTest::newRow("fw 5, yes") << 5 << 1 << 1 << true;
    QTest::newRow("fw 5, any other value is no") << 5 << 7 << 0 << true;
    QTest::newRow("fw 1, a set names no item") << 1 << 16 << -1 << false;
}

void TestHardwareDialog::automaticRunSetFromTheRecord()
{
    QFETCH(int, firmware);
    QFETCH(int, mode);
    QFETCH(int, index);
    QFETCH(bool, selectorsEnabled);
    useBoard(24, firmware);
    fake->setByte(FakeHardware::AutorunMode, mode);
    open();
    QCOMPARE(form().AutoruncomboBox->currentIndex(), index);
    QCOMPARE(form().GroupcomboBox->isEnabled(), selectorsEnabled);
    QCOMPARE(form().AutotimecomboBox->isEnabled(), selectorsEnabled);
}

// The record is cut by its length, not by searching for "OK". So offset bytes 'O' and 'K' inside
// it are read as the numbers 79 and 75. The 24-channel board's record still carries 32 offsets,
// and the last one reads 35.
void TestHardwareDialog::recordBytesReadingOkAreTakenByLength()
{
    useBoard(24, 3);
    fake->setByte(FakeHardware::Offsets, 'O');
    fake->setByte(FakeHardware::Offsets + 1, 'K');
    fake->setByte(FakeHardware::Offsets + 31, 35);
    open();
    QVERIFY(boxes->seen().isEmpty());
    QVERIFY(form().Apply_pushButton->isEnabled());
    QCOMPARE(form().lineEdit_S1->text(), QStringLiteral("79"));
    QCOMPARE(form().lineEdit_S2->text(), QStringLiteral("75"));
    QCOMPARE(form().lineEdit_S32->text(), QStringLiteral("35"));
}

void TestHardwareDialog::longerRecordsAreTakenByTheBytesUsed_data()
{
    // A board whose record is longer than the bytes this firmware and model
    // use (a newer firmware's record, say): the bytes used are taken, the
    // rest passed over, whatever they hold.
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("extra"); // bytes after the ones used, before "OK"
    // Thirty-two extra bytes, each 5, appended where no offsets are read. They must not shift any
    // field that comes before them.
    const QByteArray offsets = QByteArray(32, '\x05');
    QTest::newRow("32 channels, fw 2: 101 bytes") << 32 << 2 << QByteArray("~RS") << offsets;
    QTest::newRow("32 channels, fw 1: 101 bytes") << 32 << 1 << QByteArray("~RS") << offsets;
    QTest::newRow("24 channels, fw 30: 119 bytes") << 24 << 30 << QByteArray("~RS") << QByteArray(18, '\x02');
    // Extras that themselves hold "OK" and "\r\nOK" check that an inner "OK" does not end the read
    // early.
    QTest::newRow("extra bytes holding OK") << 32 << 26 << QByteArray("~RS") << QByteArray("\x01OK\x02\r\nOK\x03");
    QTest::newRow("longer potentiometer record") << 32 << 26 << QByteArray("~PS") << QByteArray("\x09\x0a");
}

void TestHardwareDialog::longerRecordsAreTakenByTheBytesUsed()
{
    QFETCH(int, model);
    QFETCH(int, firmware);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, extra);
    useBoard(model, firmware);
    fake->setByte(FakeHardware::BaudCode, 3);
    fake->setStartPosition(1, 900);
    fake->setStartPosition(model, 2100);
    fake->setPotentiometers({8, 7, 6, 5, 4, 3, 2, 1});
    // For the chosen command only, the answer's last two bytes (its closing "OK") are dropped, the
    // extras are inserted, and "OK" is appended again. Every other command's answer passes through
    // unchanged.
    fake->garble = [command, extra](const QByteArray &taken, const QByteArray &answer) {
        return taken == command ? answer.left(answer.size() - 2) + extra + "OK" : answer;
    };
    open();
    // No box, Apply enabled, and both the first channel and the model's last channel read right.
    // Together these show the fields before the extras landed in place.
    QCOMPARE(boxes->texts(), QStringList());
    QVERIFY(form().Apply_pushButton->isEnabled());
    QCOMPARE(form().UARTcomboBox->currentText(), QStringLiteral("19200"));
    QCOMPARE(form().Servo_spinBox_1->value(), 900);
    QCOMPARE(w->hardwareDialog->findChild<QSpinBox *>(QStringLiteral("Servo_spinBox_%1").arg(model))->value(), 2100);
    if (firmware >= 23)
        QCOMPARE(form().potentiometer_comboBox_1->currentText(), QStringLiteral("8"));
}

void TestHardwareDialog::failedReadOffersNoApply_data()
{
    QTest::addColumn<QByteArray>("broken");
    // With a cut of 100, the ~RS answer keeps only 100 record bytes before "OK". With a cut of 7,
    // the potentiometer answer keeps 7 of its 8.
    QTest::addColumn<int>("cut"); // the answer keeps this many record bytes; -1: silent
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("startPositionsFilled");
    // When ~RS fails, ~PS is never sent. When ~PS fails, the start positions and the baud code
    // from ~RS are already in the form.
    QTest::newRow("no answer to ~RS") << QByteArray("~RS") << -1 << QByteArray("~RS") << false;
    QTest::newRow("short record") << QByteArray("~RS") << 100 << QByteArray("~RS") << false;
    QTest::newRow("no answer to ~PS") << QByteArray("~PS") << -1 << QByteArray("~RS~PS") << true;
    QTest::newRow("short potentiometer record") << QByteArray("~PS") << 7 << QByteArray("~RS~PS") << true;
}

void TestHardwareDialog::failedReadOffersNoApply()
{
    QFETCH(QByteArray, broken);
    QFETCH(int, cut);
    QFETCH(QByteArray, written);
    QFETCH(bool, startPositionsFilled);
    useBoard(32, 26);
    fake->setStartPosition(1, 900);
    fake->setPotentiometers({8, 7, 6, 5, 4, 3, 2, 1});
    // A silenced command gets no answer at all. Otherwise the answer is truncated to cut bytes and
    // closed with "OK".
    if (cut < 0)
        fake->silent.insert(broken);
    else
        fake->garble = [broken, cut](const QByteArray &command, const QByteArray &answer) {
            return command == broken ? answer.left(cut) + "OK" : answer;
        };
    open();
    // A failed read shows one warning with only a Cancel button. The dialog stays usable but Apply
    // stays disabled, so a partial form can never be written back.
    QCOMPARE(boxes->texts(), QStringList{"Failed to read configuration."});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("warning"));
    QCOMPARE(boxes->seen().first().buttons, QStringList{"Cancel"});
    EXPECT_RECEIVED(written, 20);
    QVERIFY(w->hardwareDialog->isEnabled());
    QVERIFY(!form().Apply_pushButton->isEnabled());
    // Without a good ~RS the form keeps its defaults: start 1500 and UART index 1. The
    // potentiometer combo stays at its first item in every row.
    QCOMPARE(form().Servo_spinBox_1->value(), startPositionsFilled ? 900 : 1500);
    QCOMPARE(form().potentiometer_comboBox_1->currentIndex(), 0);
    QCOMPARE(form().UARTcomboBox->currentIndex(), startPositionsFilled ? 5 : 1);
}

void TestHardwareDialog::reopeningReadsAgain()
{
    fake->silent.insert("~RS");
    open();
    QVERIFY(!form().Apply_pushButton->isEnabled());
    w->hardwareDialog->close();
    // Freeing the form happens after the close returns, so this waits for it. The close also sends
    // ~OL to the board.
    QTRY_VERIFY(!w->hardwareUi);
    QVERIFY(board->waitForData("~OL"));
    fake->silent.clear();
    fake->setStartPosition(1, 2200);
    // The log is cleared so only the second opening's requests are compared. A successful reread
    // must enable Apply again and show the new start of 2200.
    board->clearReceived();
    open();
    QCOMPARE(board->received(), QByteArray("~RS~PS"));
    QVERIFY(form().Apply_pushButton->isEnabled());
    QCOMPARE(form().Servo_spinBox_1->value(), 2200);
}

void TestHardwareDialog::applyWritesExactBytes_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QList<QByteArray>>("commands");
    // These six writes come in this order on every board. ~PR goes before them from firmware 23,
    // ~PD after them from firmware 3, and ~IT last on the 16-channel board whatever the firmware.
    const QList<QByteArray> head{"~HB", "~BU", "~AT", "~OG", "~BN", "~PW"};
    QTest::newRow("16, fw 1") << 16 << 1 << head + QList<QByteArray>{"~IT"};
    QTest::newRow("32, fw 2") << 32 << 2 << head;
    QTest::newRow("24, fw 3") << 24 << 3 << head + QList<QByteArray>{"~PD"};
    QTest::newRow("24, fw 23") << 24 << 23 << QList<QByteArray>{"~PR"} + head + QList<QByteArray>{"~PD"};
    QTest::newRow("32, fw 25") << 32 << 25 << QList<QByteArray>{"~PR"} + head + QList<QByteArray>{"~PD"};
    QTest::newRow("16, fw 26") << 16 << 26
                               << QList<QByteArray>{"~PR"} + head + QList<QByteArray>{"~PD", "~IT"};
}

void TestHardwareDialog::applyWritesExactBytes()
{
    QFETCH(int, model);
    QFETCH(int, firmware);
    QFETCH(QList<QByteArray>, commands);
    useBoard(model, firmware);
    open();
    // These three edits are the ones expectedApply assumes: buzzer "Close", channel 2 at 1234, and
    // channel 3 at -1.
    form().BuzzercomboBox->setCurrentIndex(1);
    form().Servo_spinBox_2->setValue(1234);
    form().lineEdit_S3->setText("-1");
    board->clearReceived();
    // Counts the commands taken during the read, so mid(read) compares only those that Apply sent.
    const int read = int(fake->commands().size());

    // Apply returns true only when every write was acknowledged. It then shows one "Message" box,
    // "Setup is complete.", and leaves the dialog open.
    QVERIFY(w->slotHardwareApply());
    QCOMPARE(board->received(), expectedApply(model, firmware));
    // The board answered each write before the next one came.
    QCOMPARE(fake->commands().mid(read), commands);
    QCOMPARE(boxes->seen().size(), 1);
    QCOMPARE(boxes->seen().first().title, QStringLiteral("Message"));
    QCOMPARE(boxes->seen().first().text, QStringLiteral("Setup is complete."));
    QVERIFY(w->hardwareDialog->isEnabled());
}

void TestHardwareDialog::applyStopsAtTheFirstUnacknowledgedWrite_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("silent");
    QTest::addColumn<QByteArray>("lastWrite");
    // The failing write is the last thing sent. The ~BU payload is the fake's factory buzzer byte
    // 1, because the buzzer is left unchanged here.
    QTest::newRow("~BU") << 32 << QByteArray("~BU") << QByteArray("~BUe\x01" "d");
    QTest::newRow("~PR") << 32 << QByteArray("~PR") << QByteArray("~PRe") + bytes({1, 2, 3, 4, 5, 6, 7, 8}) + "d";
    // On the 16-channel board ~IT is the last write. All that is checked is that its bytes end
    // with "d".
    QTest::newRow("~IT") << 16 << QByteArray("~IT") << QByteArray("d");
}

void TestHardwareDialog::applyStopsAtTheFirstUnacknowledgedWrite()
{
    QFETCH(int, model);
    QFETCH(QByteArray, silent);
    QFETCH(QByteArray, lastWrite);
    useBoard(model, 26);
    open();
    // UART index 0 writes baud code 1 instead of the factory 6. That shows whether the ~HB write
    // ahead of the failure was stored.
    form().UARTcomboBox->setCurrentIndex(0);
    fake->silent.insert(silent);
    board->clearReceived();
    QVERIFY(!w->slotHardwareApply());
    QCOMPARE(boxes->texts(), QStringList{"Setting failed."});
    QCOMPARE(boxes->seen().first().buttons, QStringList{"Cancel"});
    QVERIFY(board->received().endsWith(lastWrite));
    QCOMPARE(fake->commands().last(), silent);
    // What was acknowledged before stays written.
    QCOMPARE(fake->byteAt(FakeHardware::BaudCode), silent == "~PR" ? 6 : 1);
    QVERIFY(w->hardwareDialog->isEnabled());
}

void TestHardwareDialog::applyRefusesDuplicatePotentiometers()
{
    useBoard(24, 23);
    open();
    // Both combos are set to index 4, the same channel. Apply checks for this before writing.
    form().potentiometer_comboBox_3->setCurrentIndex(4);
    form().potentiometer_comboBox_7->setCurrentIndex(4);
    board->clearReceived();
    QVERIFY(!w->slotHardwareApply());
    QCOMPARE(boxes->texts(), QStringList{"Incorrect settings.\r\nDuplicate servo motor ID."});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("warning"));
    QCOMPARE(boxes->seen().first().buttons, QStringList{"Cancel"});
    testkit::spin(20);
    QVERIFY(board->received().isEmpty());
    QCOMPARE(form().potentiometer_comboBox_3->currentIndex(), 4);
    QVERIFY(w->hardwareDialog->isEnabled());
}

void TestHardwareDialog::applyRefusesAnEmptySelector_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("empty");
    // Each value lies outside its combo's list, which leaves the combo with no current item. The
    // values are run count 255, group 255, servo 0 (the list starts at 1), group 255 (the list
    // ends at 254), and channel 20 on a 16-channel board.
    QTest::newRow("run count 255") << 32 << int(FakeHardware::RunCount) << 255 << "AutotimecomboBox";
    QTest::newRow("run group 255") << 32 << int(FakeHardware::RunGroup) << 255 << "GroupcomboBox";
    QTest::newRow("input servo 0") << 16 << int(FakeHardware::InputNumbers) << 0 << "GroupcomboBox_1";
    QTest::newRow("input group 255") << 16 << int(FakeHardware::InputNumbers) + 5 << 255 << "GroupcomboBox_6";
    QTest::newRow("potentiometer channel 20 of 16") << 16 << -1 << 20 << "potentiometer_comboBox_1";
}

void TestHardwareDialog::applyRefusesAnEmptySelector()
{
    QFETCH(int, model);
    QFETCH(int, position);
    QFETCH(int, value);
    QFETCH(QString, empty);
    useBoard(model, 26);
    // Input 1 is made a servo input so its list runs 1 to 16 and a stored 0 has no item. Input 6
    // stays a group input, with the list 0 to 254.
    fake->setByte(FakeHardware::InputActions, 2); // input 1 stops a servo
    // A negative position means the row puts the value into potentiometer 1 instead of a record
    // byte.
    if (position >= 0)
        fake->setByte(position, value);
    else
        fake->setPotentiometers({value, 2, 3, 4, 5, 6, 7, 8});
    open();
    QCOMPARE(w->hardwareDialog->findChild<QComboBox *>(empty)->currentIndex(), -1);
    board->clearReceived();
    QVERIFY(!w->slotHardwareApply());
    QCOMPARE(boxes->texts(), QStringList{"Incorrect settings."});
    testkit::spin(20);
    QVERIFY(board->received().isEmpty());
    QVERIFY(w->hardwareDialog->isEnabled());
    // A group left empty while a set of action groups runs is not read.
    if (empty == "GroupcomboBox") {
        boxes->clear();
        form().AutoruncomboBox->setCurrentIndex(2);
        QVERIFY(w->slotHardwareApply());
        QVERIFY(board->received().contains(QByteArray("~OGe") + bytes({0}) + "d"));
    }
}

void TestHardwareDialog::applyOnAClosedPort()
{
    open();
    // With the port closed, Apply fails with "Setting failed." and the log shows "NOT opened yet".
    // The dialog stays open.
    testkit::closeBoardPort(w);
    QVERIFY(!w->slotHardwareApply());
    QCOMPARE(boxes->texts(), QStringList{"Setting failed."});
    QVERIFY(w->ui->sysViewer->toPlainText().contains("NOT opened yet"));
    QVERIFY(w->hardwareDialog->isEnabled());
}

void TestHardwareDialog::closingDuringTheReadLeavesTheFormAlone()
{
    // Real pauses: the close has to land inside the read's wait.
    testkit::ScopedWaitScale realTime(1.0);
    fake->silent.insert("~RS");
    // Closed once the request has reached the board, during the wait for its
    // answer (25 s unanswered).
    board->whenReceived("~RS", [this] { w->hardwareDialog->close(); });
    QElapsedTimer clock;
    clock.start();
    // The slot is called directly rather than through open(), whose checks would fail once the
    // closed dialog has freed its form.
    w->slotActionHardware();
    QVERIFY2(clock.elapsed() < 15000, "the read went on after the dialog had closed");
    // The closed dialog goes, and frees its form, once the slot is over.
    QTRY_VERIFY(!w->hardwareUi);
    QVERIFY(w->isEnabled());
    QVERIFY(boxes->seen().isEmpty());
    // The board was told the dialog closed, and nothing was asked after it.
    QVERIFY(board->waitForData("~OL"));
    // Only ~RS and then ~OL reached the board, so ~PS was never asked after the close.
    QCOMPARE(board->received(), QByteArray("~RS~OL"));
}

void TestHardwareDialog::closingDuringApplyEndsIt()
{
    open();
    // The real scale is stacked after open(), so the read still runs fast and only Apply's waits
    // are real.
    testkit::ScopedWaitScale realTime(1.0);
    fake->silent.insert("~BU");
    board->clearReceived();
    // Closed once the unanswered write has reached the board, during the
    // wait for its answer (9 s).
    board->whenReceived("~BUe\x01" "d", [this] { w->hardwareDialog->close(); });
    QElapsedTimer clock;
    clock.start();
    // Closing during the 9 s wait makes Apply return false well before 7 s. It shows no failure
    // box, and ~OL follows the unanswered ~BU write directly.
    QVERIFY(!w->slotHardwareApply());
    QVERIFY(clock.elapsed() < 7000);
    QVERIFY(boxes->seen().isEmpty());
    QVERIFY(board->waitForData("~OL"));
    QVERIFY(board->received().endsWith(QByteArray("~BUe\x01" "d~OL")));
    QCOMPARE(fake->commands().last(), QByteArray("~BU"));
}

void TestHardwareDialog::closingTellsTheBoard_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("usbLine");
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QByteArray>("written");
    // ~OL is sent for an identified board, and "OL" without the tilde when the model code is 0.
    // Nothing is sent when the link is not the serial line, is TCP, or the port is closed.
    QTest::newRow("identified board") << 32 << true << false << true << QByteArray("~OL");
    QTest::newRow("model code 0") << 0 << true << false << true << QByteArray("OL");
    QTest::newRow("not over the serial line") << 32 << false << false << true << QByteArray();
    QTest::newRow("TCP link") << 32 << true << true << true << QByteArray();
    QTest::newRow("port closed") << 32 << true << false << false << QByteArray();
}

void TestHardwareDialog::closingTellsTheBoard()
{
    QFETCH(int, model);
    QFETCH(bool, usbLine);
    QFETCH(bool, tcp);
    QFETCH(bool, portOpen);
    QFETCH(QByteArray, written);
    open();
    QPointer<QDialog> dialog = w->hardwareDialog;
    // The model and link are changed after opening, so only the close path sees them.
    w->boardModel = model;
    QVERIFY(linkkit::setLink(w, *board, usbLine, tcp, portOpen));
    board->clearReceived();
    // Emits the button's pressed signal directly, which closes the dialog without a mouse event.
    form().Close_pushButton->pressed();
    QTRY_VERIFY(!dialog);
    QVERIFY(!w->hardwareUi);
    QVERIFY(w->isEnabled());
    expectReceived(written, 50);
    // The TCP flag is cleared after the check, so the TCP row leaves no active TCP link for the
    // steps after it.
    w->tcpActive = false;
}

void TestHardwareDialog::windowGoingWithTheDialogOpenFreesItsForm()
{
    open();
    QVERIFY(windowGoingFrees(w->hardwareUi));
}

void TestHardwareDialog::allStartPositions_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("16") << 16;
    QTest::newRow("24") << 24;
    QTest::newRow("32") << 32;
}

void TestHardwareDialog::allStartPositions()
{
    QFETCH(int, model);
    useBoard(model, 26);
    open();
    // Setting the "all" box copies 900 into the model's channels only. Hidden rows keep 1500.
    form().Servo_spinBox_All->setValue(900);
    for (int n = 1; n <= 32; ++n)
        QCOMPARE(w->hardwareDialog->findChild<QSpinBox *>(QStringLiteral("Servo_spinBox_%1").arg(n))->value(),
                 n <= model ? 900 : 1500);
}

void TestHardwareDialog::allOffsets()
{
    useBoard(16, 26);
    open();
    form().tabWidget->setCurrentWidget(form().tab_servo_deviation);
    form().lineEdit_all->setFocus();
    form().lineEdit_all->selectAll();
    // Unlike the start positions, the "all" offset edit copies its text to all 32 edits, hidden
    // rows included. A lone "-" is accepted as a partial entry.
    QTest::keyClick(form().lineEdit_all, Qt::Key_Minus);
    for (const char *name : {"lineEdit_S1", "lineEdit_S16", "lineEdit_S32"})
        QCOMPARE(w->hardwareDialog->findChild<QLineEdit *>(name)->text(), QStringLiteral("-"));
    QTest::keyClick(form().lineEdit_all, Qt::Key_5);
    QCOMPARE(form().lineEdit_S32->text(), QStringLiteral("-5"));
    // The validator keeps typed offsets within -99 to 99.
    QTest::keyClicks(form().lineEdit_all, "00");
    QCOMPARE(form().lineEdit_all->text(), QStringLiteral("-50"));
    form().lineEdit_all->clear();
    QCOMPARE(form().lineEdit_S7->text(), QString());
}

void TestHardwareDialog::automaticRunSelector()
{
    open();
    // The third item disables both the group and the run-count selectors. Index 0 enables them
    // again.
    form().AutoruncomboBox->setCurrentIndex(2);
    QVERIFY(!form().GroupcomboBox->isEnabled());
    QVERIFY(!form().AutotimecomboBox->isEnabled());
    form().AutoruncomboBox->setCurrentIndex(0);
    QVERIFY(form().GroupcomboBox->isEnabled());
    QVERIFY(form().AutotimecomboBox->isEnabled());
}

void TestHardwareDialog::inputLevelEnablesItsControls()
{
    useBoard(16, 26);
    // Input 2 is set up as a servo input on channel 5. Its factory level is Disable, so its
    // controls start greyed.
    fake->setByte(FakeHardware::InputActions + 1, 2);
    fake->setByte(FakeHardware::InputNumbers + 1, 5);
    open();
    const Ui_Hardwareconfig &ui = form();
    QVERIFY(!ui.rbINT2S->isEnabled());
    // Level index 2 enables only input 2's own three controls; input 3 stays greyed. Index 0 is
    // Disable and greys them again.
    ui.INputcomboBox_2->setCurrentIndex(2);
    for (QWidget *widget : std::initializer_list<QWidget *>{ui.rbINT2G, ui.rbINT2S, ui.GroupcomboBox_2})
        QVERIFY(widget->isEnabled());
    QVERIFY(!ui.GroupcomboBox_3->isEnabled());
    ui.INputcomboBox_2->setCurrentIndex(0);
    QVERIFY(!ui.GroupcomboBox_2->isEnabled());
    // Disabling keeps the mode, the check mark and the selection.
    QCOMPARE(ui.lab_group2->text(), QStringLiteral("Servo"));
    QVERIFY(ui.rbINT2S->isChecked());
    QCOMPARE(ui.GroupcomboBox_2->currentText(), QStringLiteral("5"));
}

void TestHardwareDialog::inputModeFollowsTheCheckedButton()
{
    useBoard(16, 26);
    open();
    const Ui_Hardwareconfig &ui = form();
    ui.INputcomboBox_4->setCurrentIndex(1);
    // Index 30 is chosen in the group list so the switch to servo mode visibly restarts the
    // selection.
    ui.GroupcomboBox_4->setCurrentIndex(30);

    // Checking the stop button switches the caption to "Servo" and rebuilds the list as 1 to 16
    // with "1" selected. Input 3 keeps its "Group" caption.
    QTest::mouseClick(ui.rbINT4S, Qt::LeftButton);
    QVERIFY(ui.rbINT4S->isChecked());
    QCOMPARE(ui.lab_group4->text(), QStringLiteral("Servo"));
    QCOMPARE(comboTexts(ui.GroupcomboBox_4), numberTexts(1, 16));
    QCOMPARE(ui.GroupcomboBox_4->currentText(), QStringLiteral("1"));
    QCOMPARE(ui.lab_group3->text(), QStringLiteral("Group"));

    // A press released outside the button checks nothing, and so changes nothing.
    QTest::mousePress(ui.rbINT4G, Qt::LeftButton);
    QTest::mouseRelease(ui.rbINT4G, Qt::LeftButton, {}, QPoint(-30, -30));
    QVERIFY(ui.rbINT4S->isChecked());
    QCOMPARE(ui.lab_group4->text(), QStringLiteral("Servo"));
    QCOMPARE(ui.GroupcomboBox_4->count(), 16);

    // Switching back rebuilds the 0-to-254 list. Clicking the already-checked group button
    // rebuilds it again and resets the selection to index 0.
    QTest::mouseClick(ui.rbINT4G, Qt::LeftButton);
    QCOMPARE(ui.lab_group4->text(), QStringLiteral("Group"));
    QCOMPARE(comboTexts(ui.GroupcomboBox_4), numberTexts(0, 254));
    ui.GroupcomboBox_4->setCurrentIndex(12);
    // Clicking the checked button again starts its list afresh.
    QTest::mouseClick(ui.rbINT4G, Qt::LeftButton);
    QCOMPARE(ui.GroupcomboBox_4->count(), 255);
    QCOMPARE(ui.GroupcomboBox_4->currentIndex(), 0);
}

void TestHardwareDialog::inputModeReachesTheBoard()
{
    useBoard(16, 26);
    open();
    const Ui_Hardwareconfig &ui = form();
    // Input 2 gets level index 2 and stop mode, then list index 11 (servo 12). Input 5 gets level
    // index 1 and group index 100.
    ui.INputcomboBox_2->setCurrentIndex(2);
    QTest::mouseClick(ui.rbINT2S, Qt::LeftButton);
    ui.GroupcomboBox_2->setCurrentIndex(11);
    ui.INputcomboBox_5->setCurrentIndex(1);
    ui.GroupcomboBox_5->setCurrentIndex(100);
    QVERIFY(w->slotHardwareApply());
    // In #A, index 2 is written as 2, index 1 as 1, and Disable (index 0) as 3. #B gives input 2
    // the action 2. #C gives servo 12 for input 2 and group 100 for input 5.
    QVERIFY(board->received().endsWith(QByteArray("~IT#A") + bytes({3, 2, 3, 3, 1, 3}) + "#B"
                                       + bytes({1, 2, 1, 1, 1, 1}) + "#C" + bytes({0, 12, 0, 0, 100, 0}) + "d"));
    QCOMPARE(fake->byteAt(FakeHardware::InputActions + 1), 2);
    QCOMPARE(fake->byteAt(FakeHardware::InputNumbers + 4), 100);
}

void TestHardwareDialog::boardKeepsWhatWasAppliedAndShowsItAgain()
{
    useBoard(24, 26);
    const QByteArray before = fake->record();
    open();
    form().BuzzercomboBox->setCurrentIndex(1);
    form().Servo_spinBox_5->setValue(2100);
    form().lineEdit_S7->setText("-1");
    QVERIFY(w->slotHardwareApply());

    // Exactly those three values changed on the board.
    QByteArray after = before;
    // Buzzer "Close" is stored as 2. Channel 5's start sits at bytes 8 and 9, two per channel from
    // channel 1, and 2100 is stored as 21 and 0. Channel 7's offset -1 is stored as 0x80 at
    // offsets byte 6.
    after[FakeHardware::Buzzer] = 2;
    after[FakeHardware::StartPositions + 8] = 21;
    after[FakeHardware::StartPositions + 9] = 0;
    after[FakeHardware::Offsets + 6] = char(0x80);
    QCOMPARE(fake->record(), after);

    // Closing and reopening forces a fresh read. The edited values come back from the board, while
    // untouched neighbours keep 1500 and "0".
    w->hardwareDialog->close();
    QTRY_VERIFY(!w->hardwareUi);
    open();
    QCOMPARE(form().BuzzercomboBox->currentText(), QStringLiteral("Close"));
    QCOMPARE(form().Servo_spinBox_5->value(), 2100);
    QCOMPARE(form().lineEdit_S7->text(), QStringLiteral("-1"));
    QCOMPARE(form().Servo_spinBox_4->value(), 1500);
    QCOMPARE(form().lineEdit_S6->text(), QStringLiteral("0"));
}

// Builds main for this test class. The moc output is included because Q_OBJECT is declared in this
// source file.
QTEST_MAIN(TestHardwareDialog)
#include "tst_hardware_dialog.moc"
