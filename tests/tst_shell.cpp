// Start-up, the chooser, the main window's construction and its form, and
// the busy wait.
#include <ctime>
#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "choose.h"
#include "codeeditor.h"
#include "firmware.h"
#include "highlighter.h"
#include "loghandler.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "ui_choose.h"
#include "widget.h"

using testkit::IsolatedHome;

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void chooserTitleAndButtons();
    void chooserPicturesAreSmall_data();
    void chooserPicturesAreSmall();
    void chooserOpensMainWindow_data();
    void chooserOpensMainWindow();

    void constructorDefaults();
    void boardModeDifferences_data();
    void boardModeDifferences();
    void panelKeyChoosesPanelActions_data();
    void panelKeyChoosesPanelActions();
    void masterSliderRange_data();
    void masterSliderRange();
    void themeAndEditorOptions_data();
    void themeAndEditorOptions();
    void windowGeometryFollowsScreen();
    void languageFileLoadedBeforeTheForm_data();
    void languageFileLoadedBeforeTheForm();

    void formTree();
    void formCells_data();
    void formCells();
    void formItemsAndMenus();
    void portModeSwitch();

    void msleepReturnsAtOnceForNonPositive_data();
    void msleepReturnsAtOnceForNonPositive();
    void msleepWaitsAndProcessesEvents();
    void msleepLeavesTheCpuIdle();
    void getGroupAG_data();
    void getGroupAG();

    void logHandlerFormats();

    void readmeNamesTheFirmwareImages();
};

// Qt Test calls init before each test function runs, so whatever testkit::failOnConnectWarnings
// sets up is in place for every test, not just the first.
void TestShell::init()
{
    testkit::failOnConnectWarnings();
}

void TestShell::chooserTitleAndButtons()
{
    // The isolated home is declared before the chooser, so C++ destroys it after the chooser; the
    // window is gone before the home it read its settings from.
    IsolatedHome home;
    choose chooser;
    // Compared exactly, so the double space before the version and the version text itself must
    // match character for character.
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Zembrix -- Kalovan choose board  Ver: 3.7.7"));
    QCOMPARE(chooser.objectName(), QStringLiteral("choose"));
    QCOMPARE(chooser.size(), QSize(655, 331));
    // Both buttons show only a picture: no text, a 300 by 300 icon, and a policy that lets them
    // grow to share the width.
    for (QPushButton *b : {chooser.ui->pushButton_sync, chooser.ui->pushButton_async}) {
        QVERIFY(b->text().isEmpty());
        QCOMPARE(b->iconSize(), QSize(300, 300));
        QVERIFY(!b->icon().isNull());
        QCOMPARE(b->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    }
    // Index 0 means the sync button is the first item added to the grid, the button the data rows
    // of chooserOpensMainWindow call the left one.
    QCOMPARE(chooser.ui->gridLayout->indexOf(chooser.ui->pushButton_sync), 0);
}

void TestShell::chooserPicturesAreSmall_data()
{
    // Each row pairs a button with the base name of its picture resource; "async" is true for the
    // right button.
    QTest::addColumn<bool>("async");
    QTest::addColumn<QString>("name");
    QTest::newRow("sync") << false << "button2";
    QTest::newRow("async") << true << "button3";
}

// The pictures are decoded while the program starts: one at the size shown
// and one for screens of twice the density (the toolkit picks the "@2x" file
// there), both in 8-bit colour, so nothing large is decoded or scaled.
void TestShell::chooserPicturesAreSmall()
{
    QFETCH(bool, async);
    QFETCH(QString, name);
    QImage pictures[2];
    for (int scale : {1, 2}) {
        const QString path = QStringLiteral(":/image/%1%2.png").arg(name, scale == 2 ? "@2x" : "");
        QImageReader reader(path);
        // QImageReader::size reads only the header, so a wrong size fails here before anything is
        // decoded: 300 by 300 at scale 1, 600 by 600 at scale 2.
        QCOMPARE(reader.size(), QSize(300, 300) * scale);
        QImage &picture = pictures[scale - 1];
        picture = reader.read();
        QVERIFY2(!picture.isNull(), qPrintable(path + QLatin1String(": ") + reader.errorString()));
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        // Resetting the ratio makes both images count in plain pixels, so the later pixel loops
        // and the scaling treat the @2x picture as 600 by 600.
        picture.setDevicePixelRatio(1);
    }

    // The button shows the first as it is...
    IsolatedHome home;
    choose chooser;
    QPushButton *button = async ? chooser.ui->pushButton_async : chooser.ui->pushButton_sync;
    // Asking for 300 by 300 at ratio 1.0 makes the icon hand back its 1x form; the conversion to
    // RGB32 lets the pixels be compared exactly with the decoded file.
    const QImage shown = button->icon().pixmap(QSize(300, 300), 1.0).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), pictures[0]);

    // ...and the second is the same drawing, twice as fine.
    const QImage halved = pictures[1].scaled(QSize(300, 300), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Summed absolute grey difference over all 90000 pixels; its mean must stay below 4 of 255.
    qint64 difference = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            difference += qAbs(qGray(halved.pixel(x, y)) - qGray(pictures[0].pixel(x, y)));
    // Integer division truncates: a total of 359999 gives a mean of 3 and passes, 360000 gives 4
    // and fails; the message prints the exact mean as a fraction.
    QVERIFY2(difference / (300 * 300) < 4, qPrintable(QString::number(difference / (300.0 * 300))));
}

