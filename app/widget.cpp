// The main window's construction, busy wait, current group and closing.
#include "widget.h"
#include "ui_ASync_Hardwareconfig.h"
#include "ui_ActionGroups.h"
#include "ui_FirwareDialog.h"
#include "ui_Hardwareconfig.h"
#include "ui_MPU6500.h"
#include "ui_Widget.h"
#include "ui_widget3d.h"
#include "ui_wireless.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QSerialPort>
#include <QSettings>
#include <QStyleFactory>
#include <QTcpSocket>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include "appsettings.h"
#include "codeeditor.h"
#include "flatui.h"
#include "highlighter.h"
#include "panel_logic.h"
#include "port_scan.h"
#include "restart.h"
#include "servo.h"
#include "thread3d.h"
#include "timing.h"
#include "version.h"

namespace {

// How long closing waits for the goodbye to reach the board.
constexpr int kGoodbyeWriteTimeoutMs = 1000;

// Range of the master slider from the MinValue/MaxValue texts. A text that is
// not a number falls back to its default, each end is held within the range
// a channel's limits may take, and a range that would then be empty or
// inverted falls back to the whole default range.
void masterSliderRange(const QString &minText, const QString &maxText, int *min, int *max)
{
    bool minOk = false;
    bool maxOk = false;
    int lo = minText.toInt(&minOk, 10);
    int hi = maxText.toInt(&maxOk, 10);
    if (!minOk)
        lo = kalovan::kLowestPulseLimit;
    if (!maxOk)
        hi = kalovan::kHighestPulseLimit;
    lo = kalovan::heldPulseLimit(lo);
    hi = kalovan::heldPulseLimit(hi);
    if (lo >= hi) {
        lo = kalovan::kLowestPulseLimit;
        hi = kalovan::kHighestPulseLimit;
    }
    *min = lo;
    *max = hi;
}

template <typename Form>
void freeForm(Form *&form)
{
    delete form;
    form = nullptr;
}

} // namespace

