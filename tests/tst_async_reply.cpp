// The async board's reply lines and their effects on the tiles, the Hardware
// Config dialog and the pending-request flag (their parsing and the line
// buffer are tested without a window in logic/tst_async_reply.cpp).
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSerialPort>
#include <QSpinBox>
#include <QTest>

#include "async_reply.h"
#include "async_settings.h"
#include "boardport.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

namespace {

// Stands in for the Hardware Config dialog: the widgets the replies fill,
// under the object names of its form.
QDialog *makeConfigDialog(QWidget *parent)
{
    // The dialog is owned by its parent widget, so it goes away with the window unless a test
    // deletes it first.
    auto *dialog = new QDialog(parent);
    // Channels 1..32, each with a spin box of 500..2500 starting at 1500 and an offset edit
    // starting at "0"; in the expected rows, "spin5=1500" or "offset2=0" therefore means the reply
    // left that widget alone.
    for (int n = 1; n <= 32; ++n) {
        auto *box = new QSpinBox(dialog);
        box->setObjectName(QStringLiteral("Servo_spinBox_%1").arg(n));
        box->setRange(500, 2500);
        box->setValue(1500);
        auto *edit = new QLineEdit(QStringLiteral("0"), dialog);
        edit->setObjectName(QStringLiteral("lineEdit_S%1").arg(n));
    }
    // All three selectors, protocol included, get the same six items with index 1 current, so
    // "uart=1" or "rs485=1" in a row means unchanged.
    for (const char *name : {"UARTcomboBox", "RS485comboBox", "protocol_comboBox"}) {
        auto *combo = new QComboBox(dialog);
        combo->setObjectName(QLatin1String(name));
        combo->addItems({"4800", "9600", "19200", "38400", "57600", "115200"});
        combo->setCurrentIndex(1);
    }
    auto *addr = new QSpinBox(dialog);
    addr->setObjectName(QStringLiteral("modbus_addr_spinBox"));
    // The address box starts at 1 within 1..32, so "addr=1" in a row means untouched.
    addr->setRange(1, 32);
    addr->setValue(1);
    return dialog;
}

} // namespace

class TestAsyncReply : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void effects_data();
    void effects();
    void splitPositionIsNotReadShort();
    void withoutDialogOnlyTheFlag();
    void readerOnThePort();

private:
    // A QPointer, so it reads as null once the dialog is deleted, which withoutDialogOnlyTheFlag
    // relies on.
    QPointer<QDialog> dialog;
};

void TestAsyncReply::init()
{
    startWorld(1);
    dialog = makeConfigDialog(w);
    w->asyncHwDialog = dialog;
}

void TestAsyncReply::cleanup()
{
    endWorld();
}