void TestShell::chooserOpensMainWindow_data()
{
    QTest::addColumn<bool>("async");
    QTest::addColumn<int>("boardMode");
    // The board mode the main window must get: 0 for the sync button, 1 for the async one.
    QTest::newRow("left button: sync boards") << false << 0;
    QTest::newRow("right button: async board") << true << 1;
}

void TestShell::chooserOpensMainWindow()
{
    QFETCH(bool, async);
    QFETCH(int, boardMode);
    IsolatedHome home;
    choose chooser;
    chooser.show();
    QPushButton *button = async ? chooser.ui->pushButton_async : chooser.ui->pushButton_sync;
    // One click must both hide the chooser and leave a visible main window behind.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!chooser.isVisible());
    Widget *window = nullptr;
    // The main window is found among the top-level widgets by type; if several are visible, the
    // last one listed wins.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<Widget *>(w); candidate && candidate->isVisible())
            window = candidate;
    QVERIFY(window);
    QCOMPARE(window->boardMode, boardMode);
    // With this attribute set, closing the main window can end the application, since the chooser
    // is hidden by then.
    QVERIFY(window->testAttribute(Qt::WA_QuitOnClose));
    // Hidden, then deleted, so no main window stays open or visible into a later test.
    window->hide();
    delete window;
}

void TestShell::constructorDefaults()
{
    IsolatedHome home;
    // Argument 0 is the sync board mode, as the rows of chooserOpensMainWindow_data show.
    Widget w(0);
    QCOMPARE(w.windowTitle(), QStringLiteral("Zembrix -- Kalovan  Ver: 3.7.7"));
    // The baud list keeps this order, and the default is its last entry, 115200.
    QCOMPARE(testkit::comboTexts(w.ui->combBaud),
             QStringList({"4800", "9600", "19200", "38400", "57600", "115200"}));
    QCOMPARE(w.ui->combBaud->currentText(), QStringLiteral("115200"));
    QVERIFY(w.ui->sysViewer->toPlainText().contains(QStringLiteral("System Initialized")));

    // No board yet: the board-dependent controls are hidden.
    for (QWidget *b : {static_cast<QWidget *>(w.ui->btnRead), static_cast<QWidget *>(w.ui->btnDownload),
                       static_cast<QWidget *>(w.ui->btnErase)})
        QVERIFY(b->isHidden());
    // None of the six board-dependent actions is visible until a board is known; the action's
    // objectName in the failure message tells which one broke.
    for (QAction *a : {w.ui->actConfig, w.ui->actionHardware, w.ui->actionMPU6500,
                       w.ui->actionWireless_controller, w.ui->action3D_Virtual, w.ui->actionHardware_ASync})
        QVERIFY2(!a->isVisible(), qPrintable(a->objectName()));
    for (QAction *a : {w.ui->actAbout, w.ui->actionCheck_Update, w.ui->actionChange_Log, w.ui->langFrench})
        QVERIFY(a->isVisible());

    // Serial mode: the TCP controls are hidden.
    for (QWidget *t : {static_cast<QWidget *>(w.ui->ServerIPText), static_cast<QWidget *>(w.ui->ServerPortText),
                       static_cast<QWidget *>(w.ui->ServerIPEdit), static_cast<QWidget *>(w.ui->ServerPortEdit),
                       static_cast<QWidget *>(w.ui->btnServerConnect)})
        QVERIFY(t->isHidden());
    QVERIFY(!w.ui->combSerialNo->isHidden());
    // The closed link state below goes with this bold red connect button.
    QCOMPARE(w.ui->btnConnect->styleSheet(), QStringLiteral("QPushButton{color:red;font-weight:bold}"));

    // Link state and members.
    QCOMPARE(w.comStatus, int(ConnectClosed));
    QCOMPARE(w.channelCount, 32);
    QCOMPARE(w.lineEnd, QStringLiteral("\r\n"));
    QCOMPARE(w.lastFilePath, QStringLiteral("."));
    QVERIFY(w.serialPort);
    // From construction a port scan runs every 1000 ms; msleepLeavesTheCpuIdle stops it so its
    // work does not count against the wait.
    QVERIFY(w.portScanTimer->isActive());
    QCOMPARE(w.portScanTimer->interval(), 1000);
    QVERIFY(w.comSender->isReadOnly());
    QCOMPARE(w.comSender->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(w.comSender->wordWrapMode(), QTextOption::NoWrap);
    // The form gives gbCOMSender no layout (see formTree), so the constructor must add one and put
    // comSender in it as its first item.
    QCOMPARE(w.ui->gbCOMSender->layout()->itemAt(0)->widget(), static_cast<QWidget *>(w.comSender));
    QVERIFY(w.translator);
    // With no Panel key the name stays empty, the "missing" row of panelKeyChoosesPanelActions.
    QCOMPARE(w.panelName, QString());
}

void TestShell::boardModeDifferences_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::newRow("sync") << 0;
    QTest::newRow("async") << 1;
}