Widget::Widget(int boardModeArg, QWidget *parent) : QMainWindow(parent)
{
    qRegisterMetaType<connectStatus>("connectStatus");

    // Steps 1-6: members and link objects.
    ui = new Ui_Widget;
    boardMode = boardModeArg;
    lastFilePath = QStringLiteral(".");
    lineEnd = QStringLiteral("\r\n");
    runStop = false;
    groupStop = false;
    channelCount = 32;
    comStatus = ConnectClosed;
    view3dOpen = false;
    instructionOpen = false;
    translator = new QTranslator(this);
    loadingGroup = false;
    usbLine = false;
    panelMoved = false;
    serialPort = new QSerialPort;
    asyncReplyPending = false;
    animThread = new thread3d(nullptr, nullptr, 0, 0, this);
    cursorMovedByProgram = false;

    // The first port scan asks the system's device registry, which takes
    // about as long as building the form: it runs on a thread of its own
    // meanwhile, and its list is shown at its place among the steps below.
    std::future<QList<QSerialPortInfo>> firstPortScan = kalovan::offeredSerialPortsMeanwhile();

    // Step 7: the settings file.
    settings = kalovan::openSettings(this);

    // Step 8: the language, installed before the form is built.
    const QString language = settings->value(QStringLiteral("Translate")).toString();
    if (!language.isEmpty()) {
        const QString file = QStringLiteral(":/i18n/") + language + QStringLiteral(".qm");
        if (QFile::exists(file) && translator->load(file))
            QApplication::installTranslator(translator);
    }

    // Steps 9-14: form, icon, title, style, serial mode. The widget style
    // and the theme's sheet are in force before the form and the panel are
    // built: set afterwards, each would style every widget of the window
    // once more.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    const QString themeSetting = settings->value(QStringLiteral("Theme")).toString();
    theme = (themeSetting == QLatin1String("Dark") || themeSetting == QLatin1String("1"))
                ? themeSetting
                : QStringLiteral("Light");
    applyThemeSheet();
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":logo.ico")));
    setWindowTitle(QStringLiteral("Zembrix -- Kalovan  Ver: %1.%2.%3")
                       .arg(kalovan::kVersionMajor)
                       .arg(kalovan::kVersionMinor)
                       .arg(kalovan::kVersionPatch));
    ui->ServerPortText->hide();
    ui->ServerIPText->hide();
    ui->ServerPortEdit->hide();
    ui->ServerIPEdit->hide();
    ui->btnServerConnect->hide();
    ui->btnConnect->setStyleSheet(QStringLiteral("QPushButton{color:red;font-weight:bold}"));
    ui->btnServerConnect->setStyleSheet(QStringLiteral("QPushButton{color:red;font-weight:bold}"));

    // Steps 15-16: the instruction editor above the action-group row.
    comSender = new CodeEditor(this, true);
    comSender->setWordWrapMode(QTextOption::NoWrap);
    comSender->setMode(ReadOnlyMode);
    auto *senderLayout = new QVBoxLayout(ui->gbCOMSender);
    senderLayout->addWidget(comSender);
    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(ui->comboAG_label);
    groupRow->addWidget(ui->comboAG);
    groupRow->addStretch(1);
    groupRow->addWidget(ui->labelIndex);
    groupRow->addWidget(ui->txtIndex);
    groupRow->addWidget(ui->labelTotal);
    groupRow->addStretch(1);
    groupRow->addWidget(ui->AGAlias_label);
    groupRow->addWidget(ui->AGAlias_lineEdit);
    groupRow->addStretch(1);
    groupRow->addWidget(ui->btnInstructionEx);
    senderLayout->addLayout(groupRow);

    // Steps 17-18: the panel; Save/Load Panel only with the default panel.
    ui->actionLoad_Panel->setVisible(false);
    ui->actionSave_Panel->setVisible(false);
    buildPanel();

    // Step 19: the master slider's range.
    int sliderMin = 500;
    int sliderMax = 2500;
    masterSliderRange(settings->value(QStringLiteral("MinValue")).toString(),
                      settings->value(QStringLiteral("MaxValue")).toString(), &sliderMin, &sliderMax);
    ui->SliderSetAngle->setMinimum(sliderMin);
    ui->SliderSetAngle->setMaximum(sliderMax);

    // Step 20: connections, by signature.
    connect(ui->actConfig, SIGNAL(triggered()), this, SLOT(slotActionConfig()));
    connect(ui->actAbout, SIGNAL(triggered()), this, SLOT(slotActionAbout()));
    connect(ui->actionChange_Log, SIGNAL(triggered()), this, SLOT(slotActionChangeLog()));
    connect(ui->actionCheck_Update, SIGNAL(triggered()), this, SLOT(slotActionCheck_Update()));
    connect(ui->actionSave_Panel, SIGNAL(triggered()), this, SLOT(Save_Defautls_Panel()));
    connect(ui->actionLoad_Panel, SIGNAL(triggered()), this, SLOT(Load_Defautls_Panel()));
    connect(ui->action3D_Virtual, SIGNAL(triggered()), this, SLOT(slotAction3D_Virtual()));
    connect(ui->actionHardware_ASync, SIGNAL(triggered()), this, SLOT(slotAction_ASyncHardware()));
    connect(ui->actionHardware, SIGNAL(triggered()), this, SLOT(slotActionHardware()));
    connect(ui->actionMPU6500, SIGNAL(triggered()), this, SLOT(slotactionMPU6500()));
    connect(ui->actionWireless_controller, SIGNAL(triggered()), this, SLOT(slotactionWireless()));
    connect(ui->actionModbus_conversion, SIGNAL(triggered()), this, SLOT(slotActionModBus_Conversion()));
    connect(ui->langEnglish, SIGNAL(triggered()), this, SLOT(slotTransEnglish()));
    connect(ui->langSimpleChinese, SIGNAL(triggered()), this, SLOT(slotTransSimpleChinese()));
    connect(ui->langTraditionalChinese, SIGNAL(triggered()), this, SLOT(slotTransTraditionalChinese()));
    connect(ui->langFrench, SIGNAL(triggered()), this, SLOT(slotTransFrench()));
    connect(ui->portMode_01, SIGNAL(pressed()), this, SLOT(slotPortModeChanged()));
    connect(ui->portMode_02, SIGNAL(pressed()), this, SLOT(slotPortModeChanged()));
    connect(ui->btnLoad, SIGNAL(pressed()), this, SLOT(slotAG_LoadFile()));
    connect(ui->btnRemove, SIGNAL(pressed()), this, SLOT(slotRemove()));
    connect(ui->btnSave, SIGNAL(pressed()), this, SLOT(slotAG_SaveFile()));
    connect(ui->btnActionAG, SIGNAL(pressed()), this, SLOT(slotActionAG()));
    connect(ui->btnRead, SIGNAL(pressed()), this, SLOT(slotAg_Read_ALL()));
    connect(ui->btnRun, SIGNAL(pressed()), this, SLOT(slotRun()));
    connect(ui->btnPause, SIGNAL(pressed()), this, SLOT(slotPause()));
    ui->sysViewer->append(tr("System Initialized"));
    connect(ui->btnClearViewer, SIGNAL(pressed()), ui->sysViewer, SLOT(clear()));
    connect(ui->btnAddAct, SIGNAL(pressed()), this, SLOT(slotAddAction()));
    connect(comSender, SIGNAL(cursorPositionChanged()), this, SLOT(slotCursorChange()));
    connect(comSender, SIGNAL(Replace_over()), this, SLOT(slotcomSender_replace()));
    connect(comSender, SIGNAL(Replace_Key()), this, SLOT(slotcomSenderReplaceChange()));
    connect(this, SIGNAL(signals_comSendertextchanged(QString)), this, SLOT(slotAg_Application(QString)));
    connect(ui->btnDelAct, SIGNAL(pressed()), this, SLOT(slotDelAction()));
    connect(ui->sysViewer, SIGNAL(cursorPositionChanged()), this, SLOT(sysViewer_autoScroll()));
    connect(ui->comboAG, SIGNAL(activated(int)), this, SLOT(slotAG_comboAG()));
    connect(ui->btnInstructionEx, SIGNAL(pressed()), this, SLOT(slotInstruction()));
    connect(ui->AGAlias_lineEdit, SIGNAL(textEdited(QString)), this, SLOT(slotAGAlias(QString)));
    connect(ui->btnErase, SIGNAL(pressed()), this, SLOT(slotFlashErase()));
    connect(ui->btnDownload, SIGNAL(pressed()), this, SLOT(slotAGDownload()));
    connect(ui->SliderSetAngle, SIGNAL(valueChanged(int)), this, SLOT(slotSetAngle()));
    connect(ui->SliderSetAngle, SIGNAL(sliderReleased()), this, SLOT(slotSetAngle_Released()));
    connect(ui->btnConnect, SIGNAL(pressed()), this, SLOT(slotconnectBtnPressed()));
    connect(ui->btnServerConnect, SIGNAL(pressed()), this, SLOT(slotconnectServerBtnPressed()));

    // Steps 21-23: ports, baud rates, no board yet.
    listPorts(firstPortScan.get());
    ui->combBaud->addItems({QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                            QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")});
    ui->combBaud->setCurrentIndex(5);
    tcpActive = false;
    tcpState = 0;
    firmwareVersion = 0;
    boardModel = 0;
    Not_use_USB();

    // Step 24: geometry from the primary screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const double width = 0.75 * area.width();
        const double height = 0.55 * area.height();
        setGeometry(x() + 200, y() + 100, static_cast<int>(width), static_cast<int>(height));
        const int boxWidth = static_cast<int>(0.2 * width);
        ui->groupBox_3->setMaximumWidth(boxWidth);
        ui->groupBox_5->setMaximumWidth(boxWidth);
        ui->gbOnline->setMaximumWidth(boxWidth);
    }

    // Steps 25-26: change marks and the port rescan timer.
    for (auto &group : changed)
        for (int &mark : group)
            mark = 0;
    portScanTimer = new QTimer(this);
    connect(portScanTimer, SIGNAL(timeout()), this, SLOT(SerialSacn_new()));
    portScanTimer->start(1000);

    // Steps 27-31: highlighter, the editor's theme, editor options.
    highlightIfEnabled(comSender->document(), *settings, theme);
    applyEditorTheme();
    fullInstruction = settings->value(QStringLiteral("FullInstruction")).toString() == QLatin1String("true")
                          ? QStringLiteral("true")
                          : QStringLiteral("false");
    FlatUI::Instance()->setRadioButtonQss(ui->portMode_01, QStringLiteral("#D7DBDE"), QStringLiteral("#34495E"));

    // Step 32: what differs between the two board families.
    adaptToBoardMode();
}

