// The Wireless controller dialog against a fake board on a pseudo-terminal:
// the record read on opening, the write on Apply (exact bytes), the text
// check, failures, closing, and closing in the middle of an exchange.
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "boardport.h"
#include "exchange.h"
#include "fake_wireless.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "ui_wireless.h"
#include "widget.h"
#include "wireless_record.h"

using Answer = FakeWireless::Answer;
Q_DECLARE_METATYPE(FakeWireless::Answer)

namespace {

constexpr int kGroupAt = 12;
constexpr int kJogAt = 52;
constexpr int kModeAt = 64;

using testkit::bytes;

// The record the form gives before anything is changed.
QByteArray untouchedRecord()
{
    return *kalovan::encodeWirelessRecord(kalovan::defaultWirelessForm());
}

// Square to servo 7 at 2100 and jogging servo 9 in 6-servo mode; L1 runs
// group 12 three times; 6-servo mode.
QByteArray mappedRecord()
{
    QByteArray r = untouchedRecord();
    r[0] = char(7);
    r.replace(4, 2, bytes({21, 0}));
    r.replace(kGroupAt + 2, 2, bytes({12, 3}));
    r[kJogAt + 8] = char(9);
    r[kModeAt] = char(1);
    return r;
}

QStringList currentTexts(const QList<QComboBox *> &boxes)
{
    QStringList texts;
    for (QComboBox *box : boxes)
        texts << (box->currentIndex() < 0 ? QStringLiteral("-") : box->currentText());
    return texts;
}

} // namespace

class TestWireless : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheBoardsRecord();
    void trimsTheListsToTheBoard_data();
    void trimsTheListsToTheBoard();
    void faceServoBeyondATrimmedList();
    void modeSelectorSwitchesThePage();
    void applyWritesTheRecord_data();
    void applyWritesTheRecord();
    void applyChecksTheTexts();
    void readAnswers_data();
    void readAnswers();
    void readOnAClosedPort();
    void writeAnswers_data();
    void writeAnswers();
    void writeOnAClosedPort();
    void closing_data();
    void closing();
    void closingDuringTheRead();
    void closingDuringTheWrite();
    void windowGoingWithTheDialogOpenFreesItsForm();
    void mapApplyAndReopen();

private:
    // Opens the dialog (the read runs inside) and returns its form.
    Ui_wireless *open();
    QList<QComboBox *> boxes(const char *prefix, int count) const;
    void press(QPushButton *button);
    void closePort();
    void setScale(double scale);

    FakeWireless *gamepad = nullptr;
    testkit::MessageBoxDismisser *dismisser = nullptr;
    testkit::ScopedWaitScale *scale = nullptr;
};

void TestWireless::init()
{
    startWorld(0);
    QVERIFY(board->isOpen());
    QVERIFY(world->openPort());
    w->usbLine = true;
    w->boardModel = 32;
    w->firmwareVersion = 26;
    w->ui->sysViewer->clear();
    gamepad = new FakeWireless(*board);
    // Answers in pieces go as the window reads them.
    board->reader = w->serialPort;
    dismisser = new testkit::MessageBoxDismisser;
    setScale(0.2);
}

void TestWireless::cleanup()
{
    delete gamepad;
    gamepad = nullptr;
    endWorld();
    delete dismisser;
    dismisser = nullptr;
    delete scale;
    scale = nullptr;
}

void TestWireless::setScale(double value)
{
    delete scale;
    scale = new testkit::ScopedWaitScale(value);
}

Ui_wireless *TestWireless::open()
{
    w->slotactionWireless();
    return w->wirelessUi;
}

QList<QComboBox *> TestWireless::boxes(const char *prefix, int count) const
{
    QList<QComboBox *> list;
    for (int n = 1; n <= count; ++n)
        list << w->wirelessDialog->findChild<QComboBox *>(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n));
    return list;
}

void TestWireless::press(QPushButton *button)
{
    // The dialog acts on pressed(): its exchange runs inside the press.
    QTest::mousePress(button, Qt::LeftButton);
    if (w->wirelessDialog)
        QTest::mouseRelease(button, Qt::LeftButton);
}

void TestWireless::closePort()
{
    testkit::closeBoardPort(w);
    w->ui->sysViewer->clear();
}