void TestAsyncReply::effects_data()
{
    QTest::addColumn<QByteArray>("received");
    // The request is turned into its answer key with awaitedAnswerKey; rows give it both with and
    // without "\r\n".
    QTest::addColumn<QString>("awaiting"); // the request whose answer is awaited; empty: none
    QTest::addColumn<bool>("pendingAfter");
    // "what=value" pairs: tile<n>, spin<n>, offset<n>, uart, rs485, protocol, addr.
    QTest::addColumn<QStringList>("expected");
    // A position reply moves only its own tile and never touches the pending flag; tile4 checks
    // the neighbour kept its 1500.
    QTest::newRow("position moves its tile, flag untouched")
        << QByteArray("~POS5:1234\r\n") << "~GET+STARTPOS=5" << true << QStringList{"tile5=1234", "tile4=1500"};
    // Channels outside 1..32 change no tile.
    QTest::newRow("channel 0 and 33 are ignored")
        << QByteArray("~POS0:900\r\n~POS33:900\r\n") << "" << false << QStringList{"tile1=1500", "tile32=1500"};
    QTest::newRow("start position while its request waits")
        << QByteArray("~STARTPOS3:1600\r\n") << "~GET+STARTPOS=3\r\n" << false << QStringList{"spin3=1600"};
    // A start position for another channel is still shown, but it does not end the wait for
    // channel 5.
    QTest::newRow("start position of another channel: shown, the wait goes on")
        << QByteArray("~STARTPOS9:1200\r\n") << "~GET+STARTPOS=5\r\n" << true
        << QStringList{"spin9=1200", "spin5=1500"};
    QTest::newRow("start position without a request") << QByteArray("~STARTPOS3:1600\r\n") << "" << false
                                                       << QStringList{"spin3=1500"};
    QTest::newRow("offset while its request waits") << QByteArray("~OFFSET2:-15\r\n") << "~GET+OFFSET=2" << false
                                                    << QStringList{"offset2=-15"};
    // Shown although a start position was asked for, and the wait goes on; without any request the
    // offset is not written at all (next row), while a UART baud rate is.
    QTest::newRow("offset answering a start position request")
        << QByteArray("~OFFSET2:-15\r\n") << "~GET+STARTPOS=2" << true << QStringList{"offset2=-15"};
    QTest::newRow("offset without a request") << QByteArray("~OFFSET2:-15\r\n") << "" << false
                                              << QStringList{"offset2=0"};
    // The wait ends even though the dialog has no box for channel 40; spin3 checks that no other
    // box took the value.
    QTest::newRow("start position of a channel the dialog lacks")
        << QByteArray("~STARTPOS40:1600\r\n") << "~GET+STARTPOS=40" << false << QStringList{"spin3=1500"};
    QTest::newRow("error keeps the request waiting") << QByteArray("~ERROR3:1\r\n") << "~GET+STARTPOS=3" << true
                                                     << QStringList{"spin3=1500"};
    // A stored-setting acknowledgement ends the wait only for the matching setting and channel,
    // and it changes no widget.
    QTest::newRow("stored offset") << QByteArray("~SET+OFFSET2:-15\r\n") << "~SET+OFFSET2=-15\r\n" << false
                                   << QStringList{"offset2=0"};
    QTest::newRow("stored offset of another channel") << QByteArray("~SET+OFFSET3:-15\r\n") << "~SET+OFFSET2=-15"
                                                      << true << QStringList{"offset2=0"};
    QTest::newRow("stored start position") << QByteArray("~SET+STARTPOS2:900\r\n") << "~SET+STARTPOS2=900" << false
                                           << QStringList{"spin2=1500"};
    QTest::newRow("stored baud rate") << QByteArray("~SET+RS485BAUDRATE:2\r\n") << "~SET+RS485BAUDRATE=2" << false
                                      << QStringList{"rs485=1"};
    QTest::newRow("stored unknown setting") << QByteArray("~SET+COLOUR:2\r\n") << "~SET+ADDR=2" << true
                                            << QStringList{};
    QTest::newRow("UART baud rate") << QByteArray("~UARTBAUDRATE:3\r\n") << "~GET+UARTBAUDRATE" << false
                                    << QStringList{"uart=3"};
    QTest::newRow("UART baud rate without a request") << QByteArray("~UARTBAUDRATE:4\r\n") << "" << false
                                                      << QStringList{"uart=4"};
    QTest::newRow("another setting's answer: shown, the wait goes on")
        << QByteArray("~UARTBAUDRATE:4\r\n") << "~GET+ADDR" << true << QStringList{"uart=4", "addr=1"};
    // A read answer is shown, but it does not end the wait for a write of the same setting.
    QTest::newRow("a read answer does not acknowledge a write")
        << QByteArray("~ADDR:7\r\n") << "~SET+ADDR=7" << true << QStringList{"addr=7"};
    QTest::newRow("RS485 baud rate") << QByteArray("~RS485BAUDRATE:5\r\n") << "~GET+RS485BAUDRATE" << false
                                     << QStringList{"rs485=5"};
    QTest::newRow("protocol") << QByteArray("~PROTOCOL:2\r\n") << "~GET+PROTOCOL" << false
                              << QStringList{"protocol=2"};
    // An index the selector lacks leaves it without an item (Apply refuses
    // it); a text that is no number reads as 0.
    QTest::newRow("index past the list") << QByteArray("~PROTOCOL:9\r\n") << "~GET+PROTOCOL" << false
                                         << QStringList{"protocol=-1"};
    QTest::newRow("negative index") << QByteArray("~UARTBAUDRATE:-1\r\n") << "~GET+UARTBAUDRATE" << false
                                    << QStringList{"uart=-1"};
    QTest::newRow("setting that is not a number") << QByteArray("~RS485BAUDRATE:x\r\n") << "~GET+RS485BAUDRATE"
                                                  << false << QStringList{"rs485=0"};
    // The 500 follows from the spin box minimum: any value the reply yields below 500 is clamped
    // to it.
    QTest::newRow("start position followed by other text")
        << QByteArray("~STARTPOS3:1x00\r\n") << "~GET+STARTPOS=3" << false << QStringList{"spin3=500"};
    // Both lines come in one chunk: the first fills spin9 and leaves the flag set, and the second
    // is the awaited answer that clears it.
    QTest::newRow("the awaited answer after one for another channel")
        << QByteArray("~STARTPOS9:1200\r\n~STARTPOS5:800\r\n") << "~GET+STARTPOS=5" << false
        << QStringList{"spin9=1200", "spin5=800"};
    QTest::newRow("address") << QByteArray("~ADDR:7\r\n") << "~GET+ADDR" << false << QStringList{"addr=7"};
    // The write acknowledgement only clears the flag; the selectors and the address keep their
    // starting values.
    QTest::newRow("write acknowledged") << QByteArray("~SETWRITE:OK\r\n") << "~SETWRITE\r\n" << false
                                        << QStringList{"uart=1", "addr=1"};
    QTest::newRow("unknown name") << QByteArray("~VOLTAGE:12\r\n") << "~GET+ADDR" << true << QStringList{};
    QTest::newRow("two positions in one chunk") << QByteArray("~POS1:1500\r\n~POS2:1600\r\n") << "" << false
                                                << QStringList{"tile1=1500", "tile2=1600"};
    // No line end yet, so nothing is applied and the flag stays set until the rest arrives.
    QTest::newRow("line still without its end waits")
        << QByteArray("~STARTPOS6:800") << "~GET+STARTPOS=6" << true << QStringList{"spin6=1500"};
}