Widget::~Widget()
{
    // Dialogs still open go with the window after this body has run; their
    // destroyed signals must not reach the slots of a window already gone.
    for (QDialog *dialog : findChildren<QDialog *>())
        QObject::disconnect(dialog, nullptr, this, nullptr);
    if (actionGroupsWindow) {
        QObject::disconnect(actionGroupsWindow, nullptr, this, nullptr);
        delete actionGroupsUi;
    }
    // With those signals cut, the close slots that free the dialogs' forms
    // never run for a dialog still open: its form is freed here (the dialog,
    // a child, goes after this body). A closed dialog's slot has freed its
    // form already and left null behind; the progress window's form lives as
    // long as the main window, and the 3D window's until the next one opens.
    freeForm(hardwareUi);
    freeForm(asyncHwUi);
    freeForm(mpuUi);
    freeForm(wirelessUi);
    freeForm(firmwareUi);
    freeForm(view3dUi);
    delete ui;
    delete serialPort;
}

void Widget::buildPanel()
{
    panelName = settings->value(QStringLiteral("Panel")).toString();

    // The builders by panel name; any name that is none of them (a hand-edited
    // file) gets the default panel, so the 32 tiles always exist.
    struct RobotPanel {
        const char *name;
        void (Widget::*build)();
    };
    static const RobotPanel robots[] = {
        {"8-DOF Spider", &Widget::Spider8DOF_Panel},
        {"18-DOF Spider", &Widget::Spider18DOF_Panel},
        {"5-DOF Manipulator", &Widget::Manipulator5DOF_Panel},
        {"6-DOF Manipulator", &Widget::Manipulator6DOF_Panel},
        {"4-DOF Robot", &Widget::Robot4DOF_Panel},
        {"10-DOF Robot", &Widget::Robot10DOF_Panel},
        {"17-DOF Robot", &Widget::Robot17DOF_Panel},
        {"19-DOF Robot", &Widget::Robot19DOF_Panel},
    };
    for (const RobotPanel &robot : robots) {
        if (panelName == QLatin1String(robot.name)) {
            (this->*robot.build)();
            return;
        }
    }
    if (!panelName.isEmpty() && panelName != QLatin1String("Default"))
        panelName = QStringLiteral("Default");
    ui->actionLoad_Panel->setVisible(true);
    ui->actionSave_Panel->setVisible(true);
    Defaults_Panel();
}