void TestWireless::opensWithTheBoardsRecord()
{
    gamepad->record = mappedRecord();
    Ui_wireless *ui = open();
    QVERIFY(ui);

    QCOMPARE(board->received(), QByteArray("~WR"));
    QVERIFY(dismisser->seen().isEmpty());
    QVERIFY(!w->isEnabled());
    QVERIFY(w->wirelessDialog->isVisible());
    QVERIFY(w->wirelessDialog->isEnabled());
    QVERIFY(ui->Apply_pushButton->isEnabled());
    QCOMPARE(w->wirelessDialog->parent(), static_cast<QObject *>(w));
    QVERIFY(w->wirelessDialog->testAttribute(Qt::WA_DeleteOnClose));

    QCOMPARE(currentTexts(boxes("ServocomboBox_", 4)), (QStringList{"7", "All", "All", "All"}));
    QCOMPARE((QList<int>{ui->Servo_spinBox_1->value(), ui->Servo_spinBox_2->value()}), (QList<int>{2100, 1500}));
    QCOMPARE(ui->AGlineEdit_1->text(), QStringLiteral("G0F1"));
    QCOMPARE(ui->AGlineEdit_2->text(), QStringLiteral("G12F3"));
    QCOMPARE(currentTexts(boxes("ButtonncomboBox_", 12)),
             (QStringList{"1", "1", "2", "2", "3", "3", "4", "4", "9", "5", "6", "6"}));
    // A record in 6-servo mode opens on the 6-servo page.
    QCOMPARE(ui->Servo_Mode_comboBox->currentIndex(), 1);
    QCOMPARE(ui->MotorstackedWidget->currentWidget(), ui->page6servo);
}

void TestWireless::trimsTheListsToTheBoard_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("servos");
    QTest::newRow("16 channels") << 16 << 16;
    QTest::newRow("24 channels") << 24 << 24;
    QTest::newRow("32 channels") << 32 << 32;
    QTest::newRow("no model") << 0 << 32;
}

void TestWireless::trimsTheListsToTheBoard()
{
    QFETCH(int, model);
    QFETCH(int, servos);
    w->boardModel = model;
    gamepad->readAnswer = Answer::Drop; // the defaults stay in place
    setScale(0.01);
    QVERIFY(open());
    QStringList numbers;
    for (int n = 1; n <= servos; ++n)
        numbers << QString::number(n);
    for (QComboBox *box : boxes("ServocomboBox_", 4)) {
        QCOMPARE(testkit::comboTexts(box), QStringList{"All"} + numbers);
        QCOMPARE(box->currentIndex(), 0);
    }
    for (QComboBox *box : boxes("ButtonncomboBox_", 12))
        QCOMPARE(testkit::comboTexts(box), numbers);
    QCOMPARE(currentTexts(boxes("ButtonncomboBox_", 12)),
             (QStringList{"1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6"}));
}

void TestWireless::faceServoBeyondATrimmedList()
{
    w->boardModel = 16;
    QByteArray record = untouchedRecord();
    record[2] = char(20);
    record[kJogAt] = char(30);
    gamepad->record = record;
    Ui_wireless *ui = open();
    QCOMPARE(ui->ServocomboBox_3->currentIndex(), -1);
    QCOMPARE(ui->ButtonncomboBox_1->currentIndex(), -1);

    // Written back as never set, which reads as "All" and the default servo.
    press(ui->Apply_pushButton);
    QCOMPARE(dismisser->texts(), QStringList{"Setup is complete."});
    QCOMPARE(quint8(gamepad->record.at(2)), quint8(255));
    QCOMPARE(quint8(gamepad->record.at(kJogAt)), quint8(255));
    QCOMPARE(gamepad->record.left(2), record.left(2));
}

void TestWireless::modeSelectorSwitchesThePage()
{
    Ui_wireless *ui = open();
    QCOMPARE(ui->MotorstackedWidget->currentWidget(), ui->page32servo);
    ui->Servo_Mode_comboBox->setCurrentIndex(1);
    QCOMPARE(ui->MotorstackedWidget->currentWidget(), ui->page6servo);
    ui->Servo_Mode_comboBox->setCurrentIndex(0);
    QCOMPARE(ui->MotorstackedWidget->currentWidget(), ui->page32servo);
    // Any other index leaves the page.
    w->slotServo_Mode_Change(5);
    QCOMPARE(ui->MotorstackedWidget->currentWidget(), ui->page32servo);
}

void TestWireless::applyWritesTheRecord_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<char>("mode");
    QTest::newRow("firmware 5") << 5 << 'R';
    QTest::newRow("firmware 25") << 25 << 'R';
    QTest::newRow("firmware 26") << 26 << 'e';
    QTest::newRow("firmware 40") << 40 << 'e';
}

