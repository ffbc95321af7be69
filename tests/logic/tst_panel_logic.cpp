// The text rules of tiles and panels and the colour read back from a tile's
// style sheet, without a window.
#include <QTest>

#include "connectguard.h"
#include "panel_logic.h"
#include "tile_colour.h"

class TestPanelLogic : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init() before every test function, so this setup from connectguard.h is redone
    // for each one.
    void init() { testkit::failOnConnectWarnings(); }

    void positionCommand_data();
    void positionCommand();
    void stopAndQueryLines();
    void clampPulse_data();
    void clampPulse();
    void tileKeys();
    void channelFlags_data();
    void channelFlags();
    void jointChannel_data();
    void jointChannel();
    void lastRgbaColour_data();
    void lastRgbaColour();
};

// Rows show the command form: '#', channel, 'P', pulse, then 'T' and the move time only when
// follow is false, then the line end. Numbers are written without padding or clamping, so channel
// 32 and pulse -5 appear as they are. With follow true the move time is dropped, as in the first
// row, where 1000 never appears.
void TestPanelLogic::positionCommand_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("pulse");
    QTest::addColumn<bool>("follow");
    QTest::addColumn<int>("moveTime");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<QString>("command");
    QTest::newRow("follow") << 3 << 1500 << true << 1000 << "\r\n" << "#3P1500\r\n";
    QTest::newRow("move time") << 3 << 1500 << false << 1000 << "\r\n" << "#3P1500T1000\r\n";
    QTest::newRow("no leading zeros") << 32 << 500 << false << 0 << "\r\n" << "#32P500T0\r\n";
    QTest::newRow("negative") << 1 << -5 << false << -20 << "\r\n" << "#1P-5T-20\r\n";
    // The line end is appended as given: '%1' comes out literally and is not filled in.
    QTest::newRow("other line end") << 9 << 2500 << true << 0 << "%1" << "#9P2500%1";
}

void TestPanelLogic::positionCommand()
{
    QFETCH(int, channel);
    QFETCH(int, pulse);
    QFETCH(bool, follow);
    QFETCH(int, moveTime);
    QFETCH(QString, lineEnd);
    QFETCH(QString, command);
    QCOMPARE(kalovan::positionCommand(channel, pulse, follow, moveTime, lineEnd), command);
}

void TestPanelLogic::stopAndQueryLines()
{
    // These three take no line-end argument, and the expected text ends in CRLF.
    QCOMPARE(kalovan::stopAllCommand(), QStringLiteral("~STOP=ALL\r\n"));
    QCOMPARE(kalovan::stopChannelCommand(12), QStringLiteral("~STOP=12\r\n"));
    QCOMPARE(kalovan::positionQueryCommand(12), QStringLiteral("~GET+POS=12\r\n"));
}

void TestPanelLogic::clampPulse_data()
{
    QTest::addColumn<int>("pulse");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("sent");
    QTest::newRow("inside") << 1500 << 500 << 2500 << 1500;
    QTest::newRow("on the edges") << 2500 << 500 << 2500 << 2500;
    QTest::newRow("above") << 3000 << 500 << 2500 << 2500;
    QTest::newRow("below") << -3 << 500 << 2500 << 500;
    // When the limits cross, the minimum wins: 1500 with minimum 2000 and maximum 1000 comes back
    // as 2000, not 1000.
    QTest::newRow("inverted limits hold the minimum") << 1500 << 2000 << 1000 << 2000;
}

void TestPanelLogic::clampPulse()
{
    QFETCH(int, pulse);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, sent);
    QCOMPARE(kalovan::clampPulse(pulse, minimum, maximum), sent);
}

void TestPanelLogic::tileKeys()
{
    // Keys are 'S', the tile number and the key name run together with no separator, so tile 12
    // with MaxValue gives S12MaxValue.
    QCOMPARE(kalovan::tileName(3), QStringLiteral("S3"));
    QCOMPARE(kalovan::tileKey(12, "MaxValue"), QStringLiteral("S12MaxValue"));
    QCOMPARE(kalovan::tileKey(7, "coordinate_x"), QStringLiteral("S7coordinate_x"));
}