void Widget::applyThemeSheet()
{
    if (theme == QLatin1String("Light"))
        setStyleSheets(QStringLiteral(":/style/stylesheet.qss"));
    else if (theme == QLatin1String("Dark"))
        setStyleSheets(QStringLiteral(":/style/stylesheet-black.qss"));
}

void Widget::applyEditorTheme()
{
    if (theme == QLatin1String("Light"))
        comSender->setStyleSheet(QStringLiteral("background-color: #ffffff;"));
    else if (theme == QLatin1String("Dark"))
        comSender->setStyleSheet(QStringLiteral("background-color: #242424;"));
}

void Widget::adaptToBoardMode()
{
    if (boardMode != 1) {
        ui->pushButton_Async_StopALL->hide();
        ui->actionModbus_conversion->setVisible(false);
        return;
    }
    ui->gbCOMSender->hide();
    ui->gbOnline->hide();
    disconnect(ui->SliderSetAngle, SIGNAL(valueChanged(int)), this, SLOT(slotSetAngle()));
    for (Servo *tile : servo)
        if (tile)
            tile->disable_slider_follow();
    connect(ui->pushButton_Async_StopALL, SIGNAL(pressed()), this, SLOT(slotpushButton_Async_StopALL()));
    ui->pushButton_Async_StopALL->setStyleSheet(QStringLiteral(
        "QPushButton{background-color:rgba(255,174,201,255);color:white;font-weight:bold;font-size:15px;"
        "border:0.5px solid black;border-radius:5px;"
        "min-width:60px;max-width:60px;min-height:20px;max-height:20px;}"
        "QPushButton:hover{background-color:darkred;}"
        "QPushButton:pressed{background-color:#900;}"));
}

