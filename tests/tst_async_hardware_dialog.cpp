// The async board's Hardware Config dialog against a fake async board on a
// pseudo-terminal: reading all 32 channels and the board settings, Apply's
// exact lines in order, a board that stops answering, answers for another
// request, error lines, late answers, answers after other lines, answers
// outside a selector's items, a closed port, the All boxes, closing.
#include <memory>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "boardport.h"
#include "fake_async.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "testkit.h"
#include "ui_ASync_Hardwareconfig.h"
#include "ui_Widget.h"
#include "widget.h"

namespace {

// The reading's requests, in order.
QList<QByteArray> readRequests()
{
    QList<QByteArray> requests;
    for (const char *name : {"STARTPOS", "OFFSET"})
        for (int n = 1; n <= 32; ++n)
            requests.append(QByteArray("~GET+") + name + "=" + QByteArray::number(n));
    for (const char *name : {"UARTBAUDRATE", "RS485BAUDRATE", "PROTOCOL", "ADDR"})
        requests.append(QByteArray("~GET+") + name);
    return requests;
}

QByteArray lines(const QList<QByteArray> &requests)
{
    QByteArray all;
    for (const QByteArray &request : requests)
        all += request + "\r\n";
    return all;
}

} // namespace

class TestAsyncHardwareDialog : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsEveryChannelAndSetting();
    void readStopsAtTheFirstFailure_data();
    void readStopsAtTheFirstFailure();
    void lateAnswerStillFillsItsField();
    void answersFillTheirFields_data();
    void answersFillTheirFields();
    void answerAfterOtherLines_data();
    void answerAfterOtherLines();
    void openingOnAClosedPort();

    void readThenApplyRoundTrips();
    void applyStopsAtTheFirstFailure_data();
    void applyStopsAtTheFirstFailure();
    void applyOnAClosedPort();
    void applyRefusesAnEmptySelector_data();
    void applyRefusesAnEmptySelector();

    void allBoxes();
    void closingWritesNothingAndLetsGo();
    void closingDuringTheRead();
    void windowGoingWithTheDialogOpenFreesItsForm();

private:
    // Opens the dialog; it has read the board when this returns.
    void open();
    QSpinBox *startBox(int n)
    {
        return w->asyncHwDialog->findChild<QSpinBox *>(QStringLiteral("Servo_spinBox_%1").arg(n));
    }
    QLineEdit *offsetField(int n)
    {
        return w->asyncHwDialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_S%1").arg(n));
    }
    Ui_ASync_Hardwareconfig &form() { return *w->asyncHwUi; }
    // What the dialog's widget of that object name shows: a selector's
    // current text, a box's value, a field's text.
    QString shown(const QString &objectName);
    // Answers `request` with `answer` (its line end included; empty: no
    // answer at all) in place of the board's own answer.
    void answerWith(const QByteArray &request, const QByteArray &answer);
    // Gives the board channel n's start position 600 + 50 (n - 1) (capped at
    // 2500) and offset n - 16, and non-default board settings.
    void fillBoard();

    FakeAsync *fake = nullptr;
    testkit::MessageBoxDismisser *boxes = nullptr;
    std::unique_ptr<testkit::ScopedWaitScale> fast;
};

void TestAsyncHardwareDialog::init()
{
    startWorld(1);
    QVERIFY(world->openPort());
    // As a handshake with the async board leaves the window.
    connect(w->serialPort, SIGNAL(readyRead()), w, SLOT(Async_Serial_ReadyRead()));
    w->boardModel = 42;
    w->channelCount = 32;
    w->usbLine = true;
    fake = new FakeAsync(*board);
    boxes = new testkit::MessageBoxDismisser;
    fast = std::make_unique<testkit::ScopedWaitScale>(0.2);
}

void TestAsyncHardwareDialog::cleanup()
{
    fast.reset();
    endWorld();
    fake = nullptr;
    delete boxes;
    boxes = nullptr;
}

void TestAsyncHardwareDialog::open()
{
    w->ui->actionHardware_ASync->trigger();
    QVERIFY(w->asyncHwDialog);
    QVERIFY(w->asyncHwUi);
}

void TestAsyncHardwareDialog::fillBoard()
{
    for (int n = 1; n <= 32; ++n) {
        fake->startPositions[n - 1] = qMin(2500, 600 + 50 * (n - 1));
        fake->offsets[n - 1] = n - 16;
    }
    fake->uartIndex = 2;
    fake->rs485Index = 3;
    fake->protocol = 1;
    fake->address = 17;
}