void TestWireless::applyWritesTheRecord()
{
    QFETCH(int, firmware);
    QFETCH(char, mode);
    w->firmwareVersion = firmware;
    Ui_wireless *ui = open();
    ui->ServocomboBox_1->setCurrentIndex(7);
    ui->Servo_spinBox_1->setValue(2100);
    ui->AGlineEdit_2->setText("G12F3");
    ui->ButtonncomboBox_9->setCurrentIndex(8);
    ui->Servo_Mode_comboBox->setCurrentIndex(1);
    {
        // Held until the press, so that the port still has them then.
        const kalovan::HeldInput held(*w);
        board->send("stale");
        QTRY_VERIFY(w->serialPort->bytesAvailable() > 0);
        board->clearReceived();
        press(ui->Apply_pushButton);
    }
    QCOMPARE(board->received().toHex(' '), (QByteArray("~WW") + mode + mappedRecord() + "d").toHex(' '));
    QCOMPARE(gamepad->record, mappedRecord());
    QCOMPARE(gamepad->writeModes(), QList<char>{mode});
    QCOMPARE(dismisser->seen().size(), 1);
    QCOMPARE(dismisser->seen().at(0).title, QStringLiteral("Message"));
    QCOMPARE(dismisser->seen().at(0).text, QStringLiteral("Setup is complete."));
    QVERIFY(w->wirelessDialog->isEnabled());
    QVERIFY(!w->isEnabled());
    // The stale bytes were dropped before the write, not taken as its answer.
    QCOMPARE(int(w->serialPort->bytesAvailable()), 0);
}

void TestWireless::applyChecksTheTexts()
{
    Ui_wireless *ui = open();
    ui->AGlineEdit_3->setText("G1F0");
    ui->AGlineEdit_7->setText("");
    board->clearReceived();

    press(ui->Apply_pushButton);
    // Only the first bad text is reported, and nothing goes to the board.
    QCOMPARE(dismisser->seen().size(), 1);
    QCOMPARE(dismisser->seen().at(0).title, QStringLiteral("warning"));
    QCOMPARE(dismisser->seen().at(0).text, QStringLiteral("Incorrect settings."));
    QCOMPARE(dismisser->seen().at(0).buttons, QStringList{"Cancel"});
    testkit::spin(30);
    QVERIFY(board->received().isEmpty());
    QVERIFY(gamepad->writeModes().isEmpty());
    QVERIFY(w->wirelessDialog->isEnabled());
    QCOMPARE(ui->AGlineEdit_3->text(), QStringLiteral("G1F0"));

    // Corrected, the form goes out.
    ui->AGlineEdit_3->setText("GF5");
    ui->AGlineEdit_7->setText("G6F1");
    dismisser->clear();
    press(ui->Apply_pushButton);
    QCOMPARE(dismisser->texts(), QStringList{"Setup is complete."});
    QCOMPARE(gamepad->record.mid(kGroupAt + 4, 2), bytes({0, 5}));
}

void TestWireless::readAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("read");
    QTest::newRow("whole") << Answer::Whole << 0.2 << true;
    QTest::newRow("split, record bytes reading OK") << Answer::Split << 0.2 << true;
    QTest::newRow("silent") << Answer::Drop << 0.01 << false;
    QTest::newRow("short record") << Answer::Garble << 0.01 << false;
}

void TestWireless::readAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(double, scale);
    QFETCH(bool, read);
    setScale(scale);
    // The record holds "OK" (group 79 run 75 times for L1): it is data.
    QByteArray record = mappedRecord();
    record.replace(kGroupAt + 2, 2, "OK");
    gamepad->record = record;
    gamepad->readAnswer = answer;
    // Bytes already waiting are dropped before the request.
    Ui_wireless *ui = nullptr;
    {
        const kalovan::HeldInput held(*w);
        board->send("zz");
        QTRY_VERIFY(w->serialPort->bytesAvailable() > 0);
        ui = open();
    }
    QVERIFY(w->wirelessDialog->isEnabled());
    QCOMPARE(gamepad->reads(), 1);
    if (read) {
        QVERIFY(dismisser->seen().isEmpty());
        QCOMPARE(ui->AGlineEdit_2->text(), QStringLiteral("G79F75"));
        QCOMPARE(ui->ServocomboBox_1->currentIndex(), 7);
        QCOMPARE(ui->MotorstackedWidget->currentWidget(), ui->page6servo);
        QVERIFY(ui->Apply_pushButton->isEnabled());
        return;
    }
    QCOMPARE(dismisser->seen().size(), 1);
    QCOMPARE(dismisser->seen().at(0).title, QStringLiteral("warning"));
    QCOMPARE(dismisser->seen().at(0).text, QStringLiteral("Failed to read configuration."));
    QCOMPARE(dismisser->seen().at(0).buttons, QStringList{"Cancel"});
    // The defaults stay, and they are not offered for writing over the
    // board's settings.
    QCOMPARE(ui->AGlineEdit_2->text(), QStringLiteral("G1F1"));
    QCOMPARE(ui->ServocomboBox_1->currentIndex(), 0);
    QCOMPARE(ui->MotorstackedWidget->currentWidget(), ui->page32servo);
    QVERIFY(!ui->Apply_pushButton->isEnabled());
}