void Widget::msleep(int ms)
{
    kalovan::waitHandlingEvents(ms);
}

int Widget::getGroupAG()
{
    return kalovan::settingsInt(ui->comboAG->currentText());
}

void Widget::setStyleSheets(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    file.close();
}

void Widget::closeEvent(QCloseEvent *event)
{
    // A run or transfer may be waiting inside a nested event loop: ask it to
    // stop before the link goes away (it ends without a word), and keep the
    // rescan timer from opening anything behind the closing window.
    windowClosing = true;
    runStop = true;
    groupStop = true;
    portScanTimer->stop();

    // The board settings dialogs and the Action Groups window close first,
    // while the port is still open: a wait of theirs ends without a word (no
    // message box may come after the window has gone), and they take leave
    // of the board as they do when the user closes them.
    static const QStringList settingsDialogs{QStringLiteral("Hardwareconfig"), QStringLiteral("ASync_Hardwareconfig"),
                                             QStringLiteral("MPU6500"), QStringLiteral("wireless")};
    bool closedDialogs = false;
    for (QDialog *dialog : findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible() && settingsDialogs.contains(dialog->objectName())) {
            dialog->close();
            closedDialogs = true;
        }
    }
    if (actionGroupsWindow) {
        actionGroupsWindow->close();
        closedDialogs = true;
    }
    if (closedDialogs)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (serialPort && serialPort->isOpen()) {
        // The goodbye must leave the computer before the port is closed, or
        // the board never sees it.
        if (writeMyCom(QStringLiteral("~BY\r\n")) > 0)
            serialPort->waitForBytesWritten(kGoodbyeWriteTimeoutMs);
        serialPort->close();
        comStatus = ConnectClosed;
    }
    if (tcpSocket) {
        tcpActive = false;
        tcpSocket->close();
    }
    if (view3dOpen && view3dContainer)
        view3dContainer->close();
    if (instructionOpen && instructionWindow)
        instructionWindow->close();
    for (Servo *tile : servo)
        if (tile && tile->configPopupOpen && tile->configPopup)
            tile->configPopup->close();
    // A pop-up stores its values while it is destroyed, which close() leaves
    // to a later event: once the last window is gone that event may never
    // come, so destroy the closed pop-ups now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    event->accept();
}

bool Widget::startRestart()
{
    // One new instance per window: code that is still unwinding after a
    // successful restart (a nested wait, a second menu choice) must not start
    // another one.
    if (restartStarted)
        return true;
    // The new instance reads the settings file at once: write it out first.
    settings->sync();
    if (!kalovan::startNewInstance()) {
        QMessageBox::warning(this, tr("warning"), tr("The program could not be restarted."),
                             QMessageBox::Cancel);
        return false;
    }
    restartStarted = true;
    close();
    return true;
}

void Widget::restart()
{
    startRestart();
}