QString TestAsyncHardwareDialog::shown(const QString &objectName)
{
    QWidget *widget = w->asyncHwDialog->findChild<QWidget *>(objectName);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    if (auto *box = qobject_cast<QSpinBox *>(widget))
        return QString::number(box->value());
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        return field->text();
    return QStringLiteral("(no widget %1)").arg(objectName);
}

void TestAsyncHardwareDialog::answerWith(const QByteArray &request, const QByteArray &answer)
{
    fake->garble = [request, answer](const QByteArray &line, const QByteArray &reply) {
        return line == request ? answer : reply;
    };
}

void TestAsyncHardwareDialog::readsEveryChannelAndSetting()
{
    fillBoard();
    open();
    QCOMPARE(fake->requests(), readRequests());
    QCOMPARE(board->received(), lines(readRequests()));
    QVERIFY(boxes->seen().isEmpty());
    QVERIFY(!w->isEnabled());
    QVERIFY(w->asyncHwDialog->isVisible());
    QVERIFY(w->asyncHwDialog->isEnabled());
    QVERIFY(form().Apply_pushButton->isEnabled());
    for (int n = 1; n <= 32; ++n) {
        QCOMPARE(startBox(n)->value(), qMin(2500, 600 + 50 * (n - 1)));
        QCOMPARE(offsetField(n)->text(), QString::number(n - 16));
        // All 32 rows shown, every offset field under the one validator.
        QVERIFY(startBox(n)->isVisibleTo(w->asyncHwDialog));
        QVERIFY(offsetField(n)->isVisibleTo(form().tab_servo_deviation));
        QCOMPARE(offsetField(n)->validator(), form().lineEdit_all->validator());
        QCOMPARE(w->asyncStartPosBoxes.at(n - 1), startBox(n));
        QCOMPARE(w->asyncOffsetEdits.at(n - 1), offsetField(n));
    }
    QVERIFY(form().lineEdit_all->validator());
    QCOMPARE(form().UARTcomboBox->currentText(), QStringLiteral("19200"));
    QCOMPARE(form().RS485comboBox->currentText(), QStringLiteral("38400"));
    QCOMPARE(form().protocol_comboBox->currentText(), QStringLiteral("Modbus"));
    QCOMPARE(form().modbus_addr_spinBox->value(), 17);
    // Resized to 500 wide and as low as the layout allows.
    QVERIFY(w->asyncHwDialog->width() >= 500);
    QVERIFY(w->asyncHwDialog->height() < 601);
}

void TestAsyncHardwareDialog::readStopsAtTheFirstFailure_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::addColumn<QByteArray>("answer"); // empty: no answer at all
    QTest::addColumn<int>("startsFilled");
    QTest::addColumn<int>("offsetsFilled");
    QTest::newRow("silent board") << QByteArray("~GET+STARTPOS=1") << QByteArray() << 0 << 0;
    QTest::newRow("silent from the offset of channel 7") << QByteArray("~GET+OFFSET=7") << QByteArray() << 32 << 6;
    QTest::newRow("error line") << QByteArray("~GET+PROTOCOL") << QByteArray("~ERROR:PROTOCOL\r\n") << 32 << 32;
    // Shown where it belongs, but it is not channel 5's answer.
    QTest::newRow("answer for another channel") << QByteArray("~GET+STARTPOS=5") << QByteArray("~STARTPOS9:1200\r\n")
                                                << 4 << 0;
    QTest::newRow("the previous answer again") << QByteArray("~GET+OFFSET=2") << QByteArray("~OFFSET1:-15\r\n") << 32
                                               << 1;
}

