// The servo channel tile: its form, the settings it reads, when it announces
// a value, and dragging, driven by key and mouse events.
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QValidator>

#include "servo.h"
#include "testkit.h"
#include "ui_Servo.h"

using testkit::IsolatedHome;

using SettingKeys = QMap<QString, QVariant>;

namespace {

// Frame style sheet with three %N slots for the red, green and blue of the tile's group colour.
// The long runs of spaces are part of the expected text, so they must be kept exactly as written
// for the comparisons with the frame's style sheet to hold.
const QString kFrameTemplate = QStringLiteral(
    "*{background-color:qlineargradient(spread:pad,                        x1:0.5,y1:0,x2:0.5,y2:1,stop:0"
    "                        rgba(%1,%2,%3,255) );                        border-radius:15px;}");

// Records the tile's value at every announce, as a receiver would read it.
class AnnounceLog : public QObject
{
public:
    // The log is parented to the tile. In the tests it is a stack object declared after the tile,
    // so it is destroyed first and detaches itself before the tile would delete its children.
    explicit AnnounceLog(Servo *tile) : QObject(tile)
    {
        // getValue() is read inside the slot, so each entry is the value the tile holds at the
        // moment the signal fires. The signal itself carries only the channel number.
        connect(tile, &Servo::sigValueChanged, this, [this, tile](int channel) {
            channels.append(channel);
            values.append(tile->getValue());
        });
    }
    // The two lists run in step: entry i of channels and entry i of values belong to the same
    // announce.
    QList<int> channels;
    QList<int> values;
};

// The centre of the slider's handle, in slider coordinates.
QPoint handleCentre(QSlider *slider)
{
    // Fills the option the way the slider describes its own state to the style, so subControlRect
    // returns the same handle rectangle that is painted and hit-tested. A stale position or range
    // here would put the press off the handle.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    // Asking for every sub-control lets the style lay out groove and ticks too, since the handle
    // rectangle can depend on them.
    option.subControls = QStyle::SC_All;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

// Shows a widget at the given size and waits until it is on screen.
bool showAt(QWidget *widget, int width, int height)
{
    // Mouse drags on the slider and on the frame need a shown, sized window. qWaitForWindowExposed
    // returns false when the window does not appear in time, and every caller wraps the call in
    // QVERIFY.
    widget->resize(width, height);
    widget->show();
    return QTest::qWaitForWindowExposed(widget);
}

// Drags the slider's handle by dx pixels with the mouse, in steps.
void dragSlider(QSlider *slider, int dx)
{
    // Starts on the handle's centre so the press grabs the handle instead of paging the slider.
    // The four moves use integer division: with dx 40 they reach +10, +20, +30 and +40. With dx
    // -10 they reach -2, -5, -7 and -10. The release lands on exactly start + dx.
    const QPoint start = handleCentre(slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(slider, start + QPoint(dx * step / 4, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, start + QPoint(dx, 0));
}

} // namespace

// Every slot runs between init and cleanup, so each one starts with a fresh isolated home and no
// drag in progress.
class TestServo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formTree();
    void defaultsWithoutKeys();
    void asyncTileShowsItsMoveTimeAndStop();
    void settingsKeys_data();
    void settingsKeys();
    void groupColours_data();
    void groupColours();
    void maximumSizeFollowsTheScreen();
    void setStyleRecolours();

    void setValueKeepsTheGivenValue();
    void followModeAnnouncesEveryStep();
    void followModeSetValueAnnouncesOnlyWhenTheSliderMoves();
    void followModeNumberBoxAnnouncesThroughTheSlider();
    void releaseModeAnnouncesOnRelease();
    void asyncAnnouncesOnReleaseAndNumberBox();
    void asyncPreviousValueIsTheLastAnnounced();
    void syncPreviousValueIsTheValueBeforeSetValue();
    void changeValueAndStopButton();

    void dragEmitsOffsets();
    void dragStartsOnLabelsButNotOnTheSlider();
    void dragNeedsTheLeftButton();
    void lockedTileNeitherDragsNorRises();
    void enterRaisesTheTile();

private:
    // Created in init and deleted in cleanup, so settings written by one test never reach the
    // next.
    IsolatedHome *home = nullptr;
};

void TestServo::init()
{
    testkit::failOnConnectWarnings();
    home = new IsolatedHome;
    // dragPressed is static and so shared by every tile. A test ending mid-drag would otherwise
    // leave the next one seeing a drag under way.
    Servo::dragPressed = false;
}

void TestServo::cleanup()
{
    delete home;
    home = nullptr;
    // Reset again after the tile is gone, for the same shared-state reason as in init.
    Servo::dragPressed = false;
}

void TestServo::formTree()
{
    // The tile's shortcut pointers must be the very widgets of its form, and every named child
    // must sit directly inside the frame.
    Servo tile(nullptr, 3, 0);
    QCOMPARE(tile.ui->frame, tile.frame);
    const QStringList children = {"label", "dgdd", "speed_label", "lineEdit", "pushButton_stop",
                                  "horizontalSlider", "pushButton"};
    for (const QString &name : children) {
        QWidget *child = tile.findChild<QWidget *>(name);
        QVERIFY2(child, qPrintable(name));
        QCOMPARE(child->parentWidget(), tile.frame);
    }
    QCOMPARE(tile.label, tile.ui->label);
    QCOMPARE(tile.dgdd, tile.ui->dgdd);
    QCOMPARE(tile.horizontalSlider, tile.ui->horizontalSlider);
    QCOMPARE(tile.lineEdit, tile.ui->lineEdit);
    QCOMPARE(tile.pushButton_stop, tile.ui->pushButton_stop);
    QCOMPARE(tile.speed_label, tile.ui->speed_label);
    QCOMPARE(tile.objectName(), QStringLiteral("Servo"));
    QCOMPARE(tile.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(tile.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(tile.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(tile.ui->verticalLayout->spacing(), 1);
    QCOMPARE(tile.ui->verticalLayout->stretch(0), 10);
    QCOMPARE(tile.ui->verticalLayout->stretch(2), 1);
    QCOMPARE(tile.ui->horizontalLayout->stretch(1), 6);
    QCOMPARE(tile.ui->horizontalLayout_2->spacing(), 3);
    // Left and right margins of 5, none at the top and bottom.
    const QMargins margins = tile.ui->gridLayout->contentsMargins();
    QCOMPARE(margins, QMargins(5, 0, 5, 0));
    QVERIFY(tile.frame->acceptDrops());
    QCOMPARE(tile.frame->frameShape(), QFrame::StyledPanel);
    QCOMPARE(tile.frame->frameShadow(), QFrame::Raised);
    QCOMPARE(tile.ui->pushButton->text(), QStringLiteral(":"));
    QCOMPARE(tile.ui->pushButton->maximumSize(), QSize(20, 20));
    QCOMPARE(tile.ui->pushButton->styleSheet(),
             QStringLiteral("*{background: transparent; font:15pt;font-weight: bold;border-width: 0px;color: #000000;}"));
    QCOMPARE(tile.pushButton_stop->text(), QStringLiteral("S"));
    QCOMPARE(tile.speed_label->text(), QStringLiteral("speed"));
    QCOMPARE(tile.horizontalSlider->orientation(), Qt::Horizontal);
    QCOMPARE(tile.label->font().family(), QStringLiteral("Arial"));
    QCOMPARE(tile.label->font().pointSize(), 8);
    QVERIFY(tile.label->font().bold());
    QCOMPARE(tile.label->alignment(), Qt::AlignCenter);
    QCOMPARE(tile.label->styleSheet(), QStringLiteral("color:#000000;"));
    QCOMPARE(tile.dgdd->styleSheet(),
             QStringLiteral("*{background-color:qlineargradient(spread:pad,rgba(255,255,255,255) );color:#000000}"));
}

void TestServo::defaultsWithoutKeys()
{
    // With no stored key the tile uses a 500 to 2500 range starting at 1500, and names itself S
    // followed by its channel, here S9.
    Servo tile(nullptr, 9, 0);
    QCOMPARE(tile.index, 9);
    QCOMPARE(tile.mode, 0);
    QCOMPARE(tile.label->text(), QStringLiteral("S9"));
    QCOMPARE(tile.slider_minimum(), 500);
    QCOMPARE(tile.slider_maximum(), 2500);
    QCOMPARE(tile.dgdd->minimum(), 500);
    QCOMPARE(tile.dgdd->maximum(), 2500);
    QCOMPARE(tile.horizontalSlider->value(), 1500);
    QCOMPARE(tile.dgdd->value(), 1500);
    QCOMPARE(tile.getValue(), 1500);
    // The remembered previous value starts equal to the starting value, so the first change has a
    // defined value before it.
    QCOMPARE(tile.previousValue, 1500);
    QCOMPARE(tile.horizontalSlider->singleStep(), 10);
    QCOMPARE(tile.horizontalSlider->pageStep(), 10);
    QCOMPARE(tile.horizontalSlider->tickInterval(), 10);
    QCOMPARE(tile.horizontalSlider->tickPosition(), QSlider::TicksAbove);
    QCOMPARE(tile.dgdd->singleStep(), 1);
    // Channel 9 falls in the 9 to 16 group, whose colour is 200,100,200.
    QCOMPARE(tile.frame->styleSheet(), kFrameTemplate.arg(200).arg(100).arg(200));
    QVERIFY(!tile.lockMove);
    QVERIFY(tile.slideFollow);
    QVERIFY(!tile.configPopupOpen);
    QVERIFY(!tile.spinChanged);
    // In mode 0 the move-time box, its label and the stop button are all hidden, and the stop
    // button carries no style sheet.
    QVERIFY(tile.lineEdit->isHidden());
    QVERIFY(tile.speed_label->isHidden());
    QVERIFY(tile.pushButton_stop->isHidden());
    QVERIFY(tile.pushButton_stop->styleSheet().isEmpty());
}

void TestServo::asyncTileShowsItsMoveTimeAndStop()
{
    // Mode 1 shows the three widgets that mode 0 hides, and it starts with slideFollow off.
    Servo tile(nullptr, 17, 1);
    QVERIFY(!tile.lineEdit->isHidden());
    QVERIFY(!tile.speed_label->isHidden());
    QVERIFY(!tile.pushButton_stop->isHidden());
    QVERIFY(!tile.slideFollow);
    // The move-time box starts at 500.
    QCOMPARE(tile.lineEdit->text(), QStringLiteral("500"));
    QCOMPARE(tile.lineEdit->styleSheet(),
             QStringLiteral("QLineEdit {    background-color: white;    border: 1px solid black;    color: black;}"));
    // The move-time box takes whole numbers from 1 to 9999 only.
    const QValidator *validator = tile.lineEdit->validator();
    QVERIFY(validator);
    QString text = QStringLiteral("9999");
    int pos = 0;
    // validate takes the text and a cursor position by reference; pos is reused unchanged for all
    // three probes. 9999 is accepted, while 10000 and 0 are not.
    QCOMPARE(validator->validate(text, pos), QValidator::Acceptable);
    text = QStringLiteral("10000");
    QVERIFY(validator->validate(text, pos) != QValidator::Acceptable);
    text = QStringLiteral("0");
    QVERIFY(validator->validate(text, pos) != QValidator::Acceptable);
    tile.lineEdit->clear();
    // Letters are refused key by key, so of "12a3x" only the digits 1, 2 and 3 reach the box.
    QTest::keyClicks(tile.lineEdit, QStringLiteral("12a3x"));
    QCOMPARE(tile.lineEdit->text(), QStringLiteral("123"));
    const QString stop = tile.pushButton_stop->styleSheet();
    // Channel 17 is in the 17 to 24 group, so the stop button's background takes 255,160,160. The
    // loop below checks each size and shape rule on its own, so the order of the rules in the
    // style sheet does not matter.
    QVERIFY(stop.contains(QStringLiteral("background-color:rgba(255,160,160,255)")));
    QVERIFY(stop.contains(QStringLiteral("QPushButton:hover{background-color:darkred;}")));
    QVERIFY(stop.contains(QStringLiteral("QPushButton:pressed{background-color:#900;}")));
    for (const char *rule : {"min-width:20px", "max-width:20px", "min-height:20px", "max-height:20px",
                             "border-radius:10px", "font-size:15px", "font-weight:bold", "color:black",
                             "border:none"})
        QVERIFY2(stop.contains(QLatin1String(rule)), rule);
}

void TestServo::settingsKeys_data()
{
    QTest::addColumn<SettingKeys>("keys");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("follow");

    using Keys = SettingKeys;
    // Each row gives the stored keys for channel 7, then the range, value, label text, lock and
    // follow state the tile should take from them. The value is 1500 held inside the resulting
    // range.
    QTest::newRow("limits") << Keys{{"S7MinValue", "800"}, {"S7MaxValue", "2200"}} << 800 << 2200 << 1500
                            << "S7" << false << true;
    // A text that is no number reads as 0, which is then held at 500.
    QTest::newRow("minimum not a number") << Keys{{"S7MinValue", "abc"}} << 500 << 2500 << 1500 << "S7" << false
                                          << true;
    // Both limits are held to 500 to 2500: -50000 becomes 500 and 50000 becomes 2500.
    QTest::newRow("hand-edited limits beyond the pop-up's range")
        << Keys{{"S7MinValue", "-50000"}, {"S7MaxValue", "50000"}} << 500 << 2500 << 1500 << "S7" << false << true;
    // A minimum of 3000 is held at 2500. This leaves a one-point range, 2500 to 2500, so the value
    // 1500 is raised to 2500.
    QTest::newRow("minimum above the range") << Keys{{"S7MinValue", "3000"}} << 2500 << 2500 << 2500 << "S7"
                                             << false << true;
    // A maximum of 100 is held at 500. The range collapses to 500 to 500, and the value follows.
    QTest::newRow("maximum below the range") << Keys{{"S7MaxValue", "100"}} << 500 << 500 << 500 << "S7" << false
                                             << true;
    // A number too long for an int gives the same 500 to 500 range as a text that is no number.
    QTest::newRow("maximum beyond 32 bits") << Keys{{"S7MaxValue", "99999999999"}} << 500 << 500 << 500
                                            << "S7" << false << true;
    QTest::newRow("empty limits count as missing") << Keys{{"S7MinValue", ""}, {"S7MaxValue", ""}} << 500
                                                   << 2500 << 1500 << "S7" << false << true;
    // When the stored minimum exceeds the maximum, the tile keeps the minimum: 2000 to 2000. The
    // pop-up's closing puts the two in order instead.
    QTest::newRow("minimum above maximum") << Keys{{"S7MinValue", "2000"}, {"S7MaxValue", "1000"}} << 2000
                                           << 2000 << 2000 << "S7" << false << true;
    // With a 1600 to 2500 range the starting value 1500 is below the minimum, so the value starts
    // at 1600.
    QTest::newRow("range above 1500") << Keys{{"S7MinValue", "1600"}} << 1600 << 2500 << 1600 << "S7" << false
                                      << true;
    QTest::newRow("alias") << Keys{{"S7Alias", "Elbow"}} << 500 << 2500 << 1500 << "Elbow" << false << true;
    QTest::newRow("empty alias") << Keys{{"S7Alias", ""}} << 500 << 2500 << 1500 << "S7" << false << true;
    // LockMove is compared exactly. Only "No" or an empty text leaves the tile free; "no" and
    // "Yes" both lock it.
    QTest::newRow("lock No") << Keys{{"S7LockMove", "No"}} << 500 << 2500 << 1500 << "S7" << false << true;
    QTest::newRow("lock no (lower case) locks") << Keys{{"S7LockMove", "no"}} << 500 << 2500 << 1500 << "S7"
                                                << true << true;
    QTest::newRow("lock Yes") << Keys{{"S7LockMove", "Yes"}} << 500 << 2500 << 1500 << "S7" << true << true;
    QTest::newRow("empty lock") << Keys{{"S7LockMove", ""}} << 500 << 2500 << 1500 << "S7" << false << true;
    // SlideFollow is compared exactly too. A missing key or "Yes" follows the slider, while "yes"
    // and "No" both send only on release.
    QTest::newRow("follow Yes") << Keys{{"S7SlideFollow", "Yes"}} << 500 << 2500 << 1500 << "S7" << false
                                << true;
    QTest::newRow("follow yes (lower case) sends on release")
        << Keys{{"S7SlideFollow", "yes"}} << 500 << 2500 << 1500 << "S7" << false << false;
    QTest::newRow("follow No") << Keys{{"S7SlideFollow", "No"}} << 500 << 2500 << 1500 << "S7" << false
                               << false;
    // Keys of other channels leave channel 7 at its defaults.
    QTest::newRow("other channel's keys") << Keys{{"S8MinValue", "900"}, {"S17Alias", "x"}} << 500 << 2500
                                          << 1500 << "S7" << false << true;
}

void TestServo::settingsKeys()
{
    QFETCH(SettingKeys, keys);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, name);
    QFETCH(bool, locked);
    QFETCH(bool, follow);
    // The keys are written before the tile is built, so its construction sees them.
    home->writeSettings(keys);
    Servo tile(nullptr, 7, 0);
    QCOMPARE(tile.slider_minimum(), minimum);
    QCOMPARE(tile.slider_maximum(), maximum);
    QCOMPARE(tile.dgdd->minimum(), minimum);
    QCOMPARE(tile.dgdd->maximum(), maximum);
    QCOMPARE(tile.horizontalSlider->value(), value);
    QCOMPARE(tile.dgdd->value(), value);
    QCOMPARE(tile.getValue(), value);
    // previousValue must equal the held starting value, for example 1600 in the "range above 1500"
    // row.
    QCOMPARE(tile.previousValue, value);
    QCOMPARE(tile.label->text(), name);
    QCOMPARE(tile.lockMove, locked);
    QCOMPARE(tile.slideFollow, follow);
}

void TestServo::groupColours_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("colour");
    // Channels are grouped by eights: 1 to 8, 9 to 16, 17 to 24 and 25 to 32. Each group has its
    // own colour, and both ends of every group are checked.
    QTest::newRow("1") << 1 << "200,200,100";
    QTest::newRow("8") << 8 << "200,200,100";
    QTest::newRow("9") << 9 << "200,100,200";
    QTest::newRow("16") << 16 << "200,100,200";
    QTest::newRow("17") << 17 << "255,160,160";
    QTest::newRow("24") << 24 << "255,160,160";
    QTest::newRow("25") << 25 << "100,200,200";
    QTest::newRow("32") << 32 << "100,200,200";
    // Channels outside 1 to 32 get neither a frame style nor a stop-button style, in either mode.
    QTest::newRow("0 has none") << 0 << "";
    QTest::newRow("33 has none") << 33 << "";
}

void TestServo::groupColours()
{
    QFETCH(int, channel);
    QFETCH(QString, colour);
    // Both modes share the frame colour, so each channel is built once per mode.
    for (int mode : {0, 1}) {
        Servo tile(nullptr, channel, mode);
        if (colour.isEmpty()) {
            QVERIFY(tile.frame->styleSheet().isEmpty());
            QVERIFY(tile.pushButton_stop->styleSheet().isEmpty());
            continue;
        }
        const QStringList rgb = colour.split(',');
        QCOMPARE(tile.frame->styleSheet(), kFrameTemplate.arg(rgb[0], rgb[1], rgb[2]));
        // The stop button's style carries the group colour only in mode 1.
        QCOMPARE(tile.pushButton_stop->styleSheet().contains("rgba(" + colour + ",255)"), mode == 1);
    }
}

void TestServo::maximumSizeFollowsTheScreen()
{
    Servo tile(nullptr, 1, 0);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The tile's largest size follows the primary screen's available area, truncated to int. For a
    // 1920 by 1080 area that is 1920*0.75/9.5 = 151 wide and 1080*0.55/7 = 84 high.
    QCOMPARE(tile.maximumWidth(), int(area.width() * 0.75 / 9.5));
    QCOMPARE(tile.maximumHeight(), int(area.height() * 0.55 / 7.0));
}

void TestServo::setStyleRecolours()
{
    for (int mode : {0, 1}) {
        Servo tile(nullptr, 2, mode);
        const QString stopBefore = tile.pushButton_stop->styleSheet();
        // Set_Style recolours the frame, and in mode 1 the stop button as well. In mode 0 the stop
        // button's style stays exactly as it was.
        tile.Set_Style(12, 34, 56);
        QCOMPARE(tile.frame->styleSheet(), kFrameTemplate.arg(12).arg(34).arg(56));
        QCOMPARE(tile.pushButton_stop->styleSheet().contains("rgba(12,34,56,255)"), mode == 1);
        if (mode == 0)
            QCOMPARE(tile.pushButton_stop->styleSheet(), stopBefore);
        // Set_Style leaves colorR, colorG and colorB at 0. They are filled only when a pop-up
        // reads the colour back from the frame.
        QCOMPARE(tile.colorR, 0);
        QCOMPARE(tile.colorG, 0);
        QCOMPARE(tile.colorB, 0);
    }
}

void TestServo::setValueKeepsTheGivenValue()
{
    Servo tile(nullptr, 4, 0);
    // setValue keeps the given number even outside the range. The slider and box show 3000 held at
    // 2500, while getValue returns 3000; -20 likewise shows as 500.
    tile.setValue(3000);
    QCOMPARE(tile.horizontalSlider->value(), 2500);
    QCOMPARE(tile.dgdd->value(), 2500);
    QCOMPARE(tile.getValue(), 3000);
    tile.setValue(-20);
    QCOMPARE(tile.horizontalSlider->value(), 500);
    QCOMPARE(tile.getValue(), -20);
}

void TestServo::followModeAnnouncesEveryStep()
{
    Servo tile(nullptr, 5, 0);
    AnnounceLog log(&tile);
    // Each Right key moves the slider by its single step of 10. In follow mode each step announces
    // once: 1510, 1520, 1530, and the box follows the slider.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(tile.horizontalSlider, Qt::Key_Right);
    QCOMPARE(log.channels, (QList<int>{5, 5, 5}));
    QCOMPARE(log.values, (QList<int>{1510, 1520, 1530}));
    QCOMPARE(tile.dgdd->value(), 1530);
}

void TestServo::followModeSetValueAnnouncesOnlyWhenTheSliderMoves()
{
    Servo tile(nullptr, 6, 0);
    AnnounceLog log(&tile);
    // The slider is already at 1500, so it does not move and nothing is announced.
    tile.setValue(1500);
    QVERIFY(log.values.isEmpty());
    tile.setValue(1800);
    QCOMPARE(log.values, QList<int>{1800});
    // Beyond the range the slider stays at its end: no second announce.
    tile.setValue(2500);
    // 2500 moves the slider to its end and announces. 2600 leaves the slider at 2500, and a slider
    // whose value is unchanged emits no valueChanged.
    tile.setValue(2600);
    QCOMPARE(log.values, (QList<int>{1800, 2500}));
}

void TestServo::followModeNumberBoxAnnouncesThroughTheSlider()
{
    Servo tile(nullptr, 6, 0);
    AnnounceLog log(&tile);
    // One Up key steps the box by its single step of 1. The slider takes 1501 even though its own
    // step is 10, and announces once. spinChanged records that the change came from the box, and
    // previousValue stays 1500.
    QTest::keyClick(tile.dgdd, Qt::Key_Up);
    // The slider moves to 1501 and announces the box's value.
    QCOMPARE(log.values, QList<int>{1501});
    QCOMPARE(tile.horizontalSlider->value(), 1501);
    QVERIFY(tile.spinChanged);
    QCOMPARE(tile.previousValue, 1500);
}

void TestServo::releaseModeAnnouncesOnRelease()
{
    home->writeSettings({{"S2SlideFollow", "No"}});
    Servo tile(nullptr, 2, 0);
    QVERIFY(showAt(&tile, 300, 120));
    AnnounceLog log(&tile);

    // Typing into the number box moves the slider and sends nothing.
    tile.dgdd->selectAll();
    // selectAll makes the typing replace the old text. With SlideFollow "No", the value passes
    // from box to slider and into getValue, but nothing is announced.
    QTest::keyClicks(tile.dgdd, QStringLiteral("1700"));
    QCOMPARE(tile.dgdd->value(), 1700);
    QCOMPARE(tile.horizontalSlider->value(), 1700);
    QCOMPARE(tile.getValue(), 1700);
    QVERIFY(log.values.isEmpty());

    // Keys move the slider without a release: nothing either.
    QTest::keyClick(tile.horizontalSlider, Qt::Key_Left);
    // The Left key lowers the value by 10 to 1690, still without an announce, since no release
    // happened.
    QVERIFY(log.values.isEmpty());
    QCOMPARE(tile.getValue(), 1690);

    // A mouse drag ends in a release, which announces exactly once with the value reached.
    dragSlider(tile.horizontalSlider, 40);
    QCOMPARE(log.values.size(), 1);
    QVERIFY(tile.getValue() > 1690);
    QCOMPARE(log.values.first(), tile.getValue());
}

void TestServo::asyncAnnouncesOnReleaseAndNumberBox()
{
    Servo tile(nullptr, 32, 1);
    QVERIFY(showAt(&tile, 300, 140));
    AnnounceLog log(&tile);

    // Before the main window switches it, nothing announces slider moves.
    dragSlider(tile.horizontalSlider, -10);
    // A drag of -10 lowers the value below 1500, yet in mode 1 nothing is announced before
    // disable_slider_follow has run, even though slideFollow is already false.
    QVERIFY(tile.getValue() < 1500);
    QVERIFY(log.values.isEmpty());

    tile.disable_slider_follow();
    QVERIFY(!tile.slideFollow);
    // After disable_slider_follow, a release announces once.
    dragSlider(tile.horizontalSlider, 40);
    QCOMPARE(log.values.size(), 1);

    QCOMPARE(log.values.first(), tile.getValue());
    // In mode 1 each step of the box announces at once. Two Down keys give two more entries, each
    // 1 lower than the one before.
    QTest::keyClick(tile.dgdd, Qt::Key_Down);
    QTest::keyClick(tile.dgdd, Qt::Key_Down);
    QCOMPARE(log.values.size(), 3);
    QCOMPARE(log.values[1], log.values[0] - 1);
    QCOMPARE(log.values[2], log.values[0] - 2);

    // setValue in mode 1 changes the value without announcing.
    tile.setValue(900);
    QCOMPARE(log.values.size(), 3);
    QCOMPARE(tile.getValue(), 900);
}

void TestServo::asyncPreviousValueIsTheLastAnnounced()
{
    Servo tile(nullptr, 1, 1);
    tile.disable_slider_follow();
    // disable_slider_follow leaves previousValue at the starting 1500.
    QCOMPARE(tile.previousValue, 1500);

    // A board reply sets the value: the last announced value stays.
    tile.setValue(1700);
    // In mode 1, setValue does not move previousValue; in mode 0 it does.
    QCOMPARE(tile.previousValue, 1500);

    // A release announces, then remembers the announced value.
    QList<int> previousAtAnnounce;
    // The lambda reads previousValue during the announce, so the list shows what a receiver would
    // see at that moment.
    connect(&tile, &Servo::sigValueChanged, &tile,
            [&previousAtAnnounce, &tile](int) { previousAtAnnounce.append(tile.previousValue); });
    // setSliderDown(false) emits sliderReleased, giving a release without a mouse. The announce
    // still sees 1500, and previousValue becomes 1800 only after it.
    tile.horizontalSlider->setSliderDown(true);
    tile.horizontalSlider->setValue(1800);
    tile.horizontalSlider->setSliderDown(false);
    QCOMPARE(previousAtAnnounce, QList<int>{1500});
    QCOMPARE(tile.previousValue, 1800);

    // The number box takes the value before its change.
    tile.dgdd->setValue(1850);
    // The box change to 1850 announces while previousValue is 1800. previousValue stays 1800
    // afterwards, and spinChanged is set.
    QCOMPARE(previousAtAnnounce, (QList<int>{1500, 1800}));
    QCOMPARE(tile.previousValue, 1800);
    QVERIFY(tile.spinChanged);

    // The first slider step after a number-box change takes the box's value.
    tile.horizontalSlider->setValue(1900);
    // The first slider move after the box change takes the box's 1850 as previousValue and clears
    // spinChanged. The next move, to 1950, leaves previousValue at 1850.
    QCOMPARE(tile.previousValue, 1850);
    QVERIFY(!tile.spinChanged);
    tile.horizontalSlider->setValue(1950);
    QCOMPARE(tile.previousValue, 1850);
}

void TestServo::syncPreviousValueIsTheValueBeforeSetValue()
{
    Servo tile(nullptr, 1, 0);
    // In mode 0, setValue remembers the value it replaces: first 1500, then 1600.
    tile.setValue(1600);
    QCOMPARE(tile.previousValue, 1500);
    tile.setValue(1700);
    QCOMPARE(tile.previousValue, 1600);
    // A slider step also remembers the value before it: 1700, with the new value 1710.
    QTest::keyClick(tile.horizontalSlider, Qt::Key_Right);
    QCOMPARE(tile.previousValue, 1700);
    QCOMPARE(tile.getValue(), 1710);
}

void TestServo::changeValueAndStopButton()
{
    for (int mode : {0, 1}) {
        Servo tile(nullptr, 12, mode);
        QSignalSpy announce(&tile, &Servo::sigValueChanged);
        QSignalSpy stop(&tile, &Servo::sigStopRun);
        // changeValue announces once with the channel, 12, in both modes.
        tile.changeValue();
        QCOMPARE(announce.count(), 1);
        QCOMPARE(announce.first().first().toInt(), 12);
        // The stop button emits sigStopRun with the channel only in mode 1; in mode 0 the click
        // yields no stop signal. In neither mode does the click announce a value.
        QTest::mouseClick(tile.pushButton_stop, Qt::LeftButton);
        if (mode == 1) {
            QCOMPARE(stop.count(), 1);
            QCOMPARE(stop.first().first().toInt(), 12);
        } else {
            QCOMPARE(stop.count(), 0);
        }
        QCOMPARE(announce.count(), 1);
    }
}

void TestServo::dragEmitsOffsets()
{
    Servo tile(nullptr, 3, 0);
    QVERIFY(showAt(&tile, 200, 120));
    QSignalSpy motion(&tile, &Servo::mouse_motion);
    // The press position, in frame coordinates, is kept in the static dragPressPos, which is
    // shared like dragPressed.
    QTest::mousePress(tile.frame, Qt::LeftButton, {}, QPoint(5, 6));
    QVERIFY(Servo::dragPressed);
    QCOMPARE(Servo::dragPressPos, QPoint(5, 6));
    // mouse_motion carries the channel and the offset from the press point, not from the last
    // move. Moving to (45,16) from the press at (5,6) gives 40,10, and then (2,3) gives -3,-3.
    QTest::mouseMove(tile.frame, QPoint(45, 16));
    QTest::mouseMove(tile.frame, QPoint(2, 3));
    QTest::mouseRelease(tile.frame, Qt::LeftButton, {}, QPoint(2, 3));
    QVERIFY(!Servo::dragPressed);
    QCOMPARE(motion.count(), 2);
    QCOMPARE(motion[0], (QVariantList{3, 40, 10}));
    QCOMPARE(motion[1], (QVariantList{3, -3, -3}));
    // After the release, moves emit nothing.
    QTest::mouseMove(tile.frame, QPoint(20, 20));
    // The release cleared dragPressed, so a later move emits nothing.
    QCOMPARE(motion.count(), 2);
}

void TestServo::dragStartsOnLabelsButNotOnTheSlider()
{
    Servo tile(nullptr, 3, 1);
    QVERIFY(showAt(&tile, 220, 140));
    QSignalSpy motion(&tile, &Servo::mouse_motion);

    // A press on the slider handle is taken by the slider and starts no drag.
    QTest::mousePress(tile.horizontalSlider, Qt::LeftButton, {}, handleCentre(tile.horizontalSlider));
    QVERIFY(!Servo::dragPressed);
    QTest::mouseRelease(tile.horizontalSlider, Qt::LeftButton, {}, handleCentre(tile.horizontalSlider));

    for (QLabel *label : {tile.label, tile.speed_label}) {
        const QPoint inLabel(2, 2);
        QTest::mousePress(label, Qt::LeftButton, {}, inLabel);
        QVERIFY(Servo::dragPressed);
        // A press on either label starts a drag, with the press position mapped from the label
        // into frame coordinates.
        QCOMPARE(Servo::dragPressPos, label->mapTo(tile.frame, inLabel));
        QTest::mouseRelease(label, Qt::LeftButton, {}, inLabel);
        QVERIFY(!Servo::dragPressed);
    }
    // A press and release with no move between them emit no motion.
    QCOMPARE(motion.count(), 0);
}

void TestServo::dragNeedsTheLeftButton()
{
    Servo tile(nullptr, 3, 0);
    QVERIFY(showAt(&tile, 200, 120));
    QSignalSpy motion(&tile, &Servo::mouse_motion);
    // A right-button press starts no drag, and the move that follows emits nothing.
    QTest::mousePress(tile.frame, Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(!Servo::dragPressed);
    QTest::mouseMove(tile.frame, QPoint(30, 30));
    QTest::mouseRelease(tile.frame, Qt::RightButton, {}, QPoint(30, 30));
    QCOMPARE(motion.count(), 0);
}

void TestServo::lockedTileNeitherDragsNorRises()
{
    // Channel 2 is stored as locked before either tile is built; channel 3 stays free.
    home->writeSettings({{"S2LockMove", "Yes"}});
    QWidget parent;
    Servo locked(&parent, 2, 0);
    Servo other(&parent, 3, 0);
    QVERIFY(showAt(&parent, 400, 200));
    // Raising a widget moves it to the end of its parent's children list, so last() names the
    // topmost tile. The tile built last starts on top.
    QCOMPARE(parent.children().last(), &other);

    QSignalSpy motion(&locked, &Servo::mouse_motion);
    // A locked tile neither starts a drag nor emits motion.
    QTest::mousePress(locked.frame, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!Servo::dragPressed);
    QTest::mouseMove(locked.frame, QPoint(30, 30));
    QTest::mouseRelease(locked.frame, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(motion.count(), 0);

    // An enter event on a locked tile's frame leaves the stacking order unchanged.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(locked.frame, &enter);
    QCOMPARE(parent.children().last(), &other);

    // A release seen by a locked tile does not end another tile's drag.
    QTest::mousePress(other.frame, Qt::LeftButton, {}, QPoint(5, 5));
    // The press on the free tile sets the shared dragPressed. A release delivered to the locked
    // tile leaves it set; only the free tile's own release clears it.
    QVERIFY(Servo::dragPressed);
    QTest::mouseRelease(locked.frame, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(Servo::dragPressed);
    QTest::mouseRelease(other.frame, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!Servo::dragPressed);
}

void TestServo::enterRaisesTheTile()
{
    QWidget parent;
    Servo first(&parent, 1, 0);
    Servo second(&parent, 2, 0);
    // second was built later, so it starts on top.
    QCOMPARE(parent.children().last(), &second);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // Entering first's frame raises the whole tile, not just its frame, to the top of its parent.
    QCoreApplication::sendEvent(first.frame, &enter);
    QCOMPARE(parent.children().last(), &first);
}

QTEST_MAIN(TestServo)
#include "tst_servo.moc"