void TestShell::boardModeDifferences()
{
    QFETCH(int, boardMode);
    IsolatedHome home;
    Widget w(boardMode);
    const bool async = boardMode == 1;
    // Mode 1 hides the sender and online boxes and shows the stop-all button; mode 0 does the
    // reverse.
    QCOMPARE(w.ui->gbCOMSender->isHidden(), async);
    QCOMPARE(w.ui->gbOnline->isHidden(), async);
    QCOMPARE(w.ui->pushButton_Async_StopALL->isHidden(), !async);
    QCOMPARE(w.ui->actionModbus_conversion->isVisible(), async);
    // Only in mode 1 does the stop-all button's style sheet carry this colour.
    QCOMPARE(w.ui->pushButton_Async_StopALL->styleSheet().contains("rgba(255,174,201,255)"), async);
}

void TestShell::panelKeyChoosesPanelActions_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("panelActions");
    QTest::addColumn<QString>("panelName");
    // A missing key leaves the panel actions visible and the name empty; "Default" is kept as it
    // is.
    QTest::newRow("missing") << QString() << true << QString();
    QTest::newRow("Default") << "Default" << true << "Default";
    // Only this panel name hides the save and load actions.
    QTest::newRow("robot") << "10-DOF Robot" << false << "10-DOF Robot";
    // Any other value, a lower-case "default" included, becomes "Default", so the match is
    // case-sensitive.
    QTest::newRow("unknown name counts as Default") << "Octopus" << true << "Default";
    QTest::newRow("wrong case counts as Default") << "default" << true << "Default";
}

void TestShell::panelKeyChoosesPanelActions()
{
    QFETCH(QString, panel);
    QFETCH(bool, panelActions);
    QFETCH(QString, panelName);
    IsolatedHome home;
    // A null string means the key is not written at all, which is not the same as writing an empty
    // value.
    if (!panel.isNull())
        home.writeSettings({{"Panel", panel}});
    Widget w(0);
    QCOMPARE(w.ui->actionSave_Panel->isVisible(), panelActions);
    QCOMPARE(w.ui->actionLoad_Panel->isVisible(), panelActions);
    QCOMPARE(w.panelName, panelName);
}

void TestShell::masterSliderRange_data()
{
    QTest::addColumn<QString>("minText");
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    // The defaults are 500 and 2500; each bound is kept only if it is a number within that range,
    // so "abc", "", "x1", "99999999999", -50000, 50000, 100, 3000 and 4000 each fall back.
    QTest::newRow("missing") << QString() << QString() << 500 << 2500;
    QTest::newRow("given") << "600" << "2400" << 600 << 2400;
    QTest::newRow("empty max") << "700" << "" << 700 << 2500;
    QTest::newRow("min not a number") << "abc" << "2000" << 500 << 2000;
    QTest::newRow("max not a number") << "800" << "x1" << 800 << 2500;
    // Two valid bounds with min at or above max, as 2400 and 600 or 1500 and 1500, both fall back
    // to 500 and 2500.
    QTest::newRow("min above max") << "2400" << "600" << 500 << 2500;
    QTest::newRow("min equals max") << "1500" << "1500" << 500 << 2500;
    QTest::newRow("beyond 32 bits") << "99999999999" << "2000" << 500 << 2000;
    QTest::newRow("hand-edited, beyond the limits' range") << "-50000" << "50000" << 500 << 2500;
    // Each bound is judged on its own: 100 is below 500 and falls back, while 1000 is kept, giving
    // 500 to 1000.
    QTest::newRow("held within the range") << "100" << "1000" << 500 << 1000;
    QTest::newRow("both above the range") << "3000" << "4000" << 500 << 2500;
}