void TestAsyncHardwareDialog::readStopsAtTheFirstFailure()
{
    QFETCH(QByteArray, broken);
    QFETCH(QByteArray, answer);
    QFETCH(int, startsFilled);
    QFETCH(int, offsetsFilled);
    fillBoard();
    answerWith(broken, answer);
    open();
    QCOMPARE(boxes->texts(), QStringList{"Failed to read configuration."});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("warning"));
    QCOMPARE(boxes->seen().first().buttons, QStringList{"Cancel"});
    // Nothing is asked after the failed request.
    const QList<QByteArray> all = readRequests();
    const QList<QByteArray> asked = all.mid(0, all.indexOf(broken) + 1);
    testkit::spin(30);
    QCOMPARE(fake->requests(), asked);
    QCOMPARE(board->received(), lines(asked));
    // The dialog stays open and usable, but offers no Apply.
    QVERIFY(w->asyncHwDialog->isEnabled());
    QVERIFY(!form().Apply_pushButton->isEnabled());
    for (int n = 1; n <= 32; ++n) {
        const int fromBoard = qMin(2500, 600 + 50 * (n - 1));
        const int start = broken.endsWith("=5") && n == 9 ? 1200 : n <= startsFilled ? fromBoard : 1500;
        QCOMPARE(startBox(n)->value(), start);
        QCOMPARE(offsetField(n)->text(), n <= offsetsFilled ? QString::number(n - 16) : QStringLiteral("0"));
    }
    // The board settings were read only when the failure came after them.
    QCOMPARE(form().UARTcomboBox->currentIndex(), broken == "~GET+PROTOCOL" ? 2 : 5);
    QCOMPARE(form().protocol_comboBox->currentIndex(), 0);
}

void TestAsyncHardwareDialog::lateAnswerStillFillsItsField()
{
    fillBoard();
    fake->silent.insert("~GET+OFFSET=7");
    open();
    QCOMPARE(boxes->texts(), QStringList{"Failed to read configuration."});
    QCOMPARE(offsetField(7)->text(), QStringLiteral("0"));
    // The answer comes after the wait ended: it still fills its field.
    board->send("~OFFSET7:-9\r\n");
    QTRY_COMPARE(offsetField(7)->text(), QStringLiteral("-9"));
    QCOMPARE(fake->requests().last(), QByteArray("~GET+OFFSET=7"));
    QVERIFY(!form().Apply_pushButton->isEnabled());
}

void TestAsyncHardwareDialog::answersFillTheirFields_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("shows");
    // A board setting's value is the rest of its line: not a number, it
    // reads as 0, the first item.
    QTest::newRow("setting that is not a number") << QByteArray("~GET+UARTBAUDRATE")
                                                  << QByteArray("~UARTBAUDRATE:x\r\n") << "UARTcomboBox" << "4800";
    QTest::newRow("setting with text after its digits")
        << QByteArray("~GET+RS485BAUDRATE") << QByteArray("~RS485BAUDRATE:3x\r\n") << "RS485comboBox" << "4800";
    QTest::newRow("address that is not a number") << QByteArray("~GET+ADDR") << QByteArray("~ADDR:x\r\n")
                                                  << "modbus_addr_spinBox" << "1";
    // A channel's answer reads the digits after its colon: 1, shown at the
    // box's lower bound.
    QTest::newRow("start position followed by other text")
        << QByteArray("~GET+STARTPOS=3") << QByteArray("~STARTPOS3:1x00\r\n") << "Servo_spinBox_3" << "500";
    QTest::newRow("offset followed by other text") << QByteArray("~GET+OFFSET=3") << QByteArray("~OFFSET3:-7x\r\n")
                                                   << "lineEdit_S3" << "-7";
}

void TestAsyncHardwareDialog::answersFillTheirFields()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QString, objectName);
    QFETCH(QString, shows);
    fillBoard();
    answerWith(request, answer);
    open();
    // Each is the answer its request waits for: the reading goes on.
    QVERIFY(boxes->seen().isEmpty());
    QCOMPARE(fake->requests(), readRequests());
    QCOMPARE(shown(objectName), shows);
}