void TestAsyncReply::effects()
{
    QFETCH(QByteArray, received);
    QFETCH(QString, awaiting);
    QFETCH(bool, pendingAfter);
    QFETCH(QStringList, expected);
    // An empty request in a row means nothing is awaited.
    w->asyncReplyPending = !awaiting.isEmpty();
    w->asyncAwaitedAnswer = kalovan::awaitedAnswerKey(awaiting);
    w->Async_Serial_processSerialData(received);
    QCOMPARE(w->asyncReplyPending, pendingAfter);
    // Each item is split at its first '='; the digits after "tile" or "spin" (offset: after
    // "offset") name the channel, and tile n is servo[n - 1].
    for (const QString &item : expected) {
        const QString what = item.section('=', 0, 0);
        const QString value = item.section('=', 1);
        QString got;
        if (what.startsWith("tile"))
            got = QString::number(w->servo[what.mid(4).toInt() - 1]->getValue());
        else if (what.startsWith("spin"))
            got = QString::number(dialog->findChild<QSpinBox *>("Servo_spinBox_" + what.mid(4))->value());
        else if (what.startsWith("offset"))
            got = dialog->findChild<QLineEdit *>("lineEdit_S" + what.mid(6))->text();
        else if (what == "uart")
            got = QString::number(dialog->findChild<QComboBox *>("UARTcomboBox")->currentIndex());
        else if (what == "rs485")
            got = QString::number(dialog->findChild<QComboBox *>("RS485comboBox")->currentIndex());
        else if (what == "protocol")
            got = QString::number(dialog->findChild<QComboBox *>("protocol_comboBox")->currentIndex());
        else if (what == "addr")
            got = QString::number(dialog->findChild<QSpinBox *>("modbus_addr_spinBox")->value());
        // Compares the rebuilt "what=value" string so that a failure names the item that differs.
        QCOMPARE(what + "=" + got, item);
    }
}

void TestAsyncReply::splitPositionIsNotReadShort()
{
    // The half line is held back: reading it early would set 21, which is why the value stays 1500
    // until "00\r\n" completes it as 2100.
    w->Async_Serial_processSerialData("~POS1:21");
    QCOMPARE(w->servo[0]->getValue(), 1500);
    w->Async_Serial_processSerialData("00\r\n");
    QCOMPARE(w->servo[0]->getValue(), 2100);
    w->Async_Serial_processSerialData("~POS1:9");
    // A bare "\r" is enough to end the line, so 900 is applied without a "\n".
    w->Async_Serial_processSerialData("00\r");
    QCOMPARE(w->servo[0]->getValue(), 900);
}

void TestAsyncReply::withoutDialogOnlyTheFlag()
{
    // Nobody resets the window's pointer: it lets go of the dialog itself.
    delete dialog;
    QVERIFY(!w->asyncHwDialog);
    // Each request is paired with its own answer, so with no dialog to fill, clearing the flag is
    // the only effect left.
    const QList<QPair<QString, QByteArray>> exchanges{{"~GET+STARTPOS=3", "~STARTPOS3:1600\r\n"},
                                                      {"~GET+OFFSET=2", "~OFFSET2:-15\r\n"},
                                                      {"~GET+UARTBAUDRATE", "~UARTBAUDRATE:3\r\n"},
                                                      {"~GET+ADDR", "~ADDR:7\r\n"}};
    for (const auto &[request, line] : exchanges) {
        w->asyncAwaitedAnswer = kalovan::awaitedAnswerKey(request);
        w->asyncReplyPending = true;
        w->Async_Serial_processSerialData(line);
        QVERIFY2(!w->asyncReplyPending, line);
    }
}

void TestAsyncReply::readerOnThePort()
{
    QVERIFY(world->openPort());
    // Hooks the window's reader to the opened port, so bytes the fake board sends reach
    // Async_Serial_processSerialData.
    connect(w->serialPort, SIGNAL(readyRead()), w, SLOT(Async_Serial_ReadyRead()));
    w->asyncAwaitedAnswer = kalovan::awaitedAnswerKey("~GET+ADDR\r\n");
    w->asyncReplyPending = true;
    // Half a line only: after the event loop has run, the flag must still be set.
    board->send("~ADDR:");
    testkit::spin(50);
    QVERIFY(w->asyncReplyPending);
    // Completes the address line and appends a position line; QTRY_VERIFY waits until both have
    // been read.
    board->send("9\r\n~POS7:2100\r\n");
    QTRY_VERIFY(!w->asyncReplyPending);
    QCOMPARE(dialog->findChild<QSpinBox *>("modbus_addr_spinBox")->value(), 9);
    // servo[6] is channel 7.
    QTRY_COMPARE(w->servo[6]->getValue(), 2100);
}

QTEST_MAIN(TestAsyncReply)
#include "tst_async_reply.moc"