void TestPanelLogic::channelFlags_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("onDefault");
    QTest::addColumn<bool>("onRobot");
    // A null flag, meaning no stored value, shows the channel on the default panel but hides it on
    // the robot panel. Only the exact lowercase 'true' shows it on both. Any other text, including
    // TRUE, 1 or a trailing blank, hides it on both.
    QTest::newRow("missing") << QString() << true << false;
    QTest::newRow("true") << "true" << true << true;
    QTest::newRow("false") << "false" << false << false;
    QTest::newRow("TRUE") << "TRUE" << false << false;
    QTest::newRow("1") << "1" << false << false;
    QTest::newRow("true with a blank") << "true " << false << false;
}

void TestPanelLogic::channelFlags()
{
    QFETCH(QString, flag);
    QFETCH(bool, onDefault);
    QFETCH(bool, onRobot);
    QCOMPARE(kalovan::shownOnDefaultPanel(flag), onDefault);
    QCOMPARE(kalovan::shownOnRobotPanel(flag), onRobot);
    QCOMPARE(kalovan::channelFlagKey(7), QStringLiteral("Servo7"));
}

// Only texts naming 1 to 32 give their channel. 0 stands both for a literal '0' and for any
// rejected text, so the result alone cannot tell them apart.
void TestPanelLogic::jointChannel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("channel");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("32") << "32" << 32;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("33") << "33" << 0;
    QTest::newRow("negative") << "-4" << 0;
    QTest::newRow("letters") << "S4" << 0;
    QTest::newRow("empty") << "" << 0;
    // 4294967297 is 2^32 + 1. A parse that wrapped to 32 bits would read it as 1, a valid channel,
    // so the expected 0 shows the overflow is rejected.
    QTest::newRow("wraps past 32 bits") << "4294967297" << 0;
}

void TestPanelLogic::jointChannel()
{
    QFETCH(QString, text);
    QFETCH(int, channel);
    QCOMPARE(kalovan::jointChannel(text), channel);
}

// Rows show the rule: the last lowercase 'rgba(' in the sheet is read, and its first three comma
// parts become r, g and b. A part that is missing or not a number becomes 0, values are not
// clamped to 0–255, and the alpha is never returned.
void TestPanelLogic::lastRgbaColour_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QList<int>>("rgb");
    // The runs of blanks inside the gradient text do not stop the rgba from being found.
    QTest::newRow("tile frame")
        << "*{background-color:qlineargradient(spread:pad,                        x1:0.5,y1:0,x2:0.5,y2:1,stop:0"
           "                        rgba(25,150,7,255) );                        border-radius:15px;}"
        << QList<int>{25, 150, 7};
    QTest::newRow("last of two") << "stop:0 rgba(1,2,3,255), stop:1 rgba(40,50,60,255)" << QList<int>{40, 50, 60};
    QTest::newRow("no rgba") << "color:red;" << QList<int>{0, 0, 0};
    QTest::newRow("not numbers") << "rgba(a,2,b,255)" << QList<int>{0, 2, 0};
    QTest::newRow("three parts only") << "rgba(1,2,3)" << QList<int>{1, 2, 0};
    QTest::newRow("cut short") << "rgba(9,8" << QList<int>{9, 8, 0};
    QTest::newRow("out of range kept") << "rgba(300,-4,20,255)" << QList<int>{300, -4, 20};
    QTest::newRow("upper case is not it") << "RGBA(1,2,3,4) rgba(7,8,9,255)" << QList<int>{7, 8, 9};
}

void TestPanelLogic::lastRgbaColour()
{
    QFETCH(QString, style);
    QFETCH(QList<int>, rgb);
    // The three fields are packed into a list so they can be compared with the row's expected
    // triple in one QCOMPARE.
    const kalovan::RgbTriple c = kalovan::lastRgbaColour(style);
    QCOMPARE(QList<int>({c.r, c.g, c.b}), rgb);
}

QTEST_GUILESS_MAIN(TestPanelLogic)
#include "tst_panel_logic.moc"