void TestShell::masterSliderRange()
{
    QFETCH(QString, minText);
    QFETCH(QString, maxText);
    QFETCH(int, min);
    QFETCH(int, max);
    IsolatedHome home;
    QMap<QString, QVariant> keys;
    // The same null-versus-empty rule holds: the "empty max" row writes an empty MaxValue, and
    // that empty text falls back like any other non-number.
    if (!minText.isNull())
        keys.insert("MinValue", minText);
    if (!maxText.isNull())
        keys.insert("MaxValue", maxText);
    home.writeSettings(keys);
    Widget w(0);
    QCOMPARE(w.ui->SliderSetAngle->minimum(), min);
    QCOMPARE(w.ui->SliderSetAngle->maximum(), max);
}

void TestShell::themeAndEditorOptions_data()
{
    QTest::addColumn<QString>("themeKey");
    QTest::addColumn<QString>("highlightKey");
    QTest::addColumn<QString>("fullKey");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("editorSheet");
    QTest::addColumn<bool>("highlighter");
    QTest::addColumn<QString>("fullInstruction");
    // With no keys the theme is Light, the background white, the highlighter attached and
    // FullInstruction "false".
    QTest::newRow("nothing set") << QString() << QString() << QString() << "Light"
                                 << "background-color: #ffffff;" << true << "false";
    // Only the exact text "true" makes FullInstruction "true"; "Yes", "TRUE" and "false" all give
    // "false".
    QTest::newRow("dark") << "Dark" << "true" << "true" << "Dark" << "background-color: #242424;" << true
                          << "true";
    // The theme is matched case-sensitively: "dark" falls back to Light.
    QTest::newRow("lower-case dark is light") << "dark" << "false" << "Yes" << "Light"
                                              << "background-color: #ffffff;" << false << "false";
    // No theme background: the read-only editor keeps the look its mode gives it.
    QTest::newRow("plain look") << "1" << "" << "false" << "1"
                                << "font-size:14px; background:#ffffff;  border-radius:3px;border-width:1px;"
                                   "border-color:#32435E;border-style:solid;"
                                << true << "false";
    // HighlightInstruction "false" or "TRUE" removes the highlighter, while a missing key, "true"
    // or "" leaves it on.
    QTest::newRow("TRUE in capitals") << "Light" << "TRUE" << "TRUE" << "Light"
                                      << "background-color: #ffffff;" << false << "false";
}

void TestShell::themeAndEditorOptions()
{
    QFETCH(QString, themeKey);
    QFETCH(QString, highlightKey);
    QFETCH(QString, fullKey);
    QFETCH(QString, theme);
    QFETCH(QString, editorSheet);
    QFETCH(bool, highlighter);
    QFETCH(QString, fullInstruction);
    IsolatedHome home;
    QMap<QString, QVariant> keys;
    if (!themeKey.isNull())
        keys.insert("Theme", themeKey);
    if (!highlightKey.isNull())
        keys.insert("HighlightInstruction", highlightKey);
    if (!fullKey.isNull())
        keys.insert("FullInstruction", fullKey);
    home.writeSettings(keys);
    Widget w(0);
    QCOMPARE(w.theme, theme);
    QCOMPARE(w.comSender->styleSheet(), editorSheet);
    // A highlighter is found as a child of the editor's document, so its presence there shows it
    // was attached to that document.
    QCOMPARE(w.comSender->document()->findChild<Highlighter *>() != nullptr, highlighter);
    QCOMPARE(w.fullInstruction, fullInstruction);
    // The COM button's flat indicator is applied whatever the theme.
    QVERIFY(w.ui->portMode_01->styleSheet().startsWith("QRadioButton::indicator{border-radius:8px;"));
    QVERIFY(w.ui->portMode_02->styleSheet().isEmpty());
}

void TestShell::windowGeometryFollowsScreen()
{
    IsolatedHome home;
    Widget w(0);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // For an available area of 1920 by 1040, the window is int(1440.0) by int(572.0), that is 1440
    // by 572.
    QCOMPARE(w.width(), int(0.75 * area.width()));
    QCOMPARE(w.height(), int(0.55 * area.height()));
    // With the same 1920-wide area, each of the three boxes is capped at int(0.2 * 1440), which is
    // 288 pixels.
    const int boxWidth = int(0.2 * (0.75 * area.width()));
    QCOMPARE(w.ui->groupBox_3->maximumWidth(), boxWidth);
    QCOMPARE(w.ui->groupBox_5->maximumWidth(), boxWidth);
    QCOMPARE(w.ui->gbOnline->maximumWidth(), boxWidth);
}