void TestAsyncHardwareDialog::answerAfterOtherLines_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("before"); // sent ahead of the request's own answer
    // "objectName=shown" after the reading (and Apply, for a write)
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("start position of an earlier channel")
        << QByteArray("~GET+STARTPOS=5") << QByteArray("~STARTPOS4:1234\r\n")
        << QStringList{"Servo_spinBox_4=1234", "Servo_spinBox_5=800"};
    QTest::newRow("start position of a later channel, answered again when asked")
        << QByteArray("~GET+STARTPOS=5") << QByteArray("~STARTPOS9:1200\r\n")
        << QStringList{"Servo_spinBox_5=800", "Servo_spinBox_9=1000"};
    QTest::newRow("offset of another channel") << QByteArray("~GET+OFFSET=7") << QByteArray("~OFFSET3:42\r\n")
                                               << QStringList{"lineEdit_S3=42", "lineEdit_S7=-9"};
    QTest::newRow("another setting") << QByteArray("~GET+ADDR") << QByteArray("~UARTBAUDRATE:4\r\n")
                                     << QStringList{"UARTcomboBox=57600", "modbus_addr_spinBox=17"};
    QTest::newRow("error line") << QByteArray("~GET+STARTPOS=5") << QByteArray("~ERROR:STARTPOS\r\n")
                                << QStringList{"Servo_spinBox_5=800"};
    QTest::newRow("a tile's position") << QByteArray("~GET+PROTOCOL") << QByteArray("~POS5:900\r\n")
                                       << QStringList{"Servo_spinBox_5=800", "protocol_comboBox=Modbus"};
    QTest::newRow("acknowledgement of another write")
        << QByteArray("~SET+OFFSET5=-11") << QByteArray("~SET+OFFSET4:-12\r\n") << QStringList{"lineEdit_S5=-11"};
    QTest::newRow("commit after a setting's acknowledgement")
        << QByteArray("~SETWRITE") << QByteArray("~SET+ADDR:17\r\n") << QStringList{"modbus_addr_spinBox=17"};
}

void TestAsyncHardwareDialog::answerAfterOtherLines()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, before);
    QFETCH(QStringList, expected);
    fillBoard();
    FakeBoard *line = board;
    // Both go out when the request reaches the board, the other line first.
    fake->garble = [request, before, line](const QByteArray &got, const QByteArray &reply) {
        if (got == request)
            line->send(before);
        return reply;
    };
    open();
    QVERIFY(boxes->seen().isEmpty());
    QCOMPARE(fake->requests(), readRequests());
    QVERIFY(form().Apply_pushButton->isEnabled());
    if (request.startsWith("~SET")) {
        form().Apply_pushButton->pressed();
        QCOMPARE(boxes->texts(), QStringList{"Setup is complete."});
        QCOMPARE(fake->commits, 1);
    }
    for (const QString &item : expected)
        QCOMPARE(item.section('=', 0, 0) + "=" + shown(item.section('=', 0, 0)), item);
}

void TestAsyncHardwareDialog::openingOnAClosedPort()
{
    QVERIFY(linkkit::closePort(w, *board));
    board->clearReceived();
    open();
    // The channels are not asked; the first board setting fails at once.
    QCOMPARE(boxes->texts(), QStringList{"Failed to read configuration."});
    QCOMPARE(w->ui->sysViewer->toPlainText().count("NOT opened yet"), 1);
    QVERIFY(!form().Apply_pushButton->isEnabled());
    QVERIFY(w->asyncHwDialog->isEnabled());
    testkit::spin(30);
    QVERIFY(board->received().isEmpty());
}