void TestWireless::readOnAClosedPort()
{
    closePort();
    setScale(1.0);
    QElapsedTimer clock;
    clock.start();
    Ui_wireless *ui = open();
    // Said at once rather than after the read's full time-out of five seconds.
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(dismisser->texts(), QStringList{"Failed to read configuration."});
    QVERIFY(linkkit::logLines(w).contains(QStringLiteral("%1: NOT opened yet").arg(board->portName())));
    QVERIFY(!ui->Apply_pushButton->isEnabled());
    QVERIFY(w->wirelessDialog->isEnabled());
}

void TestWireless::writeAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("message");
    QTest::newRow("whole") << Answer::Whole << 0.1 << "Setup is complete.";
    QTest::newRow("O and K apart") << Answer::Split << 0.2 << "Setup is complete.";
    QTest::newRow("silent") << Answer::Drop << 0.01 << "Setting failed.";
    QTest::newRow("garbled") << Answer::Garble << 0.01 << "Setting failed.";
}

void TestWireless::writeAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(double, scale);
    QFETCH(QString, message);
    Ui_wireless *ui = open();
    ui->AGlineEdit_20->setText("G200F9");
    gamepad->writeAnswer = answer;
    setScale(scale);

    press(ui->Apply_pushButton);
    QCOMPARE(dismisser->texts(), QStringList{message});
    QCOMPARE(gamepad->record.mid(kGroupAt + 38, 2), bytes({200, 9}));
    // The form keeps what the user set, whatever the answer.
    QCOMPARE(ui->AGlineEdit_20->text(), QStringLiteral("G200F9"));
    QVERIFY(w->wirelessDialog->isEnabled());
}

void TestWireless::writeOnAClosedPort()
{
    Ui_wireless *ui = open();
    closePort();
    setScale(1.0);
    QElapsedTimer clock;
    clock.start();
    press(ui->Apply_pushButton);
    // At once, not after the write's wait of 100 seconds.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(dismisser->texts(), QStringList{"Setting failed."});
    QVERIFY(linkkit::logLines(w).contains(QStringLiteral("%1: NOT opened yet").arg(board->portName())));
    QVERIFY(w->wirelessDialog->isEnabled());
}

void TestWireless::closing_data()
{
    QTest::addColumn<bool>("usbLine");
    QTest::addColumn<bool>("tcpActive");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<bool>("online");
    QTest::newRow("identified board") << true << false << true << true;
    QTest::newRow("no handshake answer") << false << false << true << false;
    QTest::newRow("TCP link") << true << true << true << false;
    QTest::newRow("port closed") << true << false << false << false;
}

void TestWireless::closing()
{
    QFETCH(bool, usbLine);
    QFETCH(bool, tcpActive);
    QFETCH(bool, portOpen);
    QFETCH(bool, online);
    Ui_wireless *ui = open();
    gamepad->writeAnswer = Answer::Drop;
    setScale(0.01);
    press(ui->Apply_pushButton); // a failed Apply changes nothing about closing
    QTRY_COMPARE(gamepad->writeModes().size(), 1);
    w->usbLine = usbLine;
    w->tcpActive = tcpActive;
    if (!portOpen) {
        // The goodbye of the disconnect is not part of the closing.
        QVERIFY(linkkit::closePort(w, *board));
        w->ui->sysViewer->clear();
    }
    board->clearReceived();
    board->send("left over");
    // Taken off the line by the port before the closing (kept or dropped).
    if (portOpen)
        QVERIFY(board->waitUntilTaken());

    QTest::mousePress(ui->Close, Qt::LeftButton);
    QTRY_VERIFY(!w->wirelessUi);
    QVERIFY(!w->wirelessDialog);
    QVERIFY(w->isEnabled());
    if (online)
        QVERIFY(board->waitForData("~OL"));
    testkit::spin(30);
    QCOMPARE(board->received(), online ? QByteArray("~OL") : QByteArray());
    if (portOpen) {
        QCOMPARE(int(w->serialPort->bytesAvailable()), 0); // drained
        // The discarding read empties the driver's queue too: the link
        // stays, and the port goes on reading.
        board->send("after");
        QVERIFY(board->waitUntilTaken());
        QVERIFY(w->serialPort->isOpen());
        QVERIFY(linkkit::logLines(w).filter("LOST").isEmpty());
    } else
        QVERIFY(linkkit::logLines(w).contains(QStringLiteral("%1: NOT opened yet").arg(board->portName())));
    w->tcpActive = false;
}