void TestShell::languageFileLoadedBeforeTheForm_data()
{
    QTest::addColumn<QString>("translate");
    QTest::addColumn<QString>("settingTitle");
    // The English row still writes the Translate key, with a null value; an unknown catalog name
    // falls back to the English text.
    QTest::newRow("English") << QString() << "Setting";
    QTest::newRow("Simplified Chinese") << "transSimpleChinese" << "设置";
    QTest::newRow("no such catalog") << "transKlingon" << "Setting";
}

void TestShell::languageFileLoadedBeforeTheForm()
{
    QFETCH(QString, translate);
    QFETCH(QString, settingTitle);
    IsolatedHome home;
    home.writeSettings({{"Translate", translate}});
    {
        Widget w(0);
        // setupUi sets the menu titles through tr at that moment, so a translated title shows the
        // translator was installed before the form was built.
        QCOMPARE(w.ui->menuSetting->title(), settingTitle);
        // The versioned title is never translated.
        QCOMPARE(w.windowTitle(), QStringLiteral("Zembrix -- Kalovan  Ver: 3.7.7"));
        // The translator is installed for the whole application, so it is taken out here, or later
        // tests would see translated text; the inner block ends the window before the isolated
        // home goes.
        QApplication::removeTranslator(w.translator);
    }
}