void TestAsyncHardwareDialog::readThenApplyRoundTrips()
{
    fillBoard();
    open();
    startBox(2)->setValue(1234);
    offsetField(3)->setText("-5");
    offsetField(4)->clear();
    offsetField(5)->setText("-");
    form().UARTcomboBox->setCurrentIndex(0);
    form().RS485comboBox->setCurrentIndex(4);
    form().protocol_comboBox->setCurrentIndex(0);
    form().modbus_addr_spinBox->setValue(9);
    board->clearReceived();
    const int read = int(fake->requests().size());

    form().Apply_pushButton->pressed();
    QList<QByteArray> expected;
    for (int n = 1; n <= 32; ++n)
        expected.append("~SET+STARTPOS" + QByteArray::number(n) + "="
                        + QByteArray::number(n == 2 ? 1234 : qMin(2500, 600 + 50 * (n - 1))));
    for (int n = 1; n <= 32; ++n) {
        // An empty field and a lone minus go as 0.
        const int offset = n == 3 ? -5 : n == 4 || n == 5 ? 0 : n - 16;
        expected.append("~SET+OFFSET" + QByteArray::number(n) + "=" + QByteArray::number(offset));
    }
    expected += QList<QByteArray>{"~SET+PROTOCOL=0", "~SET+UARTBAUDRATE=0", "~SET+RS485BAUDRATE=4", "~SET+ADDR=9",
                                  "~SETWRITE"};
    QCOMPARE(fake->requests().mid(read), expected);
    QCOMPARE(board->received(), lines(expected));
    QCOMPARE(fake->commits, 1);
    QCOMPARE(boxes->seen().size(), 1);
    QCOMPARE(boxes->seen().first().title, QStringLiteral("Message"));
    QCOMPARE(boxes->seen().first().text, QStringLiteral("Setup is complete."));
    QVERIFY(w->asyncHwDialog->isEnabled());

    // The board keeps it, and the next opening shows it again.
    QCOMPARE(fake->startPositions[1], 1234);
    QCOMPARE(fake->offsets[2], -5);
    QCOMPARE(fake->rs485Index, 4);
    QCOMPARE(fake->address, 9);
    QPointer<QDialog> first = w->asyncHwDialog.data();
    form().Close_pushButton->pressed();
    QTRY_VERIFY(!first);
    open();
    QCOMPARE(startBox(2)->value(), 1234);
    QCOMPARE(startBox(32)->value(), 2150);
    QCOMPARE(offsetField(3)->text(), QStringLiteral("-5"));
    QCOMPARE(offsetField(4)->text(), QStringLiteral("0"));
    QCOMPARE(offsetField(32)->text(), QStringLiteral("16"));
    QCOMPARE(form().UARTcomboBox->currentIndex(), 0);
    QCOMPARE(form().RS485comboBox->currentIndex(), 4);
    QCOMPARE(form().protocol_comboBox->currentIndex(), 0);
    QCOMPARE(form().modbus_addr_spinBox->value(), 9);
}

void TestAsyncHardwareDialog::applyStopsAtTheFirstFailure_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::addColumn<QByteArray>("answer"); // empty: no answer
    QTest::newRow("silent at the offset of channel 3") << QByteArray("~SET+OFFSET3=0") << QByteArray();
    QTest::newRow("error line") << QByteArray("~SET+STARTPOS1=1500") << QByteArray("~ERROR:STARTPOS\r\n");
    // A read answer does not acknowledge a write.
    QTest::newRow("read answer to a write") << QByteArray("~SET+ADDR=1") << QByteArray("~ADDR:1\r\n");
    QTest::newRow("silent commit") << QByteArray("~SETWRITE") << QByteArray();
}

void TestAsyncHardwareDialog::applyStopsAtTheFirstFailure()
{
    QFETCH(QByteArray, broken);
    QFETCH(QByteArray, answer);
    open();
    if (answer.isEmpty())
        fake->silent.insert(broken);
    else
        answerWith(broken, answer);
    const int read = int(fake->requests().size());
    form().Apply_pushButton->pressed();
    QCOMPARE(boxes->texts(), QStringList{"Failed to write configuration."});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("warning"));
    QCOMPARE(boxes->seen().first().buttons, QStringList{"Cancel"});
    testkit::spin(30);
    QCOMPARE(fake->requests().last(), broken);
    QCOMPARE(fake->requests().mid(read).count("~SETWRITE"), broken == "~SETWRITE" ? 1 : 0);
    QCOMPARE(fake->commits, 0);
    QVERIFY(w->asyncHwDialog->isEnabled());
}

void TestAsyncHardwareDialog::applyOnAClosedPort()
{
    open();
    QVERIFY(linkkit::closePort(w, *board));
    board->clearReceived();
    form().Apply_pushButton->pressed();
    QCOMPARE(boxes->texts(), QStringList{"Failed to write configuration."});
    QVERIFY(w->asyncHwDialog->isEnabled());
    testkit::spin(30);
    QVERIFY(board->received().isEmpty());
}

void TestAsyncHardwareDialog::applyRefusesAnEmptySelector_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QByteArray>("written"); // Apply's line once the user has chosen the second item
    QTest::newRow("protocol past the list") << QByteArray("~GET+PROTOCOL") << QByteArray("~PROTOCOL:9\r\n")
                                            << "protocol_comboBox" << QByteArray("~SET+PROTOCOL=1");
    QTest::newRow("UART baud rate below the list") << QByteArray("~GET+UARTBAUDRATE")
                                                   << QByteArray("~UARTBAUDRATE:-1\r\n") << "UARTcomboBox"
                                                   << QByteArray("~SET+UARTBAUDRATE=1");
    QTest::newRow("RS485 baud rate just past the list")
        << QByteArray("~GET+RS485BAUDRATE") << QByteArray("~RS485BAUDRATE:6\r\n") << "RS485comboBox"
        << QByteArray("~SET+RS485BAUDRATE=1");
}