void TestWireless::closingDuringTheRead()
{
    gamepad->readAnswer = Answer::Drop;
    setScale(1.0); // the read alone would take five seconds
    // Closed while the read waits for the answer.
    board->whenReceived("~WR", [this] { w->wirelessDialog->close(); });
    QElapsedTimer clock;
    clock.start();
    w->slotactionWireless();
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY(!w->wirelessUi);
    QVERIFY(w->isEnabled());
    QVERIFY(dismisser->seen().isEmpty());
    QVERIFY(board->waitForData("~OL"));
}

void TestWireless::closingDuringTheWrite()
{
    Ui_wireless *ui = open();
    gamepad->writeAnswer = Answer::Drop;
    setScale(1.0); // the write's wait alone would take 100 seconds
    // Closed once the board has taken the whole record, while the write
    // waits for the answer.
    const QMetaObject::Connection closer = connect(board, &FakeBoard::bytesReceived, w, [this] {
        if (gamepad->writeModes().size() == 1)
            QTimer::singleShot(0, w, [this] {
                if (w->wirelessDialog)
                    w->wirelessDialog->close();
            });
    });
    QElapsedTimer clock;
    clock.start();
    QTest::mousePress(ui->Apply_pushButton, Qt::LeftButton);
    disconnect(closer);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY(!w->wirelessUi);
    QVERIFY(w->isEnabled());
    QVERIFY(dismisser->seen().isEmpty());
    // The record had gone out whole before the dialog went away.
    QCOMPARE(gamepad->writeModes(), QList<char>{'e'});
}

void TestWireless::windowGoingWithTheDialogOpenFreesItsForm()
{
    QVERIFY(open());
    QVERIFY(windowGoingFrees(w->wirelessUi));
}

void TestWireless::mapApplyAndReopen()
{
    // A real connect: the handshake identifies a 32-channel board.
    world->window.reset();
    w = world->makeWindow(0);
    linkkit::selectPort(w, board);
    board->model = 32;
    board->firmware = 30;
    w->slotconnectBtnPressed();
    QTRY_VERIFY(w->ui->actionWireless_controller->isVisible());
    testkit::spin(50);
    dismisser->clear();

    w->ui->actionWireless_controller->trigger();
    Ui_wireless *ui = w->wirelessUi;
    QVERIFY(ui);
    QCOMPARE(gamepad->reads(), 1);
    QVERIFY(dismisser->seen().isEmpty());

    // Square: servo 7 at 2100 in 32-servo mode and servo 9 in 6-servo mode;
    // L1: action group 12, three times.
    ui->ServocomboBox_1->setCurrentIndex(7);
    ui->Servo_spinBox_1->setValue(2100);
    ui->Servo_Mode_comboBox->setCurrentIndex(1);
    ui->ButtonncomboBox_9->setCurrentIndex(8);
    ui->AGlineEdit_2->setText("G12F3");
    press(ui->Apply_pushButton);
    QCOMPARE(dismisser->texts(), QStringList{"Setup is complete."});
    QCOMPARE(gamepad->record.toHex(' '), mappedRecord().toHex(' '));

    board->clearReceived();
    QTest::mousePress(ui->Close, Qt::LeftButton);
    QTRY_VERIFY(!w->wirelessUi);
    QVERIFY(board->waitForData("~OL"));

    w->ui->actionWireless_controller->trigger();
    ui = w->wirelessUi;
    QVERIFY(ui);
    QCOMPARE(ui->ServocomboBox_1->currentText(), QStringLiteral("7"));
    QCOMPARE(ui->Servo_spinBox_1->value(), 2100);
    QCOMPARE(ui->ButtonncomboBox_9->currentText(), QStringLiteral("9"));
    QCOMPARE(ui->AGlineEdit_2->text(), QStringLiteral("G12F3"));
    QCOMPARE(ui->MotorstackedWidget->currentWidget(), ui->page6servo);
    QCOMPARE(dismisser->texts(), QStringList{"Setup is complete."});
}

QTEST_MAIN(TestWireless)
#include "tst_wireless.moc"