void TestShell::formTree()
{
    // The form is built on a plain QMainWindow, so these checks see only what the form sets, with
    // none of Widget's changes.
    QMainWindow window;
    Ui_Widget ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), QStringLiteral("Widget"));
    QCOMPARE(window.size(), QSize(775, 737));
    QCOMPARE(window.windowTitle(), QStringLiteral("Widget"));

    // uic's setupUi sets the object name only when the window has none, so a window that was named
    // first keeps its own name.
    QMainWindow named;
    named.setObjectName("Kept");
    Ui_Widget other;
    other.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("Kept"));

    // Classes and parents of the boxes.
    QCOMPARE(ui.groupBox_5->parentWidget(), ui.centralWidget);
    QCOMPARE(ui.groupBox_5->maximumHeight(), 170);
    QCOMPARE(ui.gbOnline->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(ui.groupBox->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // Neither box has a layout in the form; comSender's layout in gbCOMSender comes from the
    // Widget constructor.
    QVERIFY(!ui.gbCOMSender->layout());
    QVERIFY(!ui.Servowidget->layout());
    QCOMPARE(ui.verticalLayout->spacing(), 0);
    // A stretch of 8 to 2 gives the first item four fifths of any extra height.
    QCOMPARE(ui.verticalLayout->stretch(0), 8);
    QCOMPARE(ui.verticalLayout->stretch(1), 2);
    QCOMPARE(ui.gridLayout_7->spacing(), 2);
    QCOMPARE(ui.gridLayout_7->contentsMargins(), QMargins(2, 2, 2, 2));
    for (QGridLayout *g : {ui.gridLayout, ui.gridLayout_2, ui.gridLayout_3, ui.gridLayout_5}) {
        QCOMPARE(g->spacing(), 6);
        QCOMPARE(g->contentsMargins(), QMargins(11, 11, 11, 11));
    }
    // gbCOMSender has no layout, so this label keeps the fixed geometry the form gives it.
    QCOMPARE(ui.gbCOMSender->findChild<QLabel *>("labelIndex")->geometry(), QRect(109, 95, 35, 78));
    QCOMPARE(ui.comboAG->geometry(), QRect(47, 120, 56, 28));
    QCOMPARE(ui.txtIndex->maximumWidth(), 50);
    QVERIFY(ui.txtIndex->isReadOnly());
    // The menu bar spans the full 775-pixel form width.
    QCOMPARE(ui.menuBar->geometry(), QRect(0, 0, 775, 25));
    QCOMPARE(window.statusBar(), ui.statusBar);

    // Initial states.
    QVERIFY(ui.portMode_01->isChecked());
    QVERIFY(!ui.portMode_02->isChecked());
    QVERIFY(!ui.checkBox_autorefresh->isChecked());
    QVERIFY(!ui.checkBox_runloop->isChecked());
    QCOMPARE(ui.SliderSetAngle->minimum(), 500);
    QCOMPARE(ui.SliderSetAngle->maximum(), 2500);
    QCOMPARE(ui.SliderSetAngle->value(), 1500);
    QCOMPARE(ui.SliderSetAngle->pageStep(), 10);
    QCOMPARE(ui.SliderSetAngle->tickPosition(), QSlider::TicksAbove);
    QCOMPARE(ui.progressBarAG->value(), 0);
    QVERIFY(ui.combDelay->isEditable());
    QVERIFY(ui.combWait->isEditable());
    QCOMPARE(ui.combDelay->styleSheet(), QStringLiteral("font: bold;"));
    QCOMPARE(ui.combSerialNo->count(), 0);
    QCOMPARE(ui.combBaud->count(), 0);

    // Checking TCP unchecks COM: the pair is exclusive.
    ui.portMode_02->setChecked(true);
    QVERIFY(!ui.portMode_01->isChecked());
}

void TestShell::formCells_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QList<int>>("cell");
    const QList<std::tuple<const char *, const char *, QList<int>>> rows = {
        {"gridLayout", "groupBox_5", {0, 1, 1, 1}},
        {"gridLayout", "gbOnline", {1, 1, 1, 1}},
        {"gridLayout", "groupBox_3", {2, 1, 1, 1}},
        {"gridLayout_5", "portMode_01", {0, 0, 1, 1}},
        {"gridLayout_5", "portMode_02", {0, 2, 1, 1}},
        {"gridLayout_5", "checkBox_autorefresh", {1, 0, 1, 3}},
        {"gridLayout_5", "labelSerialNo", {2, 0, 1, 1}},
        {"gridLayout_5", "combSerialNo", {2, 1, 1, 2}},
        {"gridLayout_5", "labelBaud", {3, 0, 1, 1}},
        {"gridLayout_5", "combBaud", {3, 1, 1, 2}},
        {"gridLayout_5", "btnConnect", {4, 0, 1, 3}},
        {"gridLayout_5", "ServerIPText", {5, 0, 1, 1}},
        {"gridLayout_5", "ServerIPEdit", {5, 1, 1, 2}},
        {"gridLayout_5", "ServerPortText", {6, 0, 1, 1}},
        {"gridLayout_5", "ServerPortEdit", {6, 1, 1, 2}},
        {"gridLayout_5", "btnServerConnect", {7, 0, 1, 3}},
        {"gridLayout_3", "label_19", {0, 1, 1, 1}},
        {"gridLayout_3", "combDelay", {0, 2, 1, 1}},
        {"gridLayout_3", "label_20", {2, 1, 1, 1}},
        {"gridLayout_3", "combWait", {2, 2, 1, 1}},
        {"gridLayout_3", "btnAddAct", {4, 1, 1, 1}},
        {"gridLayout_3", "btnDelAct", {4, 2, 1, 1}},
        {"gridLayout_3", "btnLoad", {5, 1, 1, 1}},
        {"gridLayout_3", "btnRemove", {5, 2, 1, 1}},
        {"gridLayout_3", "btnSave", {6, 1, 1, 1}},
        {"gridLayout_3", "btnPause", {6, 2, 1, 1}},
        {"gridLayout_3", "btnRun", {7, 1, 1, 1}},
        {"gridLayout_3", "checkBox_runloop", {7, 2, 1, 1}},
        {"gridLayout_3", "btnRead", {8, 1, 1, 1}},
        {"gridLayout_3", "btnActionAG", {8, 2, 1, 1}},
        {"gridLayout_3", "btnDownload", {10, 1, 1, 1}},
        {"gridLayout_3", "btnErase", {10, 2, 1, 1}},
        {"gridLayout_2", "sysViewer", {0, 0, 1, 3}},
        {"gridLayout_2", "btnClearViewer", {1, 0, 1, 1}},
        {"gridLayout_2", "progressBarAG", {1, 2, 1, 1}},
        {"gridLayout_7", "Servowidget", {0, 0, 1, 3}},
        {"gridLayout_7", "label", {1, 0, 1, 1}},
        {"gridLayout_7", "pushButton_Async_StopALL", {1, 1, 1, 1}},
        {"gridLayout_7", "SliderSetAngle", {1, 2, 1, 1}},
    };
    // Each widget name is unique, so it serves as a row tag that tells which placement failed.
    for (const auto &[grid, widget, cell] : rows)
        QTest::newRow(widget) << QString(grid) << QString(widget) << cell;
}

void TestShell::formCells()
{
    QFETCH(QString, grid);
    QFETCH(QString, widget);
    QFETCH(QList<int>, cell);
    QMainWindow window;
    Ui_Widget ui;
    ui.setupUi(&window);
    // findChild matches by objectName and searches the whole tree, not only direct children.
    auto *layout = window.findChild<QGridLayout *>(grid);
    auto *w = window.findChild<QWidget *>(widget);
    QVERIFY(layout);
    QVERIFY(w);
    QCOMPARE(testkit::gridCell(layout, w), cell);
}