void TestAsyncHardwareDialog::applyRefusesAnEmptySelector()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QString, selector);
    QFETCH(QByteArray, written);
    answerWith(request, answer);
    open();
    QVERIFY(boxes->seen().isEmpty());
    auto *combo = w->asyncHwDialog->findChild<QComboBox *>(selector);
    QCOMPARE(combo->currentIndex(), -1);
    board->clearReceived();
    const int read = int(fake->requests().size());

    form().Apply_pushButton->pressed();
    QCOMPARE(boxes->texts(), QStringList{"Incorrect settings."});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("warning"));
    QCOMPARE(boxes->seen().first().buttons, QStringList{"Cancel"});
    QVERIFY(w->asyncHwDialog->isEnabled());

    // With an item chosen, Apply writes; its first line is the first the
    // board gets, so the refused Apply wrote nothing.
    boxes->clear();
    combo->setCurrentIndex(1);
    form().Apply_pushButton->pressed();
    QCOMPARE(boxes->texts(), QStringList{"Setup is complete."});
    QVERIFY(board->received().startsWith("~SET+STARTPOS1=1500\r\n"));
    QCOMPARE(fake->requests().at(read), QByteArray("~SET+STARTPOS1=1500"));
    QVERIFY(fake->requests().mid(read).contains(written));
    QCOMPARE(fake->commits, 1);
}

void TestAsyncHardwareDialog::allBoxes()
{
    open();
    board->clearReceived();
    form().Servo_spinBox_All->setValue(900);
    for (int n = 1; n <= 32; ++n)
        QCOMPARE(startBox(n)->value(), 900);
    form().tabWidget->setCurrentWidget(form().tab_servo_deviation);
    form().lineEdit_all->setFocus();
    form().lineEdit_all->selectAll();
    QTest::keyClicks(form().lineEdit_all, "-5");
    for (int n = 1; n <= 32; ++n)
        QCOMPARE(offsetField(n)->text(), QStringLiteral("-5"));
    testkit::spin(30);
    QVERIFY(board->received().isEmpty());
}

void TestAsyncHardwareDialog::closingWritesNothingAndLetsGo()
{
    open();
    board->clearReceived();
    QPointer<QDialog> dialog = w->asyncHwDialog.data();
    form().Close_pushButton->pressed();
    QTRY_VERIFY(!dialog);
    QVERIFY(!w->asyncHwDialog);
    QVERIFY(!w->asyncHwUi);
    QVERIFY(w->asyncStartPosBoxes.isEmpty());
    QVERIFY(w->isEnabled());
    // Answers that come afterwards reach no widget (and break nothing).
    w->asyncReplyPending = true;
    board->send("~STARTPOS1:700\r\n~OFFSET1:5\r\n~UARTBAUDRATE:1\r\n~ADDR:5\r\n");
    testkit::spin(50);
    QVERIFY(board->received().isEmpty());
}

void TestAsyncHardwareDialog::closingDuringTheRead()
{
    // Real pauses: the close has to land inside a request's wait.
    testkit::ScopedWaitScale realTime(1.0);
    fake->silent.insert("~GET+STARTPOS=1");
    // Closed once the request has reached the board: its wait has 20 passes
    // of 5 ms, each of which handles events.
    board->whenReceived("~GET+STARTPOS=1\r\n", [this] { w->asyncHwDialog->close(); });
    QElapsedTimer clock;
    clock.start();
    w->ui->actionHardware_ASync->trigger();
    QVERIFY(clock.elapsed() < 5000);
    // The closed dialog goes, and frees its form, once the slot is over.
    QTRY_VERIFY(!w->asyncHwDialog);
    QVERIFY(!w->asyncHwUi);
    QVERIFY(w->isEnabled());
    testkit::spin(150);
    QVERIFY(boxes->seen().isEmpty());
    QCOMPARE(fake->requests(), readRequests().mid(0, 1));
}

void TestAsyncHardwareDialog::windowGoingWithTheDialogOpenFreesItsForm()
{
    open();
    QVERIFY(windowGoingFrees(w->asyncHwUi));
}

QTEST_MAIN(TestAsyncHardwareDialog)
#include "tst_async_hardware_dialog.moc"