void TestShell::formItemsAndMenus()
{
    QMainWindow window;
    Ui_Widget ui;
    ui.setupUi(&window);
    // The 255 entries run from "0" to "254", each item text equal to its index.
    QCOMPARE(ui.comboAG->count(), 255);
    QCOMPARE(ui.comboAG->itemText(0), QStringLiteral("0"));
    QCOMPARE(ui.comboAG->itemText(254), QStringLiteral("254"));
    QCOMPARE(ui.comboAG->currentIndex(), 0);
    QCOMPARE(testkit::comboTexts(ui.combDelay), QStringList({"500", "1000", "2000", "3500"}));
    QCOMPARE(testkit::comboTexts(ui.combWait), QStringList({"500", "1000", "2000", "3500"}));

    // A submenu appears in the list as its menu's action, so the menu's own objectName is used in
    // its place.
    auto names = [](const QList<QAction *> &actions) {
        QStringList list;
        for (QAction *a : actions)
            list.append(a->menu() ? a->menu()->objectName() : a->objectName());
        return list;
    };
    QCOMPARE(names(ui.menuBar->actions()), QStringList({"menuSetting", "menuPanel", "menuHelp"}));
    QCOMPARE(names(ui.menuSetting->actions()),
             QStringList({"actConfig", "actionHardware_ASync", "actionHardware", "actionModbus_conversion",
                          "actionWireless_controller", "actionMPU6500", "action3D_Virtual", "menuLanguage"}));
    QCOMPARE(names(ui.menuLanguage->actions()),
             QStringList({"langEnglish", "langSimpleChinese", "langTraditionalChinese", "langFrench"}));
    QCOMPARE(names(ui.menuPanel->actions()), QStringList({"actionSave_Panel", "actionLoad_Panel"}));
    QCOMPARE(names(ui.menuHelp->actions()), QStringList({"actionCheck_Update", "actionChange_Log", "actAbout"}));
    QCOMPARE(ui.langSimpleChinese->text(), QStringLiteral("简体中文"));
    QCOMPARE(ui.langTraditionalChinese->text(), QStringLiteral("正體中文/繁體中文"));
    QCOMPARE(ui.langFrench->text(), QStringLiteral("Français"));
    QCOMPARE(ui.ServerIPEdit->text(), QStringLiteral("192.168.1.100"));
    QCOMPARE(ui.ServerPortEdit->text(), QStringLiteral("1000"));
    // Every action in the form, submenus included, is not checkable and has no shortcut.
    for (QAction *a : window.findChildren<QAction *>()) {
        QVERIFY(!a->isCheckable());
        QVERIFY(a->shortcut().isEmpty());
    }
}

void TestShell::portModeSwitch()
{
    IsolatedHome home;
    Widget w(0);
    w.show();
    // Choosing TCP hides the serial port, connect and auto-refresh controls and shows the server
    // controls.
    QTest::mousePress(w.ui->portMode_02, Qt::LeftButton);
    QTest::mouseRelease(w.ui->portMode_02, Qt::LeftButton);
    QVERIFY(w.ui->combSerialNo->isHidden());
    QVERIFY(w.ui->btnConnect->isHidden());
    QVERIFY(w.ui->checkBox_autorefresh->isHidden());
    QVERIFY(!w.ui->btnServerConnect->isHidden());
    QVERIFY(!w.ui->ServerIPEdit->isHidden());
    // Clicking TCP again while it is already checked changes nothing.
    QTest::mousePress(w.ui->portMode_02, Qt::LeftButton);
    QTest::mouseRelease(w.ui->portMode_02, Qt::LeftButton);
    QVERIFY(!w.ui->btnServerConnect->isHidden());
    // Choosing COM again restores the serial controls and hides every server control, the labels
    // included.
    QTest::mousePress(w.ui->portMode_01, Qt::LeftButton);
    QTest::mouseRelease(w.ui->portMode_01, Qt::LeftButton);
    QVERIFY(!w.ui->combSerialNo->isHidden());
    QVERIFY(!w.ui->btnConnect->isHidden());
    QVERIFY(w.ui->btnServerConnect->isHidden());
    QVERIFY(w.ui->ServerPortText->isHidden());
}

void TestShell::msleepReturnsAtOnceForNonPositive_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -5;
}

void TestShell::msleepReturnsAtOnceForNonPositive()
{
    QFETCH(int, ms);
    IsolatedHome home;
    Widget w(0);
    bool ran = false;
    QTimer pending; // dies with the test, so it never fires into a later one
    pending.setSingleShot(true);
    connect(&pending, &QTimer::timeout, this, [&ran] { ran = true; });
    // A 0 ms timer only fires when events are processed, so ran stays false only if msleep returns
    // without handling events for 0 or a negative value.
    pending.start(0);
    w.msleep(ms);
    QVERIFY(!ran);
}

void TestShell::msleepWaitsAndProcessesEvents()
{
    IsolatedHome home;
    Widget w(0);
    w.show();
    int fired = 0;
    // Both come early in the wait, so that they fall inside it however
    // slowly the machine runs, and both go with the window, so neither can
    // outlive the locals it writes when the wait ends first.
    QTimer::singleShot(10, &w, [&fired] { ++fired; });
    QTimer::singleShot(20, w.ui->btnClearViewer, [&w] { w.ui->btnClearViewer->click(); });
    QElapsedTimer clock;
    clock.start();
    // fired must be exactly 1 afterwards, so the 10 ms timer ran during the wait.
    w.msleep(500);
    const qint64 elapsed = clock.elapsed();
    // The wait must last at least the 500 ms asked for, and the 2500 ms upper bound leaves room
    // for a slow machine.
    QVERIFY2(elapsed >= 500, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 2500, qPrintable(QString::number(elapsed)));
    QCOMPARE(fired, 1);
    // The button press made during the wait ran its slot: the log is empty.
    QVERIFY(w.ui->sysViewer->toPlainText().isEmpty());
}

void TestShell::msleepLeavesTheCpuIdle()
{
    IsolatedHome home;
    Widget w(0);
    // Stopped so the port scan's own work does not add CPU time to the measurement.
    w.portScanTimer->stop();
    const std::clock_t before = std::clock();
    QElapsedTimer clock;
    clock.start();
    w.msleep(2000);
    // std::clock counts the process's CPU time; a difference of 150000 ticks at 1000000 per second
    // is 150 ms.
    const double cpuMs = 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC;
    QVERIFY(clock.elapsed() >= 2000);
    // Waiting 2000 ms on under 200 ms of CPU time means the wait spends at least nine tenths of
    // its time idle.
    QVERIFY2(cpuMs < 200.0, qPrintable(QStringLiteral("CPU time %1 ms for a 2 s wait").arg(cpuMs)));
}

void TestShell::getGroupAG_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("group");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("twelve") << 12 << 12;
    QTest::newRow("last") << 254 << 254;
}

void TestShell::getGroupAG()
{
    QFETCH(int, index);
    QFETCH(int, group);
    IsolatedHome home;
    Widget w(0);
    // The group is the number in the current item's text: index 12, text "12", gives 12.
    w.ui->comboAG->setCurrentIndex(index);
    QCOMPARE(w.getGroupAG(), group);
    // With the current item's text emptied, the result is 0.
    w.ui->comboAG->setItemText(index, QString());
    QCOMPARE(w.getGroupAG(), 0);
}

void TestShell::logHandlerFormats()
{
    // The output goes to a temporary file, which std::fclose removes once it is closed.
    FILE *out = std::tmpfile();
    QVERIFY(out);
    // The log function writes to this stream; it is set back to null before the file is read and
    // closed, so no later message goes to a closed file.
    zembrix_log_output = out;
    const QMessageLogContext context("file.cpp", 42, "void f()", "default");
    // Each line has the form "Level: message (file:line, function)": "Warning: port gone
    // (file.cpp:42, void f())".
    zembrix_log(QtWarningMsg, context, QStringLiteral("port gone"));
    zembrix_log(QtDebugMsg, context, QStringLiteral("x"));
    // The disabling handler writes nothing, even for a critical message, so only the two earlier
    // lines must be in the file.
    zembrix_disable_log(QtCriticalMsg, context, QStringLiteral("silent"));
    zembrix_log_output = nullptr;
    std::rewind(out);
    // One byte is held back and the buffer starts zeroed, so the text read always ends in a zero.
    char buffer[256] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
    std::fclose(out);
    QCOMPARE(QString::fromLocal8Bit(buffer, int(n)),
             QStringLiteral("Warning: port gone (file.cpp:42, void f())\nDebug: x (file.cpp:42, void f())\n"));
}

// The README tells which firmware files a build takes and what a user sees
// without them: every image name the update looks for is there.
void TestShell::readmeNamesTheFirmwareImages()
{
    // QFINDTESTDATA looks the relative path up from the test's locations, so the README is found
    // wherever the test runs from.
    const QString path = QFINDTESTDATA("../README.md");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QString readme = QString::fromUtf8(file.readAll());
    QStringList images;
    // firmwareTarget returns null for an id without a target, so only the ids that have one add
    // their image name.
    for (int id = 0; id < 256; ++id)
        if (const kalovan::FirmwareTarget *target = kalovan::firmwareTarget(id))
            images.append(QString::fromLatin1(target->image));
    // Exactly four ids in 0 to 255 have a firmware image.
    QCOMPARE(images.size(), 4);
    for (const QString &image : images)
        QVERIFY2(readme.contains(QLatin1Char('`') + image + QLatin1Char('`')), qPrintable(image));
    QVERIFY(readme.contains(QLatin1String("`resources/firmware/`")));
    QVERIFY(readme.contains(QLatin1String("\"No firmware image for this board.\"")));
}

// QTEST_MAIN supplies main with a QApplication, which the widget tests need, and runs every
// private slot of TestShell.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
